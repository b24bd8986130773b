/*
 * Inserts, updates, reads and deletes contacts of one log table through statements that are
 * prepared on first use and then kept. A record to be written passes Prepare, is bound by position
 * in the column order of QsoRecordColumns and is executed; after that the listener in events_, if
 * there is one, is told. Insert and Update work on a copy, so a write that fails leaves the
 * caller's record as it was. InsertMany writes the caller's records directly, under a savepoint.
 */
#include "data/log/LogTableWriter.h"
#include "core/FieldType.h"

#include "core/YesNo.h"
#include "data/DataLogging.h"
#include "data/log/LogTableEvents.h"
#include "data/log/LogTableName.h"
#include "data/log/QsoColumnWidths.h"
#include "data/log/QsoDerivedColumns.h"
#include "data/log/QsoRecordColumns.h"
#include "data/log/QsoRowReader.h"
#include "data/sql/DatabaseError.h"
#include "data/sql/SqlExecutor.h"
#include "platform/CurrentExceptionText.h"

#include <QStringList>
#include <type_traits>

namespace {


// Column names in the order of QsoRecordColumns, read once.
const QStringList& ColumnNames() {
    // The probe record only gives ForEach something to visit. The SQL texts and BindValues share
    // this order, and binding by position depends on it.
    static const QStringList names = [] {
        QStringList result;
        QsoRecord probe;
        QsoRecordColumns::ForEach(probe, [&](const char* name, auto&) { result << QString::fromLatin1(name); });
        return result;
    }();
    return names;
}

// SQLite numbers named placeholders by first appearance, so the first column's is 1, the second's
// 2, just as BindValues counts.
QString InsertSql(const QString& quotedTable) {
    QStringList columns;
    QStringList values;
    for (const QString& name : ColumnNames()) {
        columns << '"' + name + '"';
        values << ':' + name;
    }
    return QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
        .arg(quotedTable, columns.join(QLatin1Char(',')), values.join(QLatin1Char(',')));
}

// The key's placeholder comes after those of the columns, at Count + 1, where Update binds it.
QString UpdateSql(const QString& quotedTable) {
    QStringList sets;
    for (const QString& name : ColumnNames())
        sets << QStringLiteral("\"%1\"=:%1").arg(name);
    return QStringLiteral("UPDATE %1 SET %2 WHERE \"UnUsedIndex\"=:UnUsedIndex")
        .arg(quotedTable, sets.join(QLatin1Char(',')));
}

QString SelectSql(const QString& quotedTable) {
    return QStringLiteral("SELECT %1 FROM %2 WHERE \"UnUsedIndex\"=:UnUsedIndex")
        .arg(QsoRowReader::SelectList(), quotedTable);
}

QString DeleteSql(const QString& quotedTable) {
    return QStringLiteral("DELETE FROM %1 WHERE \"UnUsedIndex\"=:UnUsedIndex").arg(quotedTable);
}

// All rows of a bulk write or none, inside a caller's transaction as well as alone.
class Savepoint {
public:
    explicit Savepoint(const SqlExecutor& logs) : logs_(logs) {
        logs_.Exec(QStringLiteral("SAVEPOINT bulk_insert"));
    }
    ~Savepoint() {
        if (released_)
            return;
        // An exception that left a destructor would end the program, so a failure here is only
        // logged.
        try {
            // ROLLBACK TO undoes the rows but leaves the savepoint open; the RELEASE after it
            // closes it.
            logs_.TryExec(QStringLiteral("ROLLBACK TO bulk_insert"));
            logs_.TryExec(QStringLiteral("RELEASE bulk_insert"));
        } catch (...) {
            // The engine already rolled the transaction back.
            qCWarning(lcDataSql, "Rolling back a bulk write on %s failed: %s",
                      qUtf8Printable(logs_.ConnectionName()), qUtf8Printable(CurrentExceptionText()));
        }
    }
    Savepoint(const Savepoint&) = delete;
    Savepoint& operator=(const Savepoint&) = delete;
    void Release() {
        logs_.Exec(QStringLiteral("RELEASE bulk_insert"));
        // Set only once RELEASE has succeeded; if that throws, the destructor still rolls back.
        released_ = true;
    }

private:
    const SqlExecutor& logs_;
    bool released_ = false;
};

} // namespace

LogTableWriter::LogTableWriter(const SqlExecutor& logs, const QString& table, LogTableEvents* events)
    : logs_(&logs), table_(table),
      quotedTable_(LogTableName::Checked(logs, table, LogTableName::TemplateRule::Allowed)), events_(events) {
}

LogTableWriter::~LogTableWriter() = default;
LogTableWriter::LogTableWriter(LogTableWriter&&) noexcept = default;
LogTableWriter& LogTableWriter::operator=(LogTableWriter&&) noexcept = default;

