#include "data/schema/DatabaseRecovery.h"

#include "data/DataLogging.h"
#include "data/sql/DatabaseError.h"
#include "data/sql/SqlIdentifier.h"
#include "data/sql/SqliteConnection.h"

#include <QList>
#include <limits>
#include <memory>
#include <optional>
#include <sqlite3.h>

namespace {

using Statement = std::unique_ptr<sqlite3_stmt, int (*)(sqlite3_stmt*)>;

QString ErrorText(sqlite3* db, const QString& path) {
    return QStringLiteral("\"%1\": %2").arg(path, QString::fromUtf8(sqlite3_errmsg(db)));
}

Statement Prepare(sqlite3* db, const QString& sql, const QString& path) {
    sqlite3_stmt* raw = nullptr;
    if (sqlite3_prepare_v2(db, sql.toUtf8().constData(), -1, &raw, nullptr) != SQLITE_OK) {
        sqlite3_finalize(raw);
        throw DatabaseError(ErrorText(db, path));
    }
    return Statement(raw, sqlite3_finalize);
}

void Exec(sqlite3* db, const QString& sql, const QString& path) {
    if (sqlite3_exec(db, sql.toUtf8().constData(), nullptr, nullptr, nullptr) != SQLITE_OK)
        throw DatabaseError(ErrorText(db, path));
}

QString ColumnText(sqlite3_stmt* statement, int column) {
    return QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(statement, column)));
}

struct SchemaEntry {
    QString Type;
    QString Name;
    QString Sql;
};

// The schema table lives on page 1 and the pages it names; without it nothing can be saved.
QList<SchemaEntry> ReadSchema(sqlite3* db, const QString& path) {
    const Statement statement = Prepare(
        db, QStringLiteral("SELECT type, name, sql FROM sqlite_schema WHERE sql IS NOT NULL ORDER BY rowid"),
        path);
    QList<SchemaEntry> entries;
    int rc;
    while ((rc = sqlite3_step(statement.get())) == SQLITE_ROW)
        entries.append(
            {ColumnText(statement.get(), 0), ColumnText(statement.get(), 1), ColumnText(statement.get(), 2)});
    // A list cut short would silently drop whole tables from the new file, so even damage is an
    // error here.
    if (rc != SQLITE_DONE)
        throw DatabaseError(QStringLiteral("The list of tables of \"%1\" cannot be read: %2")
                                .arg(path, QString::fromUtf8(sqlite3_errmsg(db))));
    return entries;
}

QStringList ColumnNames(sqlite3* db, const QString& table, const QString& path) {
    const Statement statement = Prepare(db, QStringLiteral("SELECT name FROM pragma_table_info(?1)"), path);
    const QByteArray name = table.toUtf8();
    sqlite3_bind_text(statement.get(), 1, name.constData(), int(name.size()), SQLITE_TRANSIENT);
    QStringList columns;
    while (sqlite3_step(statement.get()) == SQLITE_ROW)
        columns.append(ColumnText(statement.get(), 0));
    return columns;
}

// SQLite reserves these names and refuses a CREATE for them; it makes sqlite_sequence itself along
// with the first AUTOINCREMENT table.
bool IsInternal(const QString& name) {
    return name.startsWith(QStringLiteral("sqlite_"), Qt::CaseInsensitive);
}

// Copies the rows of one table in rowid order. A read that fails on a damaged
// page resumes at the first rowid past that page, found by seeking: rows the
// tree still leads to are kept, the damaged page's own are lost.
class TableCopy {
public:
    TableCopy(sqlite3* source, sqlite3* target, const QString& table, const QString& sourcePath,
              const QString& targetPath)
        : source_(source), target_(target), sourcePath_(sourcePath), targetPath_(targetPath),
          read_(nullptr, sqlite3_finalize), write_(nullptr, sqlite3_finalize) {
        const QStringList columns = ColumnNames(source, table, sourcePath);
        QStringList quoted;
        QStringList places;
        for (const QString& column : columns) {
            quoted.append(SqlIdentifier::Quote(column));
            // Parameter 1 is the rowid, so the columns start at 2: the first finds an empty list
            // and gets ?2, the next ?3.
            places.append(QStringLiteral("?%1").arg(places.size() + 2));
        }
        columnCount_ = int(columns.size());
        const QString list = quoted.join(QLatin1Char(','));
        const QString name = SqlIdentifier::Quote(table);
        // The rowid condition lets SQLite seek straight to the start in the table's tree, so a
        // resumed read need not pass the damaged page again.
        read_ = Prepare(
            source,
            QStringLiteral("SELECT rowid,%1 FROM main.%2 WHERE rowid >= ?1 ORDER BY rowid").arg(list, name),
            sourcePath);
        write_ = Prepare(target,
                         QStringLiteral("INSERT INTO main.%1(rowid,%2) VALUES(?1,%3)")
                             .arg(name, list, places.join(QLatin1Char(','))),
                         targetPath);
    }

