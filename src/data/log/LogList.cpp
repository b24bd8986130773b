/*
 * Keeps the rows of Aconfig and the service passwords belonging to them, which live in a secret
 * store under a key made from the log's file name and the column name. Reads go through ReadRows,
 * which can fill the passwords in from the store; Add and Update go through WriteRow, which blanks
 * the password columns, and then StorePasswords. ForEachColumn is the one mapping between columns
 * and fields for both directions. Database transactions do not cover the secret store, so the
 * order of row, passwords and commit matters.
 */
#include "data/log/LogList.h"
#include "core/FieldType.h"

#include "core/TextHelpers.h"
#include "core/YesNo.h"
#include "data/DataLogging.h"
#include "data/schema/ColumnWidth.h"
#include "data/schema/DatabaseSchema.h"
#include "data/sql/DatabaseError.h"
#include "data/sql/SqlExecutor.h"
#include "data/sql/SqlTransaction.h"

#include <QSqlQuery>
#include <QSqlRecord>
#include <type_traits>

namespace {


// The columns after the key, each with its field.
template <typename Config, typename Visitor> void ForEachColumn(Config& c, Visitor&& visit) {
    // The names go into SQL and record lookups as they stand, and the field's type picks the
    // conversion. A text field whose name ends in "Password" is kept out of the row and goes to
    // the secret store.
    visit("LogName", c.LogName);
    visit("LogFileName", c.LogFileName);
    visit("CallSign", c.CallSign);
    visit("Name", c.Name);
    visit("QTH", c.QTH);
    visit("Latitude", c.Latitude);
    visit("Longitude", c.Longitude);
    visit("ITUZone", c.ITUZone);
    visit("CQZone", c.CQZone);
    visit("LogSet", c.LogSet);
    visit("Grid", c.Grid);
    visit("QSLInfo", c.QSLInfo);
    visit("HRDUserName", c.HRDUserName);
    visit("HRDPassword", c.HRDPassword);
    visit("EQSLUserName", c.EQSLUserName);
    visit("EQSLPassword", c.EQSLPassword);
    visit("ELotWUserName", c.ELotWUserName);
    visit("ELotWPassword", c.ELotWPassword);
    visit("QRZCOMUserName", c.QRZCOMUserName);
    visit("QRZCOMPassword", c.QRZCOMPassword);
    visit("HamQTHUserName", c.HamQTHUserName);
    visit("HamQTHPassword", c.HamQTHPassword);
    visit("AddHRDlognet", c.AddHRDlognet);
    visit("AddeQSLlog", c.AddeQSLlog);
}

// The password fields with their column names.
template <typename Config, typename Visitor> void ForEachPassword(Config& c, Visitor&& visit) {
    ForEachColumn(c, [&visit](const char* name, auto& field) {
        // Decided at compile time, because the visitors take a QString and would not compile for
        // the number and bool fields.
        if constexpr (IsFieldOfType<decltype(field), QString>) {
            if (QLatin1String(name).endsWith(QLatin1String("Password")))
                visit(QString::fromLatin1(name), field);
        }
    });
}

bool IsPassword(const char* name) {
    return QLatin1String(name).endsWith(QLatin1String("Password"));
}

LogConfig FromRecord(const QSqlRecord& record) {
    LogConfig config;
    config.Index = record.value(QStringLiteral("Index")).toLongLong();
    ForEachColumn(config, [&record](const char* name, auto& field) {
        const QVariant value = record.value(QString::fromLatin1(name));
        using Field = decltype(field);
        // The last branch is meant for the 16-bit zones. A field of a wider type added to the list
        // would be cut to 16 bits there, so it needs a branch of its own.
        if constexpr (IsFieldOfType<Field, QString>)
            field = value.toString();
        else if constexpr (IsFieldOfType<Field, bool>)
            field = YesNo::FromSql(value);
        else if constexpr (IsFieldOfType<Field, double>)
            field = value.toDouble();
        else
            field = static_cast<qint16>(value.toInt());
    });
    return config;
}

const DatabaseSchema::Table& AconfigTable() {
    // Copied once at first use. The schema must contain Aconfig, since the result of Find is
    // dereferenced at once.
    static const DatabaseSchema::Table table =
        *DatabaseSchema::Find(DatabaseSchema::LogsTables(), QStringLiteral("Aconfig"));
    return table;
}

} // namespace