SqlStatement& LogTableWriter::Statement(std::unique_ptr<SqlStatement>& slot,
                                        QString (*sql)(const QString& quotedTable)) const {
    // The text is made only when the statement is prepared: bulk runs call this for every row.
    if (!slot)
        slot = std::make_unique<SqlStatement>(*logs_, sql(quotedTable_));
    return *slot;
}

void LogTableWriter::Prepare(QsoRecord& qso) const {
    // Derived columns are filled first, so the width check covers their new values too.
    QsoDerivedColumns::Apply(qso);
    QsoColumnWidths::Check(qso);
}

void LogTableWriter::AnnounceBulkUpdate() {
    if (events_)
        events_->AfterBulkUpdate();
}

// Each field binds exactly one value, which keeps index in step with the column list. The branch
// is chosen at compile time from the field's type; types not named go to BindInt.
void LogTableWriter::BindValues(SqlStatement& statement, const QsoRecord& qso) const {
    int index = 0;
    QsoRecordColumns::ForEach(qso, [&](const char*, const auto& field) {
        ++index;
        using Field = decltype(field);
        if constexpr (IsFieldOfType<Field, QString>)
            statement.BindTextOrNull(index, field);
        else if constexpr (IsFieldOfType<Field, QDate>)
            statement.BindDate(index, field);
        else if constexpr (IsFieldOfType<Field, bool>)
            statement.BindInt(index, YesNo::ToSql(field));
        else if constexpr (IsFieldOfType<Field, double>)
            statement.BindDouble(index, field);
        else
            statement.BindInt(index, field);
    });
}

qint64 LogTableWriter::Insert(QsoRecord& qso) {
    QsoRecord row = qso;
    Prepare(row);
    SqlStatement& statement = Statement(insert_, InsertSql);
    BindValues(statement, row);
    statement.Execute();
    row.UnUsedIndex = statement.LastInsertId();
    qso = std::move(row);
    // The record already carries its new key when the listener sees it.
    if (events_)
        events_->AfterPost(qso, std::nullopt);
    return qso.UnUsedIndex;
}

void LogTableWriter::InsertMany(std::span<QsoRecord> rows) {
    Savepoint savepoint(*logs_);
    std::vector<qint64> keys;
    keys.reserve(rows.size());
    SqlStatement& statement = Statement(insert_, InsertSql);
    for (QsoRecord& qso : rows) {
        // This changes the caller's record itself: derived columns stay filled even if the run is
        // rolled back.
        Prepare(qso);
        BindValues(statement, qso);
        statement.Execute();
        keys.push_back(statement.LastInsertId());
    }
    savepoint.Release();
    // Keys are handed out only once every row is stored.
    for (std::size_t i = 0; i < rows.size(); ++i)
        rows[i].UnUsedIndex = keys[i];
    // Told after the release, so no listener hears of a row this savepoint takes back.
    if (events_) {
        for (const QsoRecord& qso : rows)
            events_->AfterPost(qso, std::nullopt);
    }
}

void LogTableWriter::Update(QsoRecord& qso) {
    QsoRecord row = qso;
    Prepare(row);
    // Whoever follows the log learns what the row was as well as what it is.
    std::optional<QsoRecord> stored;
    // This has to happen before the update runs, when the old values are still stored. Without a
    // listener the extra query is saved.
    if (events_)
        stored = Read(row.UnUsedIndex);
    SqlStatement& statement = Statement(update_, UpdateSql);
    BindValues(statement, row);
    statement.BindInt(QsoRecordColumns::Count + 1, row.UnUsedIndex);
    statement.Execute();
    // An UPDATE that finds no row is no error to SQLite, so the change count has to tell.
    // Rewriting a row with equal values still counts as 1.
    if (statement.Changes() == 0)
        throw DatabaseError(QStringLiteral("The QSO %1 is no longer in the log").arg(row.UnUsedIndex));
    qso = std::move(row);
    if (events_)
        events_->AfterPost(qso, stored);
}

std::optional<QsoRecord> LogTableWriter::Read(qint64 key) const {
    SqlStatement& statement = Statement(select_, SelectSql);
    statement.BindInt(1, key);
    if (!statement.Next())
        return std::nullopt;
    QsoRecord qso = QsoRowReader::Read(statement);
    // Ends the read at once; a kept statement left on its row would hold its read transaction
    // open.
    statement.Reset();
    return qso;
}

// Both events need the contact's contents, and after the DELETE they are gone, so the row is read
// first.
void LogTableWriter::Delete(qint64 key) {
    const std::optional<QsoRecord> qso = Read(key);
    if (!qso)
        throw DatabaseError(QStringLiteral("The QSO %1 is no longer in the log").arg(key));
    if (events_)
        events_->BeforeDelete(*qso);
    SqlStatement& statement = Statement(delete_, DeleteSql);
    statement.BindInt(1, key);
    statement.Execute();
    if (events_)
        events_->AfterDelete(*qso);
}

qint64 LogTableWriter::RecordCount() const {
    return logs_->Scalar(QStringLiteral("SELECT count(*) FROM %1").arg(quotedTable_)).toLongLong();
}
