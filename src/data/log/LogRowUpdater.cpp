#include "data/log/LogRowUpdater.h"

#include "core/YesNo.h"
#include "data/log/LogTableName.h"
#include "data/log/QsoRecordColumns.h"
#include "data/sql/DatabaseError.h"
#include "data/sql/SqlExecutor.h"

#include <QStringList>

#include <algorithm>
#include <array>
#include <bit>
#include <sqlite3.h>
#include <type_traits>
#include <unordered_map>

static_assert(QsoRecordColumns::Count <= 63, "the changed columns are kept as bits of a 64-bit mask");

namespace {

// Beyond this many rows a statement's text grows without making it cheaper.
constexpr int kMostRowsPerStatement = 128;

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
    : logs_(logs), quoted_(LogTableName::Checked(logs, table)) {}

LogRowUpdater::~LogRowUpdater() = default;

int LogRowUpdater::RowsPerStatement(int columns) const {
    // Each row binds its key and its values, within the engine's limit.
    sqlite3* db = logs_.Handle();
    const int limit = db ? sqlite3_limit(db, SQLITE_LIMIT_VARIABLE_NUMBER, -1) : 999;
    int rows = 1;
    while (rows * 2 <= kMostRowsPerStatement && rows * 2 * (columns + 1) <= limit)
        rows *= 2;
    return rows;
}

SqlStatement& LogRowUpdater::StatementFor(quint64 changed, int rows) {
    std::unique_ptr<SqlStatement>& statement = statements_[{changed, rows}];
    if (!statement) {
        const QStringList names = ColumnNames(changed);
        QStringList assignments;
        for (qsizetype i = 0; i < names.size(); ++i)
            assignments << QStringLiteral("%1 = v.column%2").arg(names.at(i)).arg(i + 2);
        QStringList marks;
        marks.fill(QStringLiteral("?"), names.size() + 1);
        QStringList values;
        values.fill('(' + marks.join(',') + ')', rows);
        statement = std::make_unique<SqlStatement>(
            logs_,
            QStringLiteral("UPDATE %1 SET %2 FROM (VALUES %3) AS v WHERE %1.\"UnUsedIndex\" = v.column1")
                .arg(quoted_, assignments.join(','), values.join(',')));
    }
    return *statement;
}

bool LogRowUpdater::Stage(const QsoRecord& before, const QsoRecord& after) {
    return Stage(before.UnUsedIndex, after, ChangedColumns(before, after));
}

bool LogRowUpdater::Stage(qint64 key, const QsoRecord& after, quint64 changed) {
    if (changed == 0)
        return false;
    // Only the changed values are kept: the texts of the rows as read stay
    // unshared, so the next batch is read into their memory.
    Staged& staged = staged_.emplace_back(Staged{key, changed, {}});
    std::array<const void*, QsoRecordColumns::Count> values{};
    int index = 0;
    QsoRecordColumns::ForEach(after, [&](const char*, const auto& field) { values[index++] = &field; });
    index = 0;
    QsoRecordColumns::ForEach(staged.Row, [&](const char*, auto& field) {
        using Field = std::remove_cvref_t<decltype(field)>;
        if (changed & (quint64(1) << index))
            field = *static_cast<const Field*>(values[index]);
        ++index;
    });
    return true;
}

qint64 LogRowUpdater::Write(std::vector<Staged>::const_iterator first,
                            std::vector<Staged>::const_iterator last) {
    const quint64 changed = first->Changed;
    const int most = RowsPerStatement(std::popcount(changed));
    qint64 written = 0;
    while (first != last) {
        // A shorter rest is written by statements of halving sizes, so few are prepared.
        int rows = most;
        while (rows > last - first)
            rows /= 2;
        SqlStatement& statement = StatementFor(changed, rows);
        int position = 0;
        for (int row = 0; row < rows; ++row, ++first) {
            statement.BindInt(++position, first->Key);
            int column = 0;
            QsoRecordColumns::ForEach(first->Row, [&](const char*, const auto& field) {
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
        }
        statement.Execute();
        written += statement.Changes();
    }
    return written;
}

qint64 LogRowUpdater::FirstMissing(const std::vector<Staged>& staged) const {
    SqlStatement exists(logs_, QStringLiteral("SELECT 1 FROM %1 WHERE \"UnUsedIndex\" = ?").arg(quoted_));
    std::vector<qint64> keys;
    for (const Staged& row : staged)
        keys.push_back(row.Key);
    std::sort(keys.begin(), keys.end());
    for (const qint64 key : keys) {
        exists.BindInt(1, key);
        const bool found = exists.Next();
        exists.Reset();
        if (!found)
            return key;
    }
    return 0;
}

void LogRowUpdater::Flush() {
    // Whatever happens, the next batch starts with an empty stage.
    std::vector<Staged> staged;
    staged.swap(staged_);
    // The sets are written in the order they were first staged, each set's
    // rows in key order; a row staged twice with one set keeps its last values.
    std::unordered_map<quint64, std::size_t> places;
    std::vector<std::pair<std::size_t, std::size_t>> order; // (place of the set, index)
    order.reserve(staged.size());
    for (std::size_t i = 0; i < staged.size(); ++i)
        order.emplace_back(places.try_emplace(staged[i].Changed, places.size()).first->second, i);
    std::sort(order.begin(), order.end(), [&staged](const auto& a, const auto& b) {
        if (a.first != b.first)
            return a.first < b.first;
        if (staged[a.second].Key != staged[b.second].Key)
            return staged[a.second].Key < staged[b.second].Key;
        return a.second < b.second;
    });
    std::vector<Staged> rows;
    rows.reserve(staged.size());
    for (const auto& [place, index] : order) {
        Staged& row = staged[index];
        if (!rows.empty() && rows.back().Changed == row.Changed && rows.back().Key == row.Key)
            rows.back() = std::move(row);
        else
            rows.push_back(std::move(row));
    }
    qint64 written = 0;
    for (auto first = rows.cbegin(); first != rows.cend();) {
        auto last = first;
        while (last != rows.cend() && last->Changed == first->Changed)
            ++last;
        written += Write(first, last);
        first = last;
    }
    if (written != qint64(rows.size()))
        throw DatabaseError(QStringLiteral("The QSO %1 is no longer in the log").arg(FirstMissing(rows)));
    // The stage's memory serves the next batch.
    staged.clear();
    staged_.swap(staged);
}