LogList::LogList(const SqlExecutor& logs, SecretStore secrets) : logs_(logs), secrets_(std::move(secrets)) {}

QString LogList::SecretKey(const QString& logFileName, const QString& column) {
    // For example Aconfig\Log_20240305101500\EQSLPassword. Changing this form would cut existing
    // logs off from their stored passwords.
    return QStringLiteral("Aconfig\\") + logFileName.trimmed() + QLatin1Char('\\') + column;
}

QString LogList::LogFileNameAt(const QDateTime& localTime) {
    // Exact to the second only, so two logs added within one second get the same name; Add steps
    // past that.
    return QStringLiteral("Log_") + localTime.toString(QStringLiteral("yyyyMMddHHmmss"));
}

void LogList::BeforePost(LogConfig& config) {
    config.LogName = RemoveIllegalFileNameChars(config.LogName);
}

QList<LogConfig> LogList::ReadRows(const QString& condition, const SqlParams& params,
                                   Passwords passwords) const {
    // The condition is pasted in as it is, so values belong in params. The order by Index makes
    // the first row the one with the lowest Index, which Find relies on.
    QSqlQuery query =
        logs_.Query(QStringLiteral("SELECT * FROM \"Aconfig\" %1 ORDER BY \"Index\"").arg(condition), params);
    QList<LogConfig> rows;
    while (query.next())
        rows << FromRecord(query.record());
    // With Skip the fields show what the columns themselves hold, which is how MoveClearPasswords
    // finds clear text still in the file.
    if (passwords == Passwords::Read) {
        for (LogConfig& config : rows) {
            ForEachPassword(config, [&](const QString& column, QString& field) {
                const QString secret = secrets_.Read(SecretKey(config.LogFileName, column));
                // A file written before passwords moved out may still hold one.
                if (!secret.isEmpty() || field.isEmpty())
                    field = secret;
            });
        }
    }
    return rows;
}

QList<LogConfig> LogList::All(Passwords passwords) const {
    return ReadRows(QString(), {}, passwords);
}

// The name "0" selects every log, as the second test looks at the bound value and not at the row.
// Find with "0" therefore returns the log with the lowest Index.
QList<LogConfig> LogList::Select(const QString& logName) const {
    // Log names are the user's words, in any alphabet.
    return ReadRows(QStringLiteral("WHERE (\"LogName\" = :LogName COLLATE NOCASEU) OR (:Every = '0')"),
                    {{QStringLiteral("LogName"), logName}, {QStringLiteral("Every"), logName}},
                    Passwords::Read);
}

std::optional<LogConfig> LogList::Find(const QString& logName) const {
    const QList<LogConfig> rows = Select(logName);
    if (rows.isEmpty())
        return std::nullopt;
    return rows.first();
}

std::optional<LogConfig> LogList::FindByIndex(qint64 index) const {
    const QList<LogConfig> rows = ReadRows(QStringLiteral("WHERE \"Index\" = :Index"),
                                           {{QStringLiteral("Index"), index}}, Passwords::Read);
    if (rows.isEmpty())
        return std::nullopt;
    return rows.first();
}

