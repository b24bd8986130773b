#pragma once

#include <QByteArrayView>
#include <QDate>
#include <QString>
#include <QVariant>
#include <vector>

class SqlExecutor;
class SqlTrace;
struct sqlite3;
struct sqlite3_stmt;

// One statement prepared once on a connection and run many times with new
// values, for the write paths that move many rows. Placeholders are named
// (":CallSign") and bound by their 1-based position. Each run reports to the
// connection's trace like the executor's statements do.
// Must not outlive the connection it was prepared on.
class SqlStatement {
public:
    // Throws DatabaseError when the connection is closed or the SQL is wrong.
    SqlStatement(const SqlExecutor& executor, const QString& sql);
    // The same on a connection of our own outside Qt's list, with no trace.
    SqlStatement(sqlite3* db, const QString& sql);
    ~SqlStatement();
    SqlStatement(SqlStatement&& other) noexcept;
    SqlStatement& operator=(SqlStatement&& other) noexcept;
    SqlStatement(const SqlStatement&) = delete;
    SqlStatement& operator=(const SqlStatement&) = delete;

    // Texts are bound as given, empty ones as an empty text.
    void BindText(int index, const QString& value);
    // An empty text is stored as null: a field emptied by the operator holds no
    // value, the same as a field never filled.
    void BindTextOrNull(int index, const QString& value);
    // ISO "yyyy-MM-dd"; an invalid date is null.
    void BindDate(int index, const QDate& value);
    void BindInt(int index, qint64 value);
    void BindDouble(int index, double value);
    void BindNull(int index);
    // A value of a condition, bound by its type: null, date, integer, real or text.
    void Bind(int index, const QVariant& value);

    // Runs a statement that returns no rows; throws DatabaseError on failure.
    // The statement is then ready for new values.
    void Execute();
    // Steps a query: true while a row is there; throws DatabaseError on failure.
    bool Next();
    // Ends a query early (or after the last row) so it can run again.
    void Reset();

    bool IsNull(int column) const;
    QString Text(int column) const;
    // The text as the engine holds it, without a copy; valid until the next
    // step. Empty for null.
    QByteArrayView Utf8(int column) const;
    // The date part of an ISO date or date-time text; invalid for null or other text.
    QDate Date(int column) const;
    qint64 Int(int column) const;
    double Double(int column) const;

    // Rows changed by the last Execute, and the key of the last row inserted.
    int Changes() const;
    qint64 LastInsertId() const;

private:
    void Prepare();
    void Traced(int index, QVariant value);
    void BeginRun();
    void EndRun();

    sqlite3* db_ = nullptr;
    sqlite3_stmt* statement_ = nullptr;
    SqlTrace* trace_ = nullptr;
    QString sql_;
    bool running_ = false;
    bool tracing_ = false;               // the trace writes values: asked once per run
    std::vector<QVariant> tracedValues_; // filled only while the trace writes
};
