// Test helper. "write": opens the databases of $VORNIK_HOME and writes QSOs and
// call-book rows in committed batches for ever, printing the number of rows
// committed so far after every commit. "after-exit FILE": queues "touch FILE"
// to run after this process, prints "queued" and ends when stdin closes.
// "compact": fills the call book of $VORNIK_HOME, prints "compacting" and
// compacts DB.mdb for ever.
#include "data/TAdm.h"
#include "data/schema/DatabaseCompactor.h"
#include "data/sql/DatabaseConnections.h"
#include "data/sql/SqlExecutor.h"
#include "data/sql/SqlTransaction.h"
#include "platform/AfterExitLauncher.h"

#include <QCoreApplication>
#include <QSqlQuery>
#include <cstdio>
#include <iostream>

namespace {

// Returns 1 if the databases do not open and 2 if an insert fails; otherwise it loops until the
// process is ended from outside.
int Write() {
    TAdm adm({});
    if (!adm.OpenDatabases(QStringLiteral("admin"), QString())) {
        std::fprintf(stderr, "%s\n", qPrintable(adm.LastDatabaseError));
        return 1;
    }
    const QString table = QStringLiteral("Log_20240101000000");
    adm.LogWorkQuery().Exec(QStringLiteral("INSERT INTO Aconfig (LogName, LogFileName) VALUES ('Crash', :t)"),
                            {{QStringLiteral("t"), table}});
    adm.CreateLogTable(table, QStringLiteral("Set"));
    long long committed = 0;
    for (;;) {
        // Log and call book sit in separate databases, so each round needs two transactions. If
        // the process ends between the two commits below, the log can be 200 rows ahead of the
        // call book.
        SqlTransaction logs(adm.LogWorkQuery());
        SqlTransaction db(adm.WorkConnection());
        QSqlQuery qso(adm.LogConnection());
        qso.prepare(
            QStringLiteral("INSERT INTO \"Log_20240101000000\" (CallSign, QSODate, QSOTime, QSOBand, "
                           "QSOMode, QSOAddInfo) VALUES (:c, '2024-01-01', '12:00', '14.025', 'CW', :n)"));
        QSqlQuery book(adm.Connection());
        book.prepare(QStringLiteral("INSERT INTO Callbook (Call, Name) VALUES (:c, 'Name')"));
        for (int i = 0; i < 200; ++i) {
            // Numbering continues from the committed count, so calls do not repeat within a run:
            // the second round starts at UA200X.
            const QString call = QStringLiteral("UA%1X").arg(committed + i);
            qso.bindValue(QStringLiteral(":c"), call);
            qso.bindValue(QStringLiteral(":n"), QString(200, QChar('n')));
            book.bindValue(QStringLiteral(":c"), call);
            if (!qso.exec() || !book.exec())
                return 2;
        }
        logs.Commit();
        db.Commit();
        committed += 200;
        // Printed only after both commits, so the number never exceeds what either database has
        // committed in this run.
        std::printf("%lld\n", committed);
        // Output to a pipe is block-buffered, so without the flush a reader would get the count
        // late.
        std::fflush(stdout);
    }
}

// The inner block ends the life of adm before the compactor starts working on the same file
// through its path.
int Compact() {
    {
        TAdm adm({});
        if (!adm.OpenDatabases(QStringLiteral("admin"), QString())) {
            std::fprintf(stderr, "%s\n", qPrintable(adm.LastDatabaseError));
            return 1;
        }
        // The recursion yields i from 1 to 20000. Each note is 120 random bytes as 240 hex digits,
        // which makes about 4.8 million characters of notes to copy.
        adm.WorkConnection().Exec(
            QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 20000) "
                           "INSERT INTO Callbook (Call, Note) SELECT 'R' || i, hex(randomblob(120)) FROM n"));
    }
    std::printf("compacting\n");
    std::fflush(stdout);
    const QString path = DatabaseConnections::FilePath(DatabaseConnections::File::Db);
    for (;;)
        DatabaseCompactor::CompactDatabase(path);
}

// "queued" is printed only once Start has succeeded, so a reader that sees it knows the command is
// waiting. The getline then holds the process open until a line or the end of input arrives.
int AfterExit(const QString& file) {
    if (!AfterExitLauncher::Start(QStringLiteral("touch"), {file}))
        return 1;
    std::printf("queued\n");
    std::fflush(stdout);
    std::string line;
    std::getline(std::cin, line);
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    // Qt needs the application object before it can load its SQL driver plugins.
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() >= 2 && args[1] == QStringLiteral("write"))
        return Write();
    if (args.size() >= 3 && args[1] == QStringLiteral("after-exit"))
        return AfterExit(args[2]);
    if (args.size() >= 2 && args[1] == QStringLiteral("compact"))
        return Compact();
    // Reached for an unknown word, or for "after-exit" without a file name.
    return 64;
}