    void Run() {
        // Rowids may be negative, so the copy starts at the lowest possible value. Each resume
        // point lies above the one before, so the loop ends.
        std::optional<qint64> from = std::numeric_limits<qint64>::min();
        while (from)
            from = CopyFrom(*from);
    }

    qint64 Saved() const { return saved_; }
    bool Damaged() const { return damaged_; }

private:
    // Copies from `start` on; returns where to go on after a damaged page, or nothing at the end.
    std::optional<qint64> CopyFrom(qint64 start) {
        // A statement must be reset before it takes a new binding; this also clears the error of
        // the read that failed.
        sqlite3_reset(read_.get());
        sqlite3_bind_int64(read_.get(), 1, start);
        qint64 next = start;
        int rc;
        while ((rc = sqlite3_step(read_.get())) == SQLITE_ROW) {
            const qint64 rowid = sqlite3_column_int64(read_.get(), 0);
            // Everything below next has been passed already, and inserting such a row again would
            // break the uniqueness of the rowid.
            if (rowid < next)
                continue; // a damaged tree may lead back
            Write();
            // No rowid can follow this one, and adding 1 to it would overflow.
            if (rowid == std::numeric_limits<qint64>::max())
                return std::nullopt;
            next = rowid + 1;
        }
        if (rc == SQLITE_DONE)
            return std::nullopt;
        // Errors such as a locked file or lack of memory say nothing about the pages; skipping
        // ahead on them would lose good rows.
        if (!DatabaseRecovery::IsDamage(source_))
            throw DatabaseError(ErrorText(source_, sourcePath_));
        damaged_ = true;
        return NextReadable(next);
    }

    // The least rowid above `failing` from which a read starts without an
    // error: widening steps until one reads, then halving back.
    std::optional<qint64> NextReadable(qint64 failing) {
        // With reads failing at 100 and working from 110 on, the steps 1, 2 and 4 fail at 101, 103
        // and 107, and step 8 reads at 115. Halving then tries 111 (reads), 109 (fails) and 110
        // (reads), and returns 110.
        qint64 step = 1;
        qint64 readable = 0;
        for (;;) {
            // Written as a subtraction so that the test cannot overflow itself; past the top of
            // the range there is nothing left to save.
            if (failing > std::numeric_limits<qint64>::max() - step)
                return std::nullopt;
            if (Readable(failing + step)) {
                readable = failing + step;
                break;
            }
            failing += step;
            step = step > std::numeric_limits<qint64>::max() / 2 ? step : step * 2;
        }
        // A read from failing has failed and one from readable has worked; each turn keeps this
        // and narrows the gap until they are neighbours.
        while (readable - failing > 1) {
            const qint64 middle = failing + (readable - failing) / 2;
            if (Readable(middle))
                readable = middle;
            else
                failing = middle;
        }
        return readable;
    }

    bool Readable(qint64 start) {
        sqlite3_reset(read_.get());
        sqlite3_bind_int64(read_.get(), 1, start);
        const int rc = sqlite3_step(read_.get());
        // The end of the table counts as readable: the search stops there, and the next CopyFrom
        // finds no rows and finishes.
        return rc == SQLITE_ROW || rc == SQLITE_DONE;
    }

    void Write() {
        sqlite3_reset(write_.get());
        // Runs up to and including columnCount_, because result column 0 is the rowid; result
        // column n goes to parameter n + 1. The values are bound as stored, without conversion.
        for (int column = 0; column <= columnCount_; ++column)
            sqlite3_bind_value(write_.get(), column + 1, sqlite3_column_value(read_.get(), column));
        const int rc = sqlite3_step(write_.get());
        // Only a row that was really inserted is counted; one refused by a constraint is left out
        // and marks the table as damaged.
        if (rc == SQLITE_DONE) {
            ++saved_;
            return;
        }
        // A row that breaks a rule of the table is damage too; anything else is the new file's.
        if ((sqlite3_extended_errcode(target_) & 0xff) != SQLITE_CONSTRAINT)
            throw DatabaseError(ErrorText(target_, targetPath_));
        damaged_ = true;
    }

    sqlite3* source_;
    sqlite3* target_;
    QString sourcePath_;
    QString targetPath_;
    Statement read_;
    Statement write_;
    int columnCount_ = 0;
    qint64 saved_ = 0;
    bool damaged_ = false;
};

