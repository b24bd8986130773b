#include "data/log/LogRowUpdater.h"

#include "core/YesNo.h"
#include "data/log/LogTableName.h"
#include "data/log/QsoRecordColumns.h"
#include "data/sql/DatabaseError.h"

#include <QStringList>

#include <array>
#include <type_traits>

namespace {

static_assert(QsoRecordColumns::Count <= 64, "the changed columns are kept as bits of a 64-bit mask");

// Bit i set: column i of the record's column list differs. Both records are
// walked in step over the same column list.
quint64 ChangedColumns(const QsoRecord& before, const QsoRecord& after) {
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

} // namespace

LogRowUpdater::LogRowUpdater(const SqlExecutor& logs, const QString& table)
    : logs_(logs), quoted_(LogTableName::Checked(logs, table)) {}

LogRowUpdater::~LogRowUpdater() = default;

SqlStatement& LogRowUpdater::StatementFor(quint64 changed) {
    auto found = statements_.find(changed);
    if (found != statements_.end())
        return **found;
    QStringList assignments;
    int index = 0;
    const QsoRecord names;
    QsoRecordColumns::ForEach(names, [&](const char* name, const auto&) {
        if (changed & (quint64(1) << index))
            assignments << '"' + QString::fromLatin1(name) + "\" = ?";
        ++index;
    });
    auto statement = std::make_shared<SqlStatement>(
        logs_,
        QStringLiteral("UPDATE %1 SET %2 WHERE \"UnUsedIndex\" = ?").arg(quoted_, assignments.join(',')));
    statements_.insert(changed, statement);
    return *statement;
}

bool LogRowUpdater::Update(const QsoRecord& before, const QsoRecord& after) {
    const quint64 changed = ChangedColumns(before, after);
    if (changed == 0)
        return false;
    SqlStatement& statement = StatementFor(changed);
    int column = 0;
    int position = 0;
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
    statement.BindInt(position + 1, before.UnUsedIndex);
    statement.Execute();
    if (statement.Changes() == 0)
        throw DatabaseError(QStringLiteral("The QSO %1 is no longer in the log").arg(before.UnUsedIndex));
    return true;
}