bool LogList::NameInUse(const QString& logFileName) const {
    // Existing tables are searched besides the list, because Remove deletes only the list row and
    // a log's table may still be there under its old name.
    const QVariant row = logs_.Scalar(
        QStringLiteral(
            "SELECT 1 FROM \"Aconfig\" WHERE trim(\"LogFileName\") = :name COLLATE NOCASE "
            "UNION ALL SELECT 1 FROM sqlite_master WHERE type = 'table' AND name = :table COLLATE NOCASE"),
        {{QStringLiteral("name"), logFileName}, {QStringLiteral("table"), logFileName}});
    return row.isValid() && !row.isNull();
}

void LogList::WriteRow(const LogConfig& config, bool insert) const {
    QStringList columns;
    SqlParams params;
    // Columns and params are filled in one pass and each parameter is named after its column, so
    // the statements below can be built from the column names alone.
    ForEachColumn(config, [&](const char* name, const auto& field) {
        const QString column = QString::fromLatin1(name);
        columns << column;
        QVariant value;
        using Field = decltype(field);
        if constexpr (IsFieldOfType<Field, QString>) {
            if (IsPassword(name)) {
                value = QStringLiteral(""); // the password itself is in the secret store
            } else {
                const DatabaseSchema::Column* definition = AconfigTable().FindColumn(column);
                ColumnWidth::Check(column, field, definition ? definition->Width : 0);
                value = field;
            }
        } else if constexpr (IsFieldOfType<Field, bool>) {
            value = YesNo::ToSql(field);
        } else {
            value = field;
        }
        params.push_back({column, value});
    });
    // Index is not among the columns: an insert leaves it to the database, and an update uses it
    // only to find the row.
    if (insert) {
        QStringList quoted;
        QStringList marks;
        for (const QString& column : columns) {
            quoted << '"' + column + '"';
            marks << ':' + column;
        }
        logs_.Exec(QStringLiteral("INSERT INTO \"Aconfig\" (%1) VALUES (%2)")
                       .arg(quoted.join(QLatin1Char(',')), marks.join(QLatin1Char(','))),
                   params);
    } else {
        QStringList sets;
        for (const QString& column : columns)
            sets << QStringLiteral("\"%1\" = :%1").arg(column);
        params.push_back({QStringLiteral("Index"), config.Index});
        logs_.Exec(QStringLiteral("UPDATE \"Aconfig\" SET %1 WHERE \"Index\" = :Index")
                       .arg(sets.join(QLatin1Char(','))),
                   params);
    }
}

void LogList::StorePasswords(const LogConfig& config) {
    ForEachPassword(config, [&](const QString& column, const QString& password) {
        const QString key = SecretKey(config.LogFileName, column);
        // An empty password removes the secret, and the outcome of that removal is not looked at.
        // Only a failed write throws, and passwords stored before it stay in the store.
        const bool stored = password.isEmpty() ? (secrets_.Remove(key), true) : secrets_.Write(key, password);
        if (!stored)
            throw DatabaseError(QStringLiteral("The password \"%1\" of the log \"%2\" could not be stored")
                                    .arg(column, config.LogName));
    });
}

void LogList::RemovePasswords(const QString& logFileName) {
    // An empty config serves just to walk the password columns; its values are not used.
    LogConfig none;
    ForEachPassword(none, [&](const QString& column, const QString&) {
        secrets_.Remove(SecretKey(logFileName, column));
    });
}

int LogList::MoveClearPasswords() {
    QList<std::pair<qint64, QString>> moved;
    for (const LogConfig& config : All(Passwords::Skip)) {
        ForEachPassword(config, [&](const QString& column, const QString& clear) {
            if (clear.isEmpty())
                return;
            const QString key = SecretKey(config.LogFileName, column);
            // A secret already in the store wins: the clear text is not written over it, but its
            // column is still blanked. When the write fails the column is skipped, as it then
            // holds the only copy.
            if (secrets_.Read(key).isEmpty() && !secrets_.Write(key, clear)) {
                qCWarning(lcData,
                          "The password %s of the log %s could not be put into the secret store; "
                          "it stays in logs.mdb until the next start",
                          qUtf8Printable(column), qUtf8Printable(config.LogName));
                return;
            }
            moved.append({config.Index, column});
        });
    }
    if (!moved.isEmpty())
        BlankPasswords(moved);
    // Counts password columns, not logs: one log with two clear passwords adds 2.
    return int(moved.size());
}

