/*
 * Turns a condition and a sort order into a list of row keys, and keys into rows, for a grid over
 * one log table. A key read checks the order, fetches the connection's raw SQLite handle, joins
 * the texts of MatchingKeysSql and OrderBySql and runs them through RunKeyStatement; a whole log
 * sorted by one text column may go to LogTextColumnSort instead. The reads return false on failure
 * and leave the text in lastError_, which a later success does not clear. ReadKeysBeside hands its
 * error to the caller instead, because it serves another thread.
 */
#include "data/log/LogTableQuery.h"

#include "data/log/LogTextColumnSort.h"
#include "data/schema/DatabaseSchema.h"
#include "data/sql/DatabaseError.h"
#include "data/sql/SqliteConnection.h"

#include <QSqlDatabase>
#include <QSqlDriver>
#include <algorithm>
#include <sqlite3.h>

namespace {

const QString kKey = QStringLiteral("UnUsedIndex");
const QString kDate = QStringLiteral("QSODate");
const QString kTime = QStringLiteral("QSOTime");

// Doubling an inner quote keeps the name a single identifier: a"b becomes "a""b".
QString QuoteName(const QString& name) {
    QString quoted = name;
    quoted.replace(QLatin1Char('"'), QLatin1String("\"\""));
    return QLatin1Char('"') + quoted + QLatin1Char('"');
}

// How the grid sorts a column: free text by Unicode case folding, codes in
// their declared collation, which their indexes are ordered by.
QString SortCollation(const QString& column) {
    // Built once and used for each log table, so their columns are taken to have the collations
    // declared here.
    static const DatabaseSchema::Table record = DatabaseSchema::LogTable(QStringLiteral("Log"));
    const DatabaseSchema::Column* definition = record.FindColumn(column);
    return definition ? DatabaseSchema::QueryCollation(*definition) : QString();
}

// A count of 3 gives ?,?,?. Both callers return early on an empty key list, so the count is at
// least 1.
QString Placeholders(qsizetype count) {
    QStringList marks;
    marks.fill(QStringLiteral("?"), count);
    return marks.join(QLatin1Char(','));
}

sqlite3* SqliteHandle(const QString& connectionName) {
    // The false keeps Qt from opening a closed connection as a side effect of this lookup.
    const QSqlDatabase db = QSqlDatabase::database(connectionName, false);
    if (!db.isOpen())
        return nullptr;
    const QVariant handle = db.driver()->handle();
    // The driver hands out its handle as a QVariant. Comparing the type name first keeps the cast
    // below from reading another driver's handle as a sqlite3 pointer.
    if (!handle.isValid() || qstrcmp(handle.typeName(), "sqlite3*") != 0)
        return nullptr;
    return *static_cast<sqlite3* const*>(handle.constData());
}

// A prepared statement, finalised when it goes out of scope. The key list of
// a large log is read here rather than through QSqlQuery, whose per-row
// overhead would dominate the time to open the log.
class Statement {
public:
    Statement(sqlite3* db, const QString& sql) : db_(db) {
        const QByteArray text = sql.toUtf8();
        // When the prepare fails, stmt_ stays null, and finalising a null statement does nothing,
        // so the destructor needs no test.
        ok_ = sqlite3_prepare_v2(db, text.constData(), int(text.size()), &stmt_, nullptr) == SQLITE_OK;
    }
    ~Statement() { sqlite3_finalize(stmt_); }
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;

    bool Ok() const { return ok_; }
    // SQLite keeps just the message of the connection's latest call, so read this before making
    // another call on the same connection.
    QString Error() const { return QString::fromUtf8(sqlite3_errmsg(db_)); }

    // Binds a value by its QVariant type. A type without a case of its own goes in as text, or as
    // NULL when the value is null.
    bool Bind(int position, const QVariant& value) {
        int rc = SQLITE_OK;
        switch (value.typeId()) {
        case QMetaType::UnknownType:
        case QMetaType::Nullptr:
            rc = sqlite3_bind_null(stmt_, position);
            break;
        case QMetaType::Bool:
            // Yes/No columns hold -1 for true.
            rc = sqlite3_bind_int64(stmt_, position, value.toBool() ? -1 : 0);
            break;
        case QMetaType::Int:
        case QMetaType::UInt:
        case QMetaType::LongLong:
        case QMetaType::ULongLong:
        case QMetaType::Long:
        case QMetaType::Short:
            rc = sqlite3_bind_int64(stmt_, position, value.toLongLong());
            break;
        case QMetaType::Double:
        case QMetaType::Float:
            rc = sqlite3_bind_double(stmt_, position, value.toDouble());
            break;
        case QMetaType::QDate:
            // Bound as 2024-01-31, a form whose order as text is also the order of the dates.
            rc = BindText(position, value.toDate().toString(Qt::ISODate));
            break;
        case QMetaType::QByteArray: {
            const QByteArray bytes = value.toByteArray();
            // SQLITE_TRANSIENT makes the engine copy the bytes; the local array is gone before the
            // statement is stepped.
            rc = sqlite3_bind_blob64(stmt_, position, bytes.constData(), sqlite3_uint64(bytes.size()),
                                     SQLITE_TRANSIENT);
            break;
        }
        default:
            rc = value.isNull() ? sqlite3_bind_null(stmt_, position) : BindText(position, value.toString());
            break;
        }
        return rc == SQLITE_OK;
    }