int IntPragma(sqlite3* db, const char* pragma) {
    sqlite3_stmt* raw = nullptr;
    int value = 0;
    if (sqlite3_prepare_v2(db, pragma, -1, &raw, nullptr) == SQLITE_OK && sqlite3_step(raw) == SQLITE_ROW)
        value = sqlite3_column_int(raw, 0);
    sqlite3_finalize(raw);
    return value;
}

// The counters of AUTOINCREMENT tables, so keys of deleted rows are not given out again.
void CopySequences(sqlite3* source, sqlite3* target, const QString& targetPath) {
    sqlite3_stmt* raw = nullptr;
    if (sqlite3_prepare_v2(source, "SELECT name, seq FROM sqlite_sequence", -1, &raw, nullptr) != SQLITE_OK) {
        sqlite3_finalize(raw);
        return; // no AUTOINCREMENT table
    }
    const Statement read(raw, sqlite3_finalize);
    // Inserting the rows has already set the new counter to the highest saved key. If that is 40
    // and the old counter was 55, max keeps 55; a lower old value cannot pull it back.
    const Statement write = Prepare(
        target, QStringLiteral("UPDATE sqlite_sequence SET seq = max(seq, ?2) WHERE name = ?1"), targetPath);
    while (sqlite3_step(read.get()) == SQLITE_ROW) {
        sqlite3_reset(write.get());
        sqlite3_bind_value(write.get(), 1, sqlite3_column_value(read.get(), 0));
        sqlite3_bind_value(write.get(), 2, sqlite3_column_value(read.get(), 1));
        if (sqlite3_step(write.get()) != SQLITE_DONE)
            throw DatabaseError(ErrorText(target, targetPath));
    }
}

} // namespace

bool DatabaseRecovery::IsDamage(sqlite3* db) {
    // The low byte of an extended code is the primary code, so each kind of I/O error, for
    // instance, is caught by the one comparison.
    const int code = sqlite3_extended_errcode(db) & 0xff;
    return code == SQLITE_CORRUPT || code == SQLITE_NOTADB || code == SQLITE_IOERR;
}

DatabaseRecovery::Result DatabaseRecovery::Recover(const QString& source, const QString& target) {
    const SqliteConnection from(source, SQLITE_OPEN_READONLY);
    const SqliteConnection to(target, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE);
    sqlite3* in = from.Handle();
    sqlite3* out = to.Handle();
    const QList<SchemaEntry> schema = ReadSchema(in, source);

    // The page size can only be chosen while the new file is still empty, so it is set before the
    // first table.
    Exec(out, QStringLiteral("PRAGMA page_size=%1").arg(IntPragma(in, "PRAGMA page_size")), target);
    Exec(out, QStringLiteral("PRAGMA user_version=%1").arg(IntPragma(in, "PRAGMA user_version")), target);
    Exec(out, QStringLiteral("PRAGMA application_id=%1").arg(IntPragma(in, "PRAGMA application_id")), target);
    // The new file is synced as a whole once it is complete.
    Exec(out, QStringLiteral("PRAGMA synchronous=OFF"), target);
    Exec(out, QStringLiteral("BEGIN"), target);

    Result result;
    for (const SchemaEntry& entry : schema) {
        if (entry.Type != QStringLiteral("table") || IsInternal(entry.Name))
            continue;
        if (entry.Sql.startsWith(QStringLiteral("CREATE VIRTUAL"), Qt::CaseInsensitive)) {
            qCWarning(lcData, "The virtual table %s of %s is not saved", qUtf8Printable(entry.Name),
                      qUtf8Printable(source));
            continue;
        }
        // The table must exist before TableCopy is constructed, since the constructor prepares the
        // INSERT into it.
        Exec(out, entry.Sql, target);
        TableCopy copy(in, out, entry.Name, source, target);
        copy.Run();
        result.RowsSaved += copy.Saved();
        if (copy.Damaged())
            result.DamagedTables.append({entry.Name, copy.Saved()});
    }
    CopySequences(in, out, target);
    // Indexes are built from the saved rows, which also mends a damaged index;
    // triggers come last, so that they do not fire on the copied rows.
    for (const QString& type : {QStringLiteral("index"), QStringLiteral("view"), QStringLiteral("trigger")}) {
        // The whole schema is walked once per type, which puts views before triggers: an INSTEAD
        // OF trigger needs its view to exist.
        for (const SchemaEntry& entry : schema) {
            if (entry.Type == type && !IsInternal(entry.Name))
                Exec(out, entry.Sql, target);
        }
    }
    Exec(out, QStringLiteral("COMMIT"), target);
    return result;
}