void LogList::BlankPasswords(const QList<std::pair<qint64, QString>>& columns) const {
    // Zeros over the freed bytes, so the old text does not linger in the file.
    const QVariant secureDelete = logs_.Scalar(QStringLiteral("PRAGMA main.secure_delete"));
    logs_.Exec(QStringLiteral("PRAGMA main.secure_delete = ON"));
    {
        // The inner block ends the transaction before the checkpoint below, which SQLite refuses
        // while this connection has one open.
        SqlTransaction transaction(logs_);
        for (const auto& [index, column] : columns) {
            // The column name can be put into the text because it comes from ForEachPassword's
            // fixed list; the index is bound.
            logs_.Exec(
                QStringLiteral("UPDATE \"Aconfig\" SET \"%1\" = '' WHERE \"Index\" = :Index").arg(column),
                {{QStringLiteral("Index"), index}});
        }
        transaction.Commit();
    }
    logs_.TryExec(QStringLiteral("PRAGMA main.secure_delete = %1").arg(secureDelete.toInt()));
    // The main file itself gets the blanked page now, not at some later checkpoint.
    logs_.TryExec(QStringLiteral("PRAGMA main.wal_checkpoint(TRUNCATE)"));
}

LogConfig LogList::Add(LogConfig config, const QDateTime& localNow) {
    BeforePost(config);
    QDateTime stamp = localNow;
    // If Log_20240305101500 is taken, Log_20240305101501 is tried next, and so on until a name is
    // free.
    while (NameInUse(LogFileNameAt(stamp)))
        stamp = stamp.addSecs(1);
    config.LogFileName = LogFileNameAt(stamp);

    SqlTransaction transaction(logs_);
    WriteRow(config, true);
    // Must directly follow the insert, as another insert on this connection would change the
    // answer.
    config.Index = logs_.Scalar(QStringLiteral("SELECT last_insert_rowid()")).toLongLong();
    try {
        // Stored before the commit, so a password that cannot be stored keeps the new row from
        // being committed.
        StorePasswords(config);
        transaction.Commit();
    } catch (...) {
        // The store does not roll back with the database, so secrets written so far are taken out
        // by hand. The file name is new, so no other log in the list shares these keys.
        RemovePasswords(config.LogFileName);
        throw;
    }
    return config;
}

void LogList::Update(LogConfig& config) {
    BeforePost(config);
    // Read before the row is overwritten, because the old file name is needed afterwards to find
    // the old secrets.
    const std::optional<LogConfig> old = FindByIndex(config.Index);
    if (!old)
        throw DatabaseError(
            QStringLiteral("The log \"%1\" is no longer in the log list").arg(config.LogName));
    SqlTransaction transaction(logs_);
    WriteRow(config, false);
    StorePasswords(config);
    transaction.Commit();
    // Old secrets go only after the commit, when the row no longer refers to them. Both names are
    // trimmed as in SecretKey; otherwise a difference in blanks alone would delete the passwords
    // just stored.
    if (old->LogFileName.trimmed() != config.LogFileName.trimmed())
        RemovePasswords(old->LogFileName);
}

void LogList::Remove(qint64 index) {
    const std::optional<LogConfig> old = FindByIndex(index);
    if (!old)
        return;
    logs_.Exec(QStringLiteral("DELETE FROM \"Aconfig\" WHERE \"Index\" = :Index"),
               {{QStringLiteral("Index"), index}});
    // Comes after the row is deleted, so a delete that throws leaves the log with its passwords.
    // The file name comes from the row read beforehand.
    RemovePasswords(old->LogFileName);
}
