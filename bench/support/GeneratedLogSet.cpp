/*
 * Opens a data folder that is kept between runs and, when its log list is empty, creates and fills
 * the four logs of one set. The environment must point at the folder before it is seeded and the
 * databases are opened. After construction, ready tells whether the databases opened, and log
 * describes the first table.
 */
#include "GeneratedLogSet.h"

#include "LogGenerator.h"
#include "data/log/LogList.h"
#include "data/sql/SqlExecutor.h"
#include "platform/DataFolder.h"

#include <QDir>
#include <QSqlDatabase>

GeneratedLogSet::GeneratedLogSet(const QString& root, int qsos) {
    QDir().mkpath(root);
    // The root is joined as it stands, so it must end in a slash: "/tmp/x" would give
    // "/tmp/xhome".
    qputenv("VORNIK_HOME", (root + "home").toUtf8());
    qputenv("XDG_CONFIG_HOME", (root + "config").toUtf8());
    DataFolder::EnsureSeeded();
    SetAdm(&adm);
    references.LoadAll();
    ready = adm.OpenDatabases("admin", "");
    const SqlExecutor& logs = adm.LogWorkQuery();
    if (ready && logs.Scalar("SELECT count(*) FROM Aconfig").toInt() == 0) {
        QSqlDatabase db = adm.LogConnection();
        for (int i = 0; i < Tables().size(); ++i) {
            logs.Exec("INSERT INTO Aconfig (LogName, LogFileName, LogSet) VALUES (:n, :t, 'Bench')",
                      {{"n", QStringLiteral("Bench %1").arg(i)}, {"t", Tables()[i]}});
            adm.CreateLogTable(Tables()[i], "Bench");
            // The division drops the remainder: 10 contacts make four logs of 2. Seeds 1 to 4 keep
            // the logs different.
            LogGenerator::Fill(db, Tables()[i], qsos / static_cast<int>(Tables().size()), 1 + i);
        }
    }
    if (ready) {
        if (const std::optional<LogConfig> first = LogList(logs).Find("Bench 0"))
            log = *first;
    }
    // Set even when the lookup found nothing, so log always names a table of the set.
    log.LogFileName = Tables().first();
    log.LogSet = "Bench";
}

GeneratedLogSet::~GeneratedLogSet() {
    adm.CloseDatabases();
    SetAdm(nullptr);
}

int GeneratedLogSet::QsoCount() {
    return qEnvironmentVariableIsSet("VORNIK_BENCH_QSOS") ? qEnvironmentVariableIntValue("VORNIK_BENCH_QSOS")
                                                          : LogGenerator::DefaultCount;
}

const QStringList& GeneratedLogSet::Tables() {
    static const QStringList tables = {"Log_20240101120000", "Log_20240202120000", "Log_20240303120000",
                                       "Log_20240404120000"};
    return tables;
}
