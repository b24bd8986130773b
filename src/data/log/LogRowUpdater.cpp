/*
 * Turns staged row changes into grouped UPDATE statements. Stage appends a row's changed values to
 * one flat list and remembers where they start; Flush sorts the staged rows by column set and key,
 * drops superseded ones and hands each set to Write, which fills prepared statements that are kept
 * for later flushes. The column mask ties the steps together: comparing, staging and building the
 * SQL must all walk the record's columns in the same order, or values would land in the wrong
 * columns.
 */
#include "data/log/LogRowUpdater.h"

#include "core/YesNo.h"
#include "data/log/LogTableName.h"
#include "data/log/QsoRecordColumns.h"
#include "data/sql/DatabaseError.h"
#include "data/sql/SqlExecutor.h"

#include <QScopeGuard>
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
    // The fields differ in type, so their addresses are kept untyped; they point into before,
    // which outlives this call.
    std::array<const void*, QsoRecordColumns::Count> fields{};
    int index = 0;
    QsoRecordColumns::ForEach(before, [&](const char*, const auto& field) { fields[index++] = &field; });
    quint64 mask = 0;
    index = 0;
    QsoRecordColumns::ForEach(after, [&](const char*, const auto& field) {
        using Field = std::remove_cvref_t<decltype(field)>;
        // The cast back is sound because place index is the same column, and so the same type, in
        // both walks.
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

// Doubles from one row while the bound values fit. With 20 columns a row binds 21 values, so under
// a limit of 999 it stops at 32 rows (672 values), as 64 would need 1344. The result is a power of
// two, which Write's halving relies on.
int LogRowUpdater::RowsPerStatement(int columns) const {
    // Each row binds its key and its values, within the engine's limit.
    sqlite3* db = logs_.Handle();
    // A new value of -1 makes sqlite3_limit report the limit without changing it.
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
        // The engine names the columns of a VALUES list column1, column2 and so on; column1 is the
        // key, so the first changed column is read from column2.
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
    // Only the changed values are kept, as they are bound: the texts of the
    // rows as read stay unshared, so the next batch is read into their memory.
    staged_.push_back({key, changed, values_.size()});
    int column = 0;
    QsoRecordColumns::ForEach(after, [&](const char*, const auto& field) {
        // The place advances inside the test, so skipped columns are counted too and the bits stay
        // aligned with the columns.
        if (!(changed & (quint64(1) << column++)))
            return;
        using Field = decltype(field);
        if constexpr (QsoRecordColumns::Is<Field, QString>)
            values_.push_back(field.isEmpty() ? QVariant() : QVariant(field));
        else if constexpr (QsoRecordColumns::Is<Field, QDate>)
            values_.push_back(field.isValid() ? QVariant(field) : QVariant());
        else if constexpr (QsoRecordColumns::Is<Field, bool>)
            values_.push_back(qint64(YesNo::ToSql(field)));
        else if constexpr (QsoRecordColumns::Is<Field, double>)
            values_.push_back(double(field));
        else
            values_.push_back(qint64(field));
    });
    return true;
}

// The range must not be empty, as the first row supplies the set for all of them.
qint64 LogRowUpdater::Write(const std::size_t* first, const std::size_t* last) {
    const quint64 changed = staged_[*first].Changed;
    const int columns = std::popcount(changed);
    const int most = RowsPerStatement(columns);
    qint64 written = 0;
    while (first != last) {
        // A shorter rest is written by statements of halving sizes, so few are prepared.
        int rows = most;
        // With most at 128, 200 rows go out as 128, 64 and 8.
        while (rows > last - first)
            rows /= 2;
        SqlStatement& statement = StatementFor(changed, rows);
        int position = 0;
        for (int row = 0; row < rows; ++row, ++first) {
            const Staged& staged = staged_[*first];
            statement.BindInt(++position, staged.Key);
            // Stage pushed the values in column order, the order in which StatementFor lists the
            // assignments.
            for (int column = 0; column < columns; ++column)
                statement.Bind(++position, values_[staged.Values + std::size_t(column)]);
        }
        statement.Execute();
        written += statement.Changes();
    }
    return written;
}

// Returns 0 when every staged key is still there.
qint64 LogRowUpdater::FirstMissing() const {
    SqlStatement exists(logs_, QStringLiteral("SELECT 1 FROM %1 WHERE \"UnUsedIndex\" = ?").arg(quoted_));
    std::vector<qint64> keys;
    for (const Staged& row : staged_)
        keys.push_back(row.Key);
    std::sort(keys.begin(), keys.end());
    for (const qint64 key : keys) {
        exists.BindInt(1, key);
        const bool found = exists.Next();
        // A statement must be reset before its next key can be bound.
        exists.Reset();
        if (!found)
            return key;
    }
    return 0;
}

void LogRowUpdater::Flush() {
    // Whatever happens, the next batch starts with an empty stage.
    const auto clear = qScopeGuard([this] {
        staged_.clear();
        values_.clear();
    });
    // The sets are written in the order they were first staged, each set's
    // rows in key order; a row staged twice with one set keeps its last values.
    std::unordered_map<quint64, std::size_t> places;
    std::vector<std::pair<std::size_t, std::size_t>> order; // (place of the set, place in staged_)
    order.reserve(staged_.size());
    for (std::size_t i = 0; i < staged_.size(); ++i)
        order.emplace_back(places.try_emplace(staged_[i].Changed, places.size()).first->second, i);
    std::sort(order.begin(), order.end(), [this](const auto& a, const auto& b) {
        if (a.first != b.first)
            return a.first < b.first;
        if (staged_[a.second].Key != staged_[b.second].Key)
            return staged_[a.second].Key < staged_[b.second].Key;
        // Stage order breaks the tie, so the latest of several stagings of a key comes last among
        // them.
        return a.second < b.second;
    });
    std::vector<std::size_t> rows;
    rows.reserve(order.size());
    for (std::size_t i = 0; i < order.size(); ++i) {
        // Key 7 staged at places 2 and 5 with one set keeps only 5. Two list rows with one key
        // would update the row just once, and the count checked below would fall short.
        const bool stagedAgain = i + 1 < order.size() && order[i + 1].first == order[i].first &&
                                 staged_[order[i + 1].second].Key == staged_[order[i].second].Key;
        if (!stagedAgain)
            rows.push_back(order[i].second);
    }
    qint64 written = 0;
    for (std::size_t first = 0; first < rows.size();) {
        std::size_t last = first;
        while (last < rows.size() && staged_[rows[last]].Changed == staged_[rows[first]].Changed)
            ++last;
        written += Write(rows.data() + first, rows.data() + last);
        first = last;
    }
    // The updates have already run by now, so undoing them is left to the caller's transaction.
    if (written != qint64(rows.size()))
        throw DatabaseError(QStringLiteral("The QSO %1 is no longer in the log").arg(FirstMissing()));
}