    // The position first counts from 1: with first 4, the value at index 0 goes to placeholder 4
    // and the next to 5. The first bind that fails ends the loop.
    bool BindAll(int first, const QVariantList& values) {
        for (qsizetype i = 0; i < values.size(); ++i)
            if (!Bind(first + int(i), values.at(i)))
                return false;
        return true;
    }

    int ParameterCount() const { return sqlite3_bind_parameter_count(stmt_); }
    int Step() { return sqlite3_step(stmt_); }
    qint64 Integer(int column) const { return sqlite3_column_int64(stmt_, column); }

    // The variant follows the type stored in this row, not the column's declared type, so one
    // column can yield different types in different rows. NULL becomes an invalid QVariant.
    QVariant Value(int column) const {
        switch (sqlite3_column_type(stmt_, column)) {
        case SQLITE_INTEGER:
            return QVariant(qlonglong(sqlite3_column_int64(stmt_, column)));
        case SQLITE_FLOAT:
            return QVariant(sqlite3_column_double(stmt_, column));
        case SQLITE_TEXT:
            return QVariant(
                QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(stmt_, column)),
                                  sqlite3_column_bytes(stmt_, column)));
        case SQLITE_BLOB:
            return QVariant(QByteArray(static_cast<const char*>(sqlite3_column_blob(stmt_, column)),
                                       sqlite3_column_bytes(stmt_, column)));
        default:
            return QVariant();
        }
    }

private:
    int BindText(int position, const QString& text) {
        const QByteArray utf8 = text.toUtf8();
        // The engine copies the text too, since utf8 ends with this call.
        return sqlite3_bind_text64(stmt_, position, utf8.constData(), sqlite3_uint64(utf8.size()),
                                   SQLITE_TRANSIENT, SQLITE_UTF8);
    }

    sqlite3* db_;
    sqlite3_stmt* stmt_ = nullptr;
    bool ok_ = false;
};

// The largest key of the table, an upper bound of its row count; 0 when empty.
qint64 MaxKey(sqlite3* db, const QString& quotedTable) {
    Statement statement(db, QStringLiteral("SELECT max(%1) FROM %2").arg(QuoteName(kKey), quotedTable));
    // max() over an empty table still returns one row, holding NULL, and Integer reads a NULL as
    // 0.
    return statement.Ok() && statement.Step() == SQLITE_ROW ? statement.Integer(0) : 0;
}

// Reads the keys a statement of KeySql returns, with the condition's values bound.
bool RunKeyStatement(sqlite3* db, const QString& sql, const LogCondition& condition, std::vector<qint64>& keys,
                     QString& error) {
    // Found keys are appended, so callers pass an empty list.
    Statement statement(db, sql);
    if (!statement.Ok()) {
        error = statement.Error();
        return false;
    }
    // SQLite treats an unbound placeholder as NULL, so too few values would give a wrong result
    // without any error. The count is therefore compared before the first step.
    if (statement.ParameterCount() != condition.Values.size()) {
        error = QStringLiteral("The condition has %1 values for %2 placeholders")
                    .arg(condition.Values.size())
                    .arg(statement.ParameterCount());
        return false;
    }
    if (!statement.BindAll(1, condition.Values)) {
        error = statement.Error();
        return false;
    }
    int rc;
    while ((rc = statement.Step()) == SQLITE_ROW)
        keys.push_back(statement.Integer(0));
    // An ending other than SQLITE_DONE means the read broke off, so the partial list is dropped
    // and cannot pass for a full one.
    if (rc != SQLITE_DONE) {
        keys.clear();
        error = statement.Error();
        return false;
    }
    return true;
}

} // namespace

// Nothing is opened or checked here. Only the connection's name is kept and each read looks up the
// handle again, so a connection closed since then is reported as an error.
LogTableQuery::LogTableQuery(const QString& connectionName, const QString& tableName,
                             const QStringList& columns)
    : connectionName_(connectionName), tableName_(tableName), quotedTable_(QuoteName(tableName)),
      columns_(columns) {}

