// The database files are ordinary SQLite files: a connection that knows
// nothing of the program (the C library alone, the sqlite3 shell) can check,
// query, sort, write and dump every table, of a fresh file and of one an
// earlier build made and this one upgraded.
#include "DatabaseFixture.h"
#include "TestEnvironment.h"
#include "data/TAdm.h"
#include "data/log/LogSortOrder.h"
#include "data/log/LogTableQuery.h"
#include "data/schema/DatabaseSchema.h"
#include "data/sql/DatabaseConnections.h"
#include "data/sql/SqlExecutor.h"

#include <QFile>
#include <QProcess>
#include <QSqlRecord>
#include <QStandardPaths>
#include <gtest/gtest.h>
#include <memory>
#include <sqlite3.h>

namespace {

using File = DatabaseConnections::File;
const QString kLog = QStringLiteral("Log_20190101000000");
constexpr File kFiles[] = {File::Db, File::Logs, File::Awards};

// A connection with nothing of ours registered, as any other program has.
class PlainSqlite {
public:
    explicit PlainSqlite(const QString& path) {
        sqlite3* raw = nullptr;
        sqlite3_open_v2(QFile::encodeName(path).constData(), &raw, SQLITE_OPEN_READWRITE, nullptr);
        db_.reset(raw);
    }
    // The statement's error, or empty when it ran.
    QString Run(const QString& sql) const {
        char* error = nullptr;
        if (sqlite3_exec(db_.get(), sql.toUtf8().constData(), nullptr, nullptr, &error) == SQLITE_OK)
            return {};
        const QString text = sql + QStringLiteral(": ") + QString::fromUtf8(error);
        sqlite3_free(error);
        return text;
    }
    QStringList Column(const QString& sql) const {
        sqlite3_stmt* raw = nullptr;
        QStringList values;
        if (sqlite3_prepare_v2(db_.get(), sql.toUtf8().constData(), -1, &raw, nullptr) != SQLITE_OK)
            return {QStringLiteral("error: ") + QString::fromUtf8(sqlite3_errmsg(db_.get()))};
        std::unique_ptr<sqlite3_stmt, int (*)(sqlite3_stmt*)> statement(raw, sqlite3_finalize);
        while (sqlite3_step(raw) == SQLITE_ROW)
            values << QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(raw, 0)));
        return values;
    }

private:
    struct Closer {
        void operator()(sqlite3* db) const { sqlite3_close_v2(db); }
    };
    std::unique_ptr<sqlite3, Closer> db_;
};

QString Quote(const QString& name) {
    return '"' + QString(name).replace('"', "\"\"") + '"';
}

// What a plain connection fails to do with the file: check it, then on every
// table look up and sort by each text column (CallSign among them) and insert a row.
QStringList FailuresOfPlainSqlite(const QString& path) {
    const PlainSqlite plain(path);
    QStringList failures;
    const QStringList check = plain.Column("PRAGMA integrity_check");
    if (check != QStringList{"ok"})
        failures << "integrity_check: " + check.join(' ');
    const QStringList tables =
        plain.Column("SELECT name FROM sqlite_master WHERE type = 'table' AND name NOT LIKE 'sqlite%'");
    for (const QString& table : tables) {
        const QStringList texts = plain.Column(
            QStringLiteral(
                "SELECT name FROM pragma_table_info('%1') WHERE type LIKE 'VARCHAR%' OR type = 'TEXT'")
                .arg(table));
        for (const QString& column : texts) {
            failures << plain.Run(QStringLiteral("SELECT count(*) FROM %1 WHERE %2 = 'ua3abc'")
                                      .arg(Quote(table), Quote(column)));
            failures << plain.Run(
                QStringLiteral("SELECT %2 FROM %1 ORDER BY %2 DESC").arg(Quote(table), Quote(column)));
        }
        failures << plain.Run(QStringLiteral("INSERT INTO %1 DEFAULT VALUES").arg(Quote(table)));
    }
    failures.removeAll(QString());
    return failures;
}

