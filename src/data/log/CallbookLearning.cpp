#include "data/log/CallbookLearning.h"

#include "data/log/SuggestionLists.h"
#include "data/schema/ColumnWidth.h"
#include "data/schema/DatabaseSchema.h"
#include "data/sql/SqlExecutor.h"

#include <QSqlQuery>
#include <QStringList>

namespace {

const QString kCallbook = QStringLiteral("Callbook");

int WidthOf(const QString& table, const QString& column) {
    static const QList<DatabaseSchema::Table> tables = DatabaseSchema::DbTables();
    const DatabaseSchema::Table* definition = DatabaseSchema::Find(tables, table);
    const DatabaseSchema::Column* found = definition ? definition->FindColumn(column) : nullptr;
    return found ? found->Width : 0;
}

} // namespace

void CallbookLearning::LearnCallbook(const SqlExecutor& db, const QString& lookupCall,
                                     const CallbookValues& values) {
    // Column names are fixed here; only the values come from the contact.
    const std::pair<const char*, const QString*> fields[] = {
        {"Name", &values.Name},   {"QTH", &values.QTH},   {"Manager", &values.Manager},
        {"State", &values.State}, {"Grid", &values.Grid}, {"Note", &values.Note}};
    QStringList columns{QStringLiteral("Call")};
    SqlParams params{{QStringLiteral("p0"), values.Call}};
    ColumnWidth::Check(QStringLiteral("Call"), values.Call, WidthOf(kCallbook, QStringLiteral("Call")));
    for (const auto& [column, value] : fields) {
        if (value->trimmed().isEmpty())
            continue; // the row keeps what it knew
        const QString name = QLatin1String(column);
        ColumnWidth::Check(name, *value, WidthOf(kCallbook, name));
        params.push_back({QStringLiteral("p%1").arg(columns.size()), *value});
        columns << name;
    }

    const QVariant key = db.Scalar(QStringLiteral("SELECT \"UnUsedIndex\" FROM \"Callbook\" WHERE \"Call\" = "
                                                  ":call ORDER BY \"UnUsedIndex\" LIMIT 1"),
                                   {{QStringLiteral("call"), lookupCall}});
    QStringList placeholders;
    for (qsizetype i = 0; i < columns.size(); ++i)
        placeholders << QStringLiteral(":p%1").arg(i);
    if (key.isNull()) {
        db.Exec(QStringLiteral("INSERT INTO \"Callbook\" (\"%1\") VALUES (%2)")
                    .arg(columns.join(QLatin1String("\", \"")), placeholders.join(QLatin1String(", "))),
                params);
        return;
    }
    QStringList assignments;
    QStringList unchanged;
    for (qsizetype i = 0; i < columns.size(); ++i) {
        assignments << QStringLiteral("\"%1\" = %2").arg(columns[i], placeholders[i]);
        unchanged << QStringLiteral("\"%1\" IS %2 COLLATE BINARY").arg(columns[i], placeholders[i]);
    }
    params.push_back({QStringLiteral("key"), key});
    // A row that already holds every value is left alone: a contact with a
    // known station then costs no second write to the disk.
    db.Exec(QStringLiteral("UPDATE \"Callbook\" SET %1 WHERE \"UnUsedIndex\" = :key AND NOT (%2)")
                .arg(assignments.join(QLatin1String(", ")), unchanged.join(QLatin1String(" AND "))),
            params);
}

void CallbookLearning::LearnOperatorName(const SqlExecutor& db, const QString& name) {
    SuggestionLists::Learn(db, SuggestionLists::List::Names, name);
}

void CallbookLearning::LearnOperatorCity(const SqlExecutor& db, const QString& qth) {
    SuggestionLists::Learn(db, SuggestionLists::List::Cities, qth);
}
