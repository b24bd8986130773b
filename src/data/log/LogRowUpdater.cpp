#include "data/log/LogRowUpdater.h"

#include "core/YesNo.h"
#include "data/log/LogTableName.h"
#include "data/log/QsoRecordColumns.h"
#include "data/sql/DatabaseError.h"
#include "data/sql/SqlExecutor.h"

#include <QStringList>

#include <algorithm>
#include <array>
#include <type_traits>

namespace {

static_assert(QsoRecordColumns::Count <= 63, "the changed columns are kept as bits of a 64-bit mask");

// The stage: the changed values of a row under its set of changed columns
// (Mask) and its key; rows of one set are written together, in key order.
const QString kStage = QStringLiteral("temp.\"LogRowUpdaterStage\"");

} // namespace

// Both records are walked in step over the same column list.
quint64 LogRowUpdater::ChangedColumns(const QsoRecord& before, const QsoRecord& after) {
    std::array<const void*, QsoRecordColumns::Count> fields{};
    int index = 0;
    QsoRecordColumns::ForEach(before, [&](const char*, const auto& field) { fields[index++] = &field; });
    quint64 mask = 0;
    index = 0;
    QsoRecordColumns::ForEach(after, [&](const char*, const auto& field) {
        using Field = std::remove_cvref_t<decltype(field)>;
        if (!(*static_cast<const Field*>(fields[index]) == field))
            mask |= quint64(1) << index;
        ++index;
    });
    return mask;
}

namespace {

// The names of the columns of a set, in column order.
QStringList ColumnNames(quint64 columns) {
    QStringList names;
    int index = 0;
    const QsoRecord record;
    QsoRecordColumns::ForEach(record, [&](const char* name, const auto&) {
        if (columns & (quint64(1) << index))
            names << '"' + QString::fromLatin1(name) + '"';
        ++index;
    });
    return names;
}

} // namespace

LogRowUpdater::LogRowUpdater(const SqlExecutor& logs, const QString& table)
    : logs_(logs), quoted_(LogTableName::Checked(logs, table)) {
    // The stage lives in memory; this connection keeps no other temporary tables.
    logs_.TryExec(QStringLiteral("PRAGMA temp_store = MEMORY"));
    logs_.Exec(QStringLiteral("CREATE TEMP TABLE IF NOT EXISTS \"LogRowUpdaterStage\" (\"Mask\" INTEGER, "
                              "\"UnUsedIndex\" INTEGER, %1, PRIMARY KEY (\"Mask\", \"UnUsedIndex\")) "
                              "WITHOUT ROWID")
                   .arg(ColumnNames(~quint64(0)).join(',')));
    logs_.Exec(QStringLiteral("DELETE FROM ") + kStage);
    clear_ = std::make_unique<SqlStatement>(logs_, QStringLiteral("DELETE FROM ") + kStage);
}

LogRowUpdater::~LogRowUpdater() {
    statements_.clear();
    clear_.reset();
    logs_.TryExec(QStringLiteral("DROP TABLE IF EXISTS ") + kStage);
}

LogRowUpdater::Statements& LogRowUpdater::StatementsFor(quint64 changed) {
    auto found = statements_.find(changed);
    if (found != statements_.end())
        return found->second;
    const QStringList names = ColumnNames(changed);
    QStringList marks;
    marks.fill(QStringLiteral("?"), names.size());
    QStringList assignments;
    for (const QString& name : names)
        assignments << name + QStringLiteral(" = s.") + name;
    Statements statements;
    statements.Stage = std::make_unique<SqlStatement>(
        logs_, QStringLiteral("INSERT INTO %1 (\"Mask\", \"UnUsedIndex\", %2) VALUES (?, ?, %3)")
                   .arg(kStage, names.join(','), marks.join(',')));
    statements.Write = std::make_unique<SqlStatement>(
        logs_, QStringLiteral("UPDATE %1 SET %2 FROM %3 AS s WHERE s.\"Mask\" = ? AND "
                              "%1.\"UnUsedIndex\" = s.\"UnUsedIndex\"")
                   .arg(quoted_, assignments.join(','), kStage));
    return statements_.emplace(changed, std::move(statements)).first->second;
}

bool LogRowUpdater::Stage(const QsoRecord& before, const QsoRecord& after) {
    return Stage(before.UnUsedIndex, after, ChangedColumns(before, after));
}

bool LogRowUpdater::Stage(qint64 key, const QsoRecord& after, quint64 changed) {
    if (changed == 0)
        return false;
    SqlStatement& statement = *StatementsFor(changed).Stage;
    statement.BindInt(1, qint64(changed));
    statement.BindInt(2, key);
    int column = 0;
    int position = 2;
    QsoRecordColumns::ForEach(after, [&](const char*, const auto& field) {
        const bool write = changed & (quint64(1) << column++);
        if (!write)
            return;
        ++position;
        using Field = decltype(field);
        if constexpr (QsoRecordColumns::Is<Field, QString>)
            statement.BindTextOrNull(position, field);
        else if constexpr (QsoRecordColumns::Is<Field, QDate>)
            statement.BindDate(position, field);
        else if constexpr (QsoRecordColumns::Is<Field, bool>)
            statement.BindInt(position, YesNo::ToSql(field));
        else if constexpr (QsoRecordColumns::Is<Field, double>)
            statement.BindDouble(position, field);
        else
            statement.BindInt(position, field);
    });
    statement.Execute();
    if (std::find(stagedSets_.cbegin(), stagedSets_.cend(), changed) == stagedSets_.cend())
        stagedSets_.push_back(changed);
    ++stagedRows_;
    return true;
}

void LogRowUpdater::Flush() {
    qint64 written = 0;
    for (const quint64 changed : stagedSets_) {
        SqlStatement& statement = *StatementsFor(changed).Write;
        statement.BindInt(1, qint64(changed));
        statement.Execute();
        written += statement.Changes();
    }
    if (written != stagedRows_) {
        const QVariant missing = logs_.Scalar(
            QStringLiteral("SELECT s.\"UnUsedIndex\" FROM %1 AS s WHERE NOT EXISTS (SELECT 1 FROM %2 WHERE "
                           "%2.\"UnUsedIndex\" = s.\"UnUsedIndex\") ORDER BY 1 LIMIT 1")
                .arg(kStage, quoted_));
        Clear();
        throw DatabaseError(QStringLiteral("The QSO %1 is no longer in the log").arg(missing.toLongLong()));
    }
    Clear();
}

void LogRowUpdater::Clear() {
    stagedSets_.clear();
    stagedRows_ = 0;
    clear_->Execute();
}
