/*
 * Rewrites a whole row through one UPDATE whose column list and bound values both come from
 * QsoRecordColumns::ForEach. The constructor checks the table name and prepares the statement
 * once; each Update then binds one record by position and executes it. Both passes must visit the
 * fields in the same order, since the placeholders carry no names.
 */
#include "LogRowUpdater.h"

#include "DatabaseError.h"
#include "LogTableName.h"
#include "QsoRecordColumns.h"
#include "SqlExecutor.h"
#include "YesNo.h"

#include <QSqlError>
#include <QStringList>

namespace {

struct FieldBinder {
    QSqlQuery& statement;
    int position = 0;

    // A null QVariant that still has the text type makes the column NULL, so an empty text and a
    // null one are the same after a rewrite.
    void operator()(const char*, const QString& field) {
        statement.bindValue(position++, field.isEmpty() ? QVariant(QMetaType(QMetaType::QString)) : QVariant(field));
    }
    void operator()(const char*, const QDate& field) {
        statement.bindValue(position++, field.isValid() ? QVariant(field.toString(Qt::ISODate))
                                                        : QVariant(QMetaType(QMetaType::QString)));
    }
    void operator()(const char*, const bool& field) { statement.bindValue(position++, YesNo::ToSql(field)); }
    void operator()(const char*, const double& field) { statement.bindValue(position++, field); }
    void operator()(const char*, const qint32& field) { statement.bindValue(position++, field); }
};

} // namespace

LogRowUpdater::LogRowUpdater(const SqlExecutor& logs, const QString& table) : statement_(logs.Database()) {
    const QString quoted = LogTableName::Checked(logs, table);
    QStringList assignments;
    const QsoRecord names;
    QsoRecordColumns::ForEach(names, [&assignments](const char* name, const auto&) {
        assignments << '"' + QString::fromLatin1(name) + "\" = ?";
    });
    const QString sql =
        QStringLiteral("UPDATE %1 SET %2 WHERE \"UnUsedIndex\" = ?").arg(quoted, assignments.join(','));
    if (!statement_.prepare(sql))
        throw DatabaseError(statement_.lastError().text());
}

void LogRowUpdater::Update(const QsoRecord& qso) {
    FieldBinder binder{statement_};
    QsoRecordColumns::ForEach(qso, binder);
    // After the pass, position equals the number of columns, which is the zero-based index of the
    // last placeholder: the key in the WHERE clause.
    statement_.bindValue(binder.position, qso.UnUsedIndex);
    if (!statement_.exec())
        throw DatabaseError(statement_.lastError().text());
}