const QStringList& LogTableQuery::RecordColumns() {
    // CheckOrder and ReadRows refuse a column that is not listed here, so a new column has to be
    // added before a grid can sort by it or show it.
    static const QStringList columns = {"UnUsedIndex", "CallSign",    "QSODate",       "QSOTime",
                                        "QSOBand",     "QSOMode",     "QSOReportSent", "QSOReportRecived",
                                        "OMName",      "OMQTH",       "State",         "Grid",
                                        "IOTA",        "QSLManager",  "QSLSent",       "QSLSentAdv",
                                        "QSLSentDate", "QSLRec",      "QSLRecDate",    "MainPrefix",
                                        "DXCCPrefix",  "QSOAddInfo",  "Marker",        "ManualSet",
                                        "DigiBand",    "Continent",   "ShortNote",     "QSLReceQSLcc",
                                        "LoTWRec",     "LoTWRecDate", "LoTWSent",      "QSLInfo",
                                        "Call",        "State1",      "State2",        "State3",
                                        "State4",      "WPX",         "CQZone",        "ITUZone",
                                        "AwardsEx",    "ValidDX",     "SAT_NAME",      "SAT_MODE",
                                        "PROP_MODE",   "DXCC",        "QSL_RCVD_VIA",  "QSL_SENT_VIA",
                                        "USERS",       "NoCalcDXCC"};
    return columns;
}

bool LogTableQuery::IsRecordColumn(const QString& column) {
    // SQLite ignores case in column names too, so qsodate and QSODate are the same column.
    return RecordColumns().contains(column, Qt::CaseInsensitive);
}

bool LogTableQuery::Fail(const QString& error) {
    lastError_ = error;
    return false;
}

bool LogTableQuery::CheckOrder(const LogSortOrder& order) {
    // OrderBySql takes the direction of the last key, so an empty order must not reach it.
    if (order.Keys.isEmpty())
        return Fail(QStringLiteral("No sort column"));
    for (const LogSortKey& key : order.Keys)
        if (!IsRecordColumn(key.Column))
            return Fail(QStringLiteral("Unknown column: %1").arg(key.Column));
    return true;
}

// Builds the sort terms and adds what makes the order complete. Apart from collations, QSODate
// descending alone becomes "QSODate" DESC, "QSOTime" DESC, "UnUsedIndex" DESC. With the keys
// QSODate and CallSign, the time is put between the two.
QString LogTableQuery::OrderBySql(const LogSortOrder& order, bool sortSelectedRows) const {
    QStringList parts;
    for (qsizetype i = 0; i < order.Keys.size(); ++i) {
        const LogSortKey& key = order.Keys.at(i);
        const QLatin1String direction = key.Ascending ? QLatin1String(" ASC") : QLatin1String(" DESC");
        // A unary '+' keeps the planner from walking the sort column's index
        // and fetching every row in that order only to test the condition:
        // reading the table once and sorting what meets it is many times faster
        // on a large log whose rows are not stored in that order.
        const QString column = (sortSelectedRows && parts.isEmpty() ? QStringLiteral("+") : QString()) +
                               QuoteName(key.Column) + SortCollation(key.Column);
        parts << column + direction;
        // A day's contacts follow their time, which is also the order of the
        // log's date index: the sort walks that index instead of sorting.
        const bool timeFollows =
            i + 1 < order.Keys.size() && order.Keys.at(i + 1).Column.compare(kTime, Qt::CaseInsensitive) == 0;
        // A QSOTime key that already follows the date keeps its own direction and is not added
        // twice.
        if (key.Column.compare(kDate, Qt::CaseInsensitive) == 0 && !timeFollows)
            parts << QuoteName(kTime) + direction;
    }
    // The unique key ends the list and turns with the last direction. Flipping the direction of
    // each key therefore gives the exact reverse order, which ReadLastKeys builds on.
    parts << QuoteName(kKey) + (order.Keys.last().Ascending ? QLatin1String(" ASC") : QLatin1String(" DESC"));
    return QStringLiteral(" ORDER BY ") + parts.join(QStringLiteral(", "));
}

sqlite3* LogTableQuery::StartKeyRead(const LogSortOrder& order, std::vector<qint64>& keys) {
    keys.clear();
    if (!CheckOrder(order))
        return nullptr;
    sqlite3* db = SqliteHandle(connectionName_);
    if (!db)
        Fail(QStringLiteral("The log database is not open"));
    return db;
}