// What goes wrong when the sqlite3 shell dumps the file as SQL and loads the
// dump into a new file, the way a damaged log is saved; empty when nothing does.
std::string DumpAndReloadWithShell(const QString& path, const QString& target) {
    const QString shell = QStandardPaths::findExecutable("sqlite3");
    if (shell.isEmpty())
        return "the sqlite3 shell is not installed (scripts/setup.sh installs it)";
    QProcess dump;
    dump.start(shell, {path, ".dump"});
    if (!dump.waitForFinished(60000) || dump.exitCode() != 0)
        return ".dump: " + dump.readAllStandardError().toStdString();
    const QByteArray errors = dump.readAllStandardError();
    QProcess load;
    load.start(shell, {target});
    load.write(dump.readAllStandardOutput());
    load.closeWriteChannel();
    if (!load.waitForFinished(60000))
        return "loading the dump timed out";
    QFile::remove(target);
    return (errors + load.readAllStandardError()).toStdString() +
           (load.exitCode() == 0 ? "" : " exit code " + std::to_string(load.exitCode()));
}

QList<DatabaseSchema::Table> TablesOf(File file) {
    switch (file) {
    case File::Db:
        return DatabaseSchema::DbTables();
    case File::Logs:
        return DatabaseSchema::LogsTables() << DatabaseSchema::LogTable(kLog);
    case File::Awards:
        return DatabaseSchema::AwardsTables();
    }
    return {};
}

// Every table of the three files as an earlier build made it, with rows of a
// user: names in Cyrillic of both cases, a QSO deleted at the end of the log.
void WriteEarlierBuildFiles() {
    for (const File file : kFiles) {
        fixture::ScratchFile scratch(DatabaseConnections::FilePath(file));
        for (const DatabaseSchema::Table& table : TablesOf(file))
            scratch.CreateAsEarlierBuild(table);
        const SqlExecutor& sql = scratch.Sql();
        switch (file) {
        case File::Logs:
            sql.Exec("INSERT INTO Aconfig (LogName, LogFileName, CallSign) VALUES (:n, :t, 'UA3ABC')",
                     {{"n", QString::fromUtf8("Полевой день")}, {"t", kLog}});
            for (const char* name : {"вера", "Борис", "анна", "Галина", "борис"})
                sql.Exec("INSERT INTO \"Log_20190101000000\" (CallSign, Call, QSODate, QSOTime, OMName) "
                         "VALUES ('UA3ABC', 'UA3ABC', '2019-05-01', '10:15', :n)",
                         {{"n", QString::fromUtf8(name)}});
            sql.Exec(
                "INSERT INTO \"Log_20190101000000\" (CallSign, QSODate) VALUES ('DL9ZZZ', '2019-06-01')");
            sql.Exec("DELETE FROM \"Log_20190101000000\" WHERE CallSign = 'DL9ZZZ'");
            break;
        case File::Db:
            sql.Exec("INSERT INTO Callbook (Call, Name, QTH) VALUES ('R1XYZ', :n, :q)",
                     {{"n", QString::fromUtf8("Пётр")}, {"q", QString::fromUtf8("Ёлкино")}});
            break;
        case File::Awards:
            sql.Exec("INSERT INTO Statistic (Description) VALUES ('DXCC')");
            sql.Exec("INSERT INTO Avtozachet (Awards, Callsign, QSOMode) VALUES (1, 'K1ABC', 'CW')");
            break;
        }
    }
}

// The tables the user's rows above went into.
const QStringList kFilledTables = {"Aconfig", kLog, "Callbook", "Statistic", "Avtozachet"};

// Every row of those tables the file has, in key order, as text.
QStringList Rows(const SqlExecutor& file) {
    QStringList rows;
    for (const QString& table : SchemaInspector::TableNames(file)) {
        if (!kFilledTables.contains(table))
            continue;
        QSqlQuery query = file.Query(QStringLiteral("SELECT * FROM %1 ORDER BY rowid").arg(Quote(table)));
        while (query.next()) {
            QStringList values{table};
            for (int i = 0; i < query.record().count(); ++i)
                values << query.value(i).toString();
            rows << values.join('|');
        }
    }
    return rows;
}

QStringList SchemaMentionsOfOwnCollation(const SqlExecutor& file) {
    QSqlQuery query = file.Query("SELECT name FROM sqlite_master WHERE sql LIKE '%NOCASEU%'");
    QStringList names;
    while (query.next())
        names << query.value(0).toString();
    return names;
}

} // namespace

