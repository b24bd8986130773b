#include "data/contest/ContestTableStore.h"

#include "data/log/NewRecordDefaults.h"
#include "data/sql/SqlExecutor.h"
#include "data/sql/SqlIdentifier.h"

#include <QSqlQuery>
#include <QSqlRecord>

namespace {

ContestDefinition FromQuery(const QSqlQuery& query) {
    ContestDefinition row;
    const QSqlRecord record = query.record();
    row.Id = query.value(QStringLiteral("id")).toLongLong();
    for (const QString& column : ContestTableStore::Columns()) {
        const int at = record.indexOf(column);
        if (at >= 0)
            row.Values.insert(column, query.value(at));
    }
    return row;
}

} // namespace

const QStringList& ContestTableStore::Columns() {
    static const QStringList columns = {"CONTEST",
                                        "CONDITION",
                                        "WEBSITE",
                                        "E_MAIL",
                                        "CHKNUM_TX1",
                                        "CHKNUM_TX2",
                                        "CHKNUM_TX3",
                                        "TIME_1",
                                        "TIME_B",
                                        "TIME_M",
                                        "TIME_R",
                                        "ROUNDS",
                                        "REPEAT_1",
                                        "REPEAT_2",
                                        "REPEAT_3",
                                        "TIME_R1",
                                        "TIME_R2",
                                        "TIME_R2TOUR",
                                        "Statistic",
                                        "ContestNumberText",
                                        "SaveContestNumberText",
                                        "UseRST",
                                        "ContestNumberTextCW",
                                        "SaveContestNumberTextCW",
                                        "UseRSTCW"};
    return columns;
}

QList<ContestDefinition> ContestTableStore::ReadAll() const {
    QList<ContestDefinition> rows;
    QSqlQuery query = db_.Query(QStringLiteral("SELECT * FROM \"Contest\" ORDER BY \"CONTEST\", \"id\""));
    while (query.next())
        rows.append(FromQuery(query));
    return rows;
}

ContestDefinition ContestTableStore::Read(qint64 id) const {
    QSqlQuery query =
        db_.Query(QStringLiteral("SELECT * FROM \"Contest\" WHERE \"id\" = ?"), PositionalParams({id}));
    return query.next() ? FromQuery(query) : ContestDefinition{};
}

void ContestTableStore::Save(ContestDefinition& row) const {
    QStringList names;
    QVariantList values;
    for (auto it = row.Values.cbegin(); it != row.Values.cend(); ++it) {
        if (!Columns().contains(it.key()))
            continue;
        names.append(SqlIdentifier::Quote(it.key()));
        values.append(it.value());
    }
    if (row.Id == 0) {
        QStringList marks;
        for (qsizetype i = 0; i < names.size(); ++i)
            marks.append(QStringLiteral("?"));
        db_.Exec(
            QStringLiteral("INSERT INTO \"Contest\" (%1) VALUES (%2)").arg(names.join(','), marks.join(',')),
            PositionalParams(values));
        row.Id = db_.Scalar(QStringLiteral("SELECT last_insert_rowid()")).toLongLong();
        return;
    }
    if (names.isEmpty())
        return;
    QStringList sets;
    for (const QString& name : names)
        sets.append(name + QStringLiteral(" = ?"));
    values.append(row.Id);
    db_.Exec(QStringLiteral("UPDATE \"Contest\" SET %1 WHERE \"id\" = ?").arg(sets.join(',')),
             PositionalParams(values));
}

ContestDefinition ContestTableStore::Insert() const {
    ContestDefinition row;
    row.Values = NewRecordDefaults::Contest();
    Save(row);
    return row;
}

ContestDefinition ContestTableStore::InsertGeneralContest() const {
    ContestDefinition row;
    row.Values = NewRecordDefaults::Contest();
    row.SetText(QStringLiteral("CONTEST"), GeneralContestName());
    row.SetText(
        QStringLiteral("CONDITION"),
        QStringLiteral("Every station once per band and mode; the exchange is the report and the serial "
                       "number of the contact."));
    row.SetText(QStringLiteral("WEBSITE"), QString());
    row.SetNumber(QStringLiteral("CHKNUM_TX1"), 1); // "RS+QSO number"
    row.SetNumber(QStringLiteral("ROUNDS"), 0);
    row.SetFlag(QStringLiteral("REPEAT_1"), true);
    row.SetFlag(QStringLiteral("REPEAT_2"), true);
    const QString exchange = QStringLiteral("<RST> <NUMBER>");
    for (const char* column :
         {"ContestNumberText", "SaveContestNumberText", "ContestNumberTextCW", "SaveContestNumberTextCW"})
        row.SetText(QString::fromLatin1(column), exchange);
    row.SetFlag(QStringLiteral("UseRST"), true);
    row.SetFlag(QStringLiteral("UseRSTCW"), true);
    Save(row);
    return row;
}

void ContestTableStore::Delete(qint64 id) const {
    db_.Exec(QStringLiteral("DELETE FROM \"Contest\" WHERE \"id\" = ?"), PositionalParams({id}));
}