// Reads the full key list by one of two routes: LogTextColumnSort for a whole log under a single
// key it has a plan for, the engine's ORDER BY for the rest.
bool LogTableQuery::ReadKeys(const LogCondition& condition, const LogSortOrder& order,
                             std::vector<qint64>& keys) {
    sqlite3* db = StartKeyRead(order, keys);
    if (!db)
        return false;
    // Room for the whole log at once: the key list of a large log would
    // otherwise be copied over and over as it grows.
    const std::size_t rows =
        condition.IsEmpty() ? std::size_t(std::max<qint64>(0, MaxKey(db, quotedTable_))) : 0;
    // A largest key of 200000 reserves 200000 places even if deletes left fewer rows. With a
    // condition nothing is reserved, as the number of matches is not known yet.
    keys.reserve(rows);
    // The whole log by one text column: sorted here many times faster than the
    // engine sorts it through a collation or without an index.
    if (condition.IsEmpty() && order.Keys.size() == 1) {
        // A column without a plan falls through to the engine's sort below.
        if (const auto plan = LogTextColumnSort::PlanFor(order.Keys.first().Column)) {
            ++keyListReads_;
            QString error;
            if (!LogTextColumnSort::ReadKeys(db, quotedTable_, order.Keys.first().Column, *plan,
                                             order.Keys.first().Ascending, rows, keys, &error))
                return Fail(error);
            return true;
        }
    }
    // Counted before the read runs, so a read that fails from here on counts too.
    ++keyListReads_;
    QString error;
    // The '+' is asked for only when a condition filters rows. Without one every row is needed
    // anyway, and walking the sort column's index can save the sort.
    if (!RunKeyStatement(db, KeySql(condition, order, !condition.IsEmpty()), condition, keys, error))
        return Fail(error);
    return true;
}

QString LogTableQuery::MatchingKeysSql(const LogCondition& condition) const {
    QString sql = QStringLiteral("SELECT %1 FROM %2").arg(QuoteName(kKey), quotedTable_);
    if (!condition.IsEmpty())
        sql += QStringLiteral(" WHERE (") + condition.Sql + QLatin1Char(')');
    return sql;
}

QString LogTableQuery::KeySql(const LogCondition& condition, const LogSortOrder& order,
                              bool sortSelectedRows) const {
    return MatchingKeysSql(condition) + OrderBySql(order, sortSelectedRows);
}

// Gets the end of the list by reading the start of the reversed one. If the order gives keys 1 to
// 100 and rows is 3, the engine returns 100, 99, 98, and the final reversal makes that 98, 99,
// 100.
bool LogTableQuery::ReadLastKeys(const LogCondition& condition, const LogSortOrder& order, int rows,
                                 std::vector<qint64>& keys) {
    sqlite3* db = StartKeyRead(order, keys);
    if (!db)
        return false;
    LogSortOrder reversed = order;
    // The time and the row key that OrderBySql adds take their direction from these keys, so they
    // turn round as well.
    for (LogSortKey& key : reversed.Keys)
        key.Ascending = !key.Ascending;
    // The order's own index walked backwards stops after a screenful of matches.
    const QString sql = KeySql(condition, reversed, false) + QStringLiteral(" LIMIT %1").arg(std::max(rows, 0));
    QString error;
    if (!RunKeyStatement(db, sql, condition, keys, error))
        return Fail(error);
    std::reverse(keys.begin(), keys.end());
    return true;
}

// Counts by collecting keys under a LIMIT: with limit 1000 and 50000 matches the engine stops at
// 1000, where a count(*) would go through them all. A count equal to the limit therefore means
// that many or more.
bool LogTableQuery::CountUpTo(const LogCondition& condition, int limit, int& count) {
    count = 0;
    sqlite3* db = SqliteHandle(connectionName_);
    if (!db)
        return Fail(QStringLiteral("The log database is not open"));
    // SQLite reads a negative LIMIT as no limit at all, so negative values are raised to 0.
    const QString sql = MatchingKeysSql(condition) + QStringLiteral(" LIMIT %1").arg(std::max(limit, 0));
    std::vector<qint64> keys;
    QString error;
    if (!RunKeyStatement(db, sql, condition, keys, error))
        return Fail(error);
    count = int(keys.size());
    return true;
}

QString LogTableQuery::FileForReadBeside() const {
    return SqliteConnection::FileForReadBeside(SqliteHandle(connectionName_));
}

