/*
 * Wraps one prepared SQLite statement that is bound, run and bound again. A caller binds values by
 * position, then either calls Execute once or calls Next until it returns false, reading columns
 * between the steps. Both ways end by resetting the statement and clearing its bindings, so each
 * run needs its values bound afresh. While the trace is on, each bind also keeps a copy of its
 * value, which BeginRun hands to the trace and EndRun drops.
 */
#include "data/sql/SqlStatement.h"

#include "data/sql/DatabaseError.h"
#include "data/sql/SqlExecutor.h"
#include "data/sql/SqlTrace.h"

#include <cstdio>
#include <sqlite3.h>
#include <utility>

SqlStatement::SqlStatement(const SqlExecutor& executor, const QString& sql)
    : db_(executor.Handle()), trace_(executor.Trace()), sql_(sql) {
    if (!db_)
        throw DatabaseError(QStringLiteral("The database of %1 is not open").arg(executor.ConnectionName()));
    Prepare();
}

SqlStatement::SqlStatement(sqlite3* db, const QString& sql) : db_(db), sql_(sql) {
    if (!db_)
        throw DatabaseError(QStringLiteral("The database is not open"));
    Prepare();
}

void SqlStatement::Prepare() {
    const QByteArray text = sql_.toUtf8();
    // SQLITE_PREPARE_PERSISTENT tells SQLite that the statement will be kept and reused for long.
    if (sqlite3_prepare_v3(db_, text.constData(), static_cast<int>(text.size()), SQLITE_PREPARE_PERSISTENT,
                           &statement_, nullptr) != SQLITE_OK) {
        const QString message = QString::fromUtf8(sqlite3_errmsg(db_));
        // A constructor that throws gets no destructor call, so the statement is finalized here,
        // once its message has been read.
        sqlite3_finalize(statement_);
        statement_ = nullptr;
        throw DatabaseError(message);
    }
    tracing_ = trace_ && trace_->Enabled();
}

SqlStatement::~SqlStatement() {
    sqlite3_finalize(statement_);
}

// The source keeps null pointers, and finalizing a null statement does nothing, so its destructor
// cannot end the statement that moved here.
SqlStatement::SqlStatement(SqlStatement&& other) noexcept
    : db_(std::exchange(other.db_, nullptr)), statement_(std::exchange(other.statement_, nullptr)),
      trace_(other.trace_), sql_(std::move(other.sql_)), running_(other.running_), tracing_(other.tracing_),
      tracedValues_(std::move(other.tracedValues_)) {}

SqlStatement& SqlStatement::operator=(SqlStatement&& other) noexcept {
    if (this != &other) {
        // The statement held so far ends before the other is taken over; without the self check a
        // self-move would finalize the very statement it keeps.
        sqlite3_finalize(statement_);
        db_ = std::exchange(other.db_, nullptr);
        statement_ = std::exchange(other.statement_, nullptr);
        trace_ = other.trace_;
        sql_ = std::move(other.sql_);
        running_ = other.running_;
        tracing_ = other.tracing_;
        tracedValues_ = std::move(other.tracedValues_);
    }
    return *this;
}

// Positions start at 1: a first value bound at 3 grows the list to three entries and lands in slot
// 2, leaving null variants in the slots before it.
void SqlStatement::Traced(int index, QVariant value) {
    if (!tracing_)
        return;
    if (tracedValues_.size() < static_cast<std::size_t>(index))
        tracedValues_.resize(index);
    tracedValues_[index - 1] = std::move(value);
}

void SqlStatement::BindText(int index, const QString& value) {
    // The text lives in the caller's record until the statement has run.
    const void* data =
        value.isNull() ? static_cast<const void*>(u"") : static_cast<const void*>(value.constData());
    // The size is in bytes, so "ABC" passes 6. SQLITE_STATIC makes SQLite keep the pointer without
    // copying, so the text must stay alive and unchanged until the run ends. A null pointer would
    // bind NULL, hence the u"" literal above.
    sqlite3_bind_text16(statement_, index, data, static_cast<int>(value.size() * sizeof(char16_t)),
                        SQLITE_STATIC);
    Traced(index, value.isNull() ? QStringLiteral("") : value);
}

void SqlStatement::BindTextOrNull(int index, const QString& value) {
    if (value.isEmpty())
        BindNull(index);
    else
        BindText(index, value);
}

void SqlStatement::BindDate(int index, const QDate& value) {
    // Years 1 to 9999 keep the text at exactly ten characters, such as 2024-03-07, which sorts by
    // date and is what Date() reads back.
    if (!value.isValid() || value.year() < 1 || value.year() > 9999) {
        BindNull(index);
        return;
    }
    char text[16];
    const int length =
        std::snprintf(text, sizeof text, "%04d-%02d-%02d", value.year(), value.month(), value.day());
    // SQLITE_TRANSIENT makes SQLite copy the text, as the buffer is gone when this method returns.
    sqlite3_bind_text(statement_, index, text, length, SQLITE_TRANSIENT);
    Traced(index, QString::fromLatin1(text, length));
}

void SqlStatement::BindInt(int index, qint64 value) {
    sqlite3_bind_int64(statement_, index, value);
    Traced(index, value);
}

void SqlStatement::BindDouble(int index, double value) {
    sqlite3_bind_double(statement_, index, value);
    Traced(index, value);
}

void SqlStatement::BindNull(int index) {
    sqlite3_bind_null(statement_, index);
    Traced(index, QVariant());
}

