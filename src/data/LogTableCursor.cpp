/*
 * Reads a log table in date and time order, one QsoRecord per Next call. The SELECT list is built
 * with the same ForEach pass that later fills the record, so a field's column number is its place
 * in that pass, counted from 1, with the key in column 0.
 */
#include "LogTableCursor.h"

#include "LogTableName.h"
#include "QsoRecordColumns.h"
#include "SqlExecutor.h"
#include "SqlStatement.h"

#include <QStringList>
#include <type_traits>

namespace {

// decltype of the visitor's parameter is a reference type, which would equal none of the plain
// types without this stripping.
template <typename Field, typename Type> constexpr bool Is = std::is_same_v<std::remove_cvref_t<Field>, Type>;

QString SelectSql(const QString& quotedTable) {
    QStringList columns{QStringLiteral("\"UnUsedIndex\"")};
    QsoRecord probe;
    QsoRecordColumns::ForEach(probe, [&](const char* name, auto&) {
        columns << QLatin1Char('"') + QString::fromLatin1(name) + QLatin1Char('"');
    });
    // The key as last sort term gives contacts of the same date and time a fixed order.
    return QStringLiteral("SELECT %1 FROM %2 ORDER BY \"QSODate\", \"QSOTime\", \"UnUsedIndex\"")
        .arg(columns.join(QLatin1Char(',')), quotedTable);
}

} // namespace

LogTableCursor::LogTableCursor(const SqlExecutor& logs, const QString& tableName) {
    const QString quoted = LogTableName::Checked(logs, tableName.trimmed());
    // Taken once at opening; reading rows does not change it.
    count_ = logs.Scalar(QStringLiteral("SELECT COUNT(*) FROM ") + quoted).toLongLong();
    statement_ = std::make_unique<SqlStatement>(logs, SelectSql(quoted));
}

LogTableCursor::~LogTableCursor() = default;

bool LogTableCursor::Next(QsoRecord& qso) {
    if (!statement_->Next())
        return false;
    // Starts from a fresh record so that nothing of the previous row is left. At the end of the
    // rows the caller's record stays untouched.
    qso = QsoRecord();
    qso.UnUsedIndex = statement_->Int(0);
    int column = 0;
    QsoRecordColumns::ForEach(qso, [&](const char*, auto& field) {
        ++column;
        using Field = decltype(field);
        if constexpr (Is<Field, QString>)
            field = statement_->Text(column);
        else if constexpr (Is<Field, QDate>)
            field = statement_->Date(column);
        else if constexpr (Is<Field, bool>)
            field = statement_->Int(column) != 0;
        else if constexpr (Is<Field, double>)
            field = statement_->Double(column);
        else
            field = static_cast<qint32>(statement_->Int(column));
    });
    return true;
}