// Builds the same SQL as the engine route of ReadKeys but runs it on a connection opened here,
// since a Qt database connection belongs to the thread that made it. Counters and lastError_ stay
// untouched. CheckOrder would write lastError_ through Fail, which is why the order has to be
// checked beforehand.
bool LogTableQuery::ReadKeysBeside(const QString& file, const LogCondition& condition, const LogSortOrder& order,
                                   std::vector<qint64>& keys, QString& error) const {
    keys.clear();
    try {
        // Used by one thread at a time, so the engine's own locking is left out.
        const SqliteConnection connection(file, SQLITE_OPEN_READONLY | SQLITE_OPEN_NOMUTEX);
        return RunKeyStatement(connection.Handle(), KeySql(condition, order, !condition.IsEmpty()), condition,
                               keys, error);
    } catch (const DatabaseError& failure) {
        // A DatabaseError ends here as false and a text, so it does not escape into the calling
        // thread.
        error = failure.Message();
        return false;
    }
}

// The engine may return the rows of an IN list in another order than the keys, so the result is
// looked up by key. A key given twice yields one entry.
bool LogTableQuery::ReadRows(const QList<qint64>& keys, QHash<qint64, LogRow>& rows) {
    rows.clear();
    if (keys.isEmpty())
        return true;
    // The constructor takes the columns unchecked, so they are tested here before they enter the
    // SQL.
    for (const QString& column : columns_)
        if (!IsRecordColumn(column))
            return Fail(QStringLiteral("Unknown column: %1").arg(column));
    sqlite3* db = SqliteHandle(connectionName_);
    if (!db)
        return Fail(QStringLiteral("The log database is not open"));
    // The row key is selected first, so the value of columns_ at c is read from result column c +
    // 1.
    QStringList selected{QuoteName(kKey)};
    for (const QString& column : columns_)
        selected << QuoteName(column);
    const QString sql =
        QStringLiteral("SELECT %1 FROM %2 WHERE %3 IN (%4)")
            .arg(selected.join(QLatin1Char(',')), quotedTable_, QuoteName(kKey), Placeholders(keys.size()));
    Statement statement(db, sql);
    if (!statement.Ok())
        return Fail(statement.Error());
    for (qsizetype i = 0; i < keys.size(); ++i)
        statement.Bind(int(i) + 1, QVariant(keys.at(i)));
    int rc;
    while ((rc = statement.Step()) == SQLITE_ROW) {
        LogRow row;
        row.reserve(columns_.size());
        for (int c = 0; c < columns_.size(); ++c)
            row.append(statement.Value(c + 1));
        rows.insert(statement.Integer(0), row);
        ++rowsFetched_;
    }
    if (rc != SQLITE_DONE)
        return Fail(statement.Error());
    return true;
}

// Sorts just the given keys by what their rows hold now. A key whose row is gone or no longer
// meets the condition drops out, so ordered can be shorter than keys.
bool LogTableQuery::OrderKeys(const QList<qint64>& keys, const LogCondition& condition,
                              const LogSortOrder& order, QList<qint64>& ordered) {
    ordered.clear();
    if (!CheckOrder(order))
        return false;
    if (keys.isEmpty())
        return true;
    sqlite3* db = SqliteHandle(connectionName_);
    if (!db)
        return Fail(QStringLiteral("The log database is not open"));
    QString sql = QStringLiteral("SELECT %1 FROM %2 WHERE %1 IN (%3)")
                      .arg(QuoteName(kKey), quotedTable_, Placeholders(keys.size()));
    // AND binds tighter than OR: without the parentheses, a condition such as a OR b would let in
    // rows outside the key list.
    if (!condition.IsEmpty())
        sql += QStringLiteral(" AND (") + condition.Sql + QLatin1Char(')');
    sql += OrderBySql(order, false);
    Statement statement(db, sql);
    if (!statement.Ok())
        return Fail(statement.Error());
    // With 3 keys and 2 condition values, 5 placeholders are expected. The message subtracts the
    // keys again, so it speaks of the condition's placeholders alone.
    if (statement.ParameterCount() != keys.size() + condition.Values.size())
        return Fail(QStringLiteral("The condition has %1 values for %2 placeholders")
                        .arg(condition.Values.size())
                        .arg(statement.ParameterCount() - keys.size()));
    for (qsizetype i = 0; i < keys.size(); ++i)
        statement.Bind(int(i) + 1, QVariant(keys.at(i)));
    // The condition stands after the key list in the SQL, so with 3 keys its first value goes to
    // placeholder 4.
    if (!statement.BindAll(int(keys.size()) + 1, condition.Values))
        return Fail(statement.Error());
    int rc;
    while ((rc = statement.Step()) == SQLITE_ROW)
        ordered.append(statement.Integer(0));
    if (rc != SQLITE_DONE) {
        ordered.clear();
        return Fail(statement.Error());
    }
    return true;
}