// Only a variant without a type goes straight to null. A null QString variant reaches BindText and
// is stored as an empty text, while an invalid QDate becomes null in BindDate.
void SqlStatement::Bind(int index, const QVariant& value) {
    switch (value.typeId()) {
    case QMetaType::UnknownType:
        BindNull(index);
        break;
    case QMetaType::QDate:
        BindDate(index, value.toDate());
        break;
    case QMetaType::Bool:
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
        BindInt(index, value.toLongLong());
        break;
    case QMetaType::Double:
        BindDouble(index, value.toDouble());
        break;
    default:
        BindText(index, value.toString());
    }
}

void SqlStatement::BeginRun() {
    if (!trace_)
        return;
    SqlParams params;
    if (tracing_) {
        for (std::size_t i = 0; i < tracedValues_.size(); ++i) {
            // SQLite returns the name with its prefix, so ":CallSign" becomes "CallSign", the form
            // in which SqlTrace looks for password parameters. A placeholder without a name shows
            // its position.
            const char* name = sqlite3_bind_parameter_name(statement_, static_cast<int>(i + 1));
            QString bare = name ? QString::fromUtf8(name + 1) : QString::number(i + 1);
            params.push_back({std::move(bare), tracedValues_[i]});
        }
    }
    // Called even when no values are collected, since Begin also starts the time measure.
    trace_->Begin(sql_, params);
}

void SqlStatement::EndRun() {
    if (trace_)
        trace_->End();
    tracedValues_.clear();
    // Asked here for the next run, because its values are bound before BeginRun is reached. A
    // switch turned on between two runs therefore shows values one run later.
    tracing_ = trace_ && trace_->Enabled();
}

void SqlStatement::Execute() {
    BeginRun();
    const int rc = sqlite3_step(statement_);
    EndRun();
    // A returned row also counts as success; it is dropped by the reset.
    if (rc != SQLITE_DONE && rc != SQLITE_ROW) {
        // The message must be read before the reset replaces it.
        const QString message = QString::fromUtf8(sqlite3_errmsg(db_));
        sqlite3_reset(statement_);
        sqlite3_clear_bindings(statement_);
        throw DatabaseError(message);
    }
    sqlite3_reset(statement_);
    sqlite3_clear_bindings(statement_);
}

bool SqlStatement::Next() {
    // Only the first step of a run reports to the trace; Reset closes that report, so the measured
    // time spans the whole reading of the rows.
    if (!running_) {
        BeginRun();
        running_ = true;
    }
    const int rc = sqlite3_step(statement_);
    if (rc == SQLITE_ROW)
        return true;
    // A null message stands for the normal end and a non-null one for an error. It is read before
    // Reset, which may replace the engine's message.
    const QString message = rc == SQLITE_DONE ? QString() : QString::fromUtf8(sqlite3_errmsg(db_));
    Reset();
    if (!message.isNull())
        throw DatabaseError(message);
    return false;
}

void SqlStatement::Reset() {
    if (running_) {
        EndRun();
        running_ = false;
    }
    sqlite3_reset(statement_);
    sqlite3_clear_bindings(statement_);
}

bool SqlStatement::IsNull(int column) const {
    // Ask this before reading the column as another type: SQLite leaves the type undefined after a
    // conversion.
    return sqlite3_column_type(statement_, column) == SQLITE_NULL;
}

QString SqlStatement::Text(int column) const {
    // Converted once, from the engine's own UTF-8, without its UTF-16 copy.
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement_, column));
    if (!text)
        return QString();
    // The length is asked after the text, so it counts the bytes of the UTF-8 form just produced.
    return QString::fromUtf8(text, sqlite3_column_bytes(statement_, column));
}

QByteArrayView SqlStatement::Utf8(int column) const {
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement_, column));
    if (!text)
        return {};
    return QByteArrayView(text, sqlite3_column_bytes(statement_, column));
}

QDate SqlStatement::Date(int column) const {
    const unsigned char* text = sqlite3_column_text(statement_, column);
    if (!text || sqlite3_column_bytes(statement_, column) < 10)
        return QDate();
    // "yyyy-MM-dd" as the write path stores it, read without a parser.
    const auto digit = [text](int i) { return text[i] >= '0' && text[i] <= '9'; };
    if (digit(0) && digit(1) && digit(2) && digit(3) && text[4] == '-' && digit(5) && digit(6) &&
        text[7] == '-' && digit(8) && digit(9)) {
        const auto number = [text](int i, int n) {
            int value = 0;
            for (int k = i; k < i + n; ++k)
                value = value * 10 + (text[k] - '0');
            return value;
        };
        // "2024-03-07 12:30" gives 2024, 3 and 7; digits that form no real date, such as month 13,
        // give an invalid QDate.
        return QDate(number(0, 4), number(5, 2), number(8, 2));
    }
    return QDate::fromString(QString::fromLatin1(reinterpret_cast<const char*>(text), 10), Qt::ISODate);
}

qint64 SqlStatement::Int(int column) const {
    return sqlite3_column_int64(statement_, column);
}

double SqlStatement::Double(int column) const {
    return sqlite3_column_double(statement_, column);
}

int SqlStatement::Changes() const {
    // SQLite counts per connection, not per statement, so ask before another statement changes
    // rows on the same connection.
    return sqlite3_changes(db_);
}

qint64 SqlStatement::LastInsertId() const {
    return sqlite3_last_insert_rowid(db_);
}