TEST(SqliteTools, FreshFilesOpenInEveryTool) {
    TestEnvironment home;
    {
        TAdm adm({"vornik"});
        ASSERT_TRUE(adm.OpenDatabases("admin", "")) << adm.LastDatabaseError.toStdString();
        adm.LogWorkQuery().Exec("INSERT INTO Aconfig (LogName, LogFileName) VALUES ('Home', :t)",
                                {{"t", kLog}});
        adm.CreateLogTable(kLog, "Home");
        for (const SqlExecutor* file : {&adm.WorkConnection(), &adm.LogWorkQuery(), &adm.AwardsWorkQuery()})
            EXPECT_EQ(SchemaMentionsOfOwnCollation(*file), QStringList());
    }
    for (const File file : kFiles) {
        const QString path = DatabaseConnections::FilePath(file);
        EXPECT_EQ(DumpAndReloadWithShell(path, home.Home() + "reloaded.db"), "") << path.toStdString();
        EXPECT_EQ(FailuresOfPlainSqlite(path).join('\n').toStdString(), "") << path.toStdString();
    }
}

TEST(SqliteTools, FilesOfAnEarlierBuildAreRebuiltForEveryToolKeepingRowsKeysAndIndexes) {
    QStringList freshSchema[3];
    {
        TestEnvironment freshHome;
        TAdm adm({"vornik"});
        ASSERT_TRUE(adm.OpenDatabases("admin", ""));
        adm.LogWorkQuery().Exec("INSERT INTO Aconfig (LogName, LogFileName) VALUES ('Home', :t)",
                                {{"t", kLog}});
        adm.CreateLogTable(kLog, "Home");
        freshSchema[0] = fixture::SchemaSnapshot(adm.WorkConnection());
        freshSchema[1] = fixture::SchemaSnapshot(adm.LogWorkQuery());
        freshSchema[2] = fixture::SchemaSnapshot(adm.AwardsWorkQuery());
    }

    TestEnvironment home;
    WriteEarlierBuildFiles();
    QStringList before[3];
    for (int i = 0; i < 3; ++i) {
        fixture::ScratchFile scratch(DatabaseConnections::FilePath(kFiles[i]));
        before[i] = Rows(scratch.Sql());
        ASSERT_FALSE(before[i].isEmpty());
    }
    {
        TAdm adm({"vornik"});
        ASSERT_TRUE(adm.OpenDatabases("admin", "")) << adm.LastDatabaseError.toStdString();
        const SqlExecutor* files[] = {&adm.WorkConnection(), &adm.LogWorkQuery(), &adm.AwardsWorkQuery()};
        for (int i = 0; i < 3; ++i) {
            EXPECT_EQ(SchemaMentionsOfOwnCollation(*files[i]), QStringList());
            EXPECT_EQ(fixture::SchemaSnapshot(*files[i]), freshSchema[i]);
            EXPECT_EQ(Rows(*files[i]), before[i]);
            EXPECT_EQ(files[i]->Scalar("PRAGMA foreign_keys").toInt(), 1);
        }
        // The key of the QSO deleted before the upgrade is not handed out again.
        adm.LogWorkQuery().Exec("INSERT INTO \"Log_20190101000000\" (CallSign) VALUES ('K1ABC')");
        EXPECT_EQ(adm.LogWorkQuery().Scalar("SELECT max(UnUsedIndex) FROM \"Log_20190101000000\"").toInt(),
                  7);

        // The grid still sorts Cyrillic names ignoring case, the log list finds a log by any case of its
        // name.
        LogTableQuery query(adm.LogConnection().connectionName(), kLog, {"OMName"});
        std::vector<qint64> keys;
        ASSERT_TRUE(query.ReadKeys({"OMName <> ''", {}}, LogSortOrder::ByColumn("OMName", true), keys))
            << query.LastError().toStdString();
        EXPECT_EQ(keys, (std::vector<qint64>{3, 2, 5, 1, 4})); // анна Борис борис вера Галина
        EXPECT_EQ(adm.LogWorkQuery()
                      .Scalar("SELECT LogFileName FROM Aconfig WHERE LogName = :n COLLATE NOCASEU",
                              {{"n", QString::fromUtf8("ПОЛЕВОЙ ДЕНЬ")}})
                      .toString(),
                  kLog);

        // A second start finds nothing left to rebuild.
        const int version = adm.LogWorkQuery().Scalar("PRAGMA schema_version").toInt();
        ASSERT_TRUE(adm.OpenDatabases("admin", ""));
        EXPECT_EQ(adm.LogWorkQuery().Scalar("PRAGMA schema_version").toInt(), version);
    }
    for (const File file : kFiles) {
        const QString path = DatabaseConnections::FilePath(file);
        EXPECT_EQ(DumpAndReloadWithShell(path, home.Home() + "reloaded.db"), "") << path.toStdString();
        EXPECT_EQ(FailuresOfPlainSqlite(path).join('\n').toStdString(), "") << path.toStdString();
    }
}
