/*
 * Redirects the data and settings folders to temporary ones, then creates the data module,
 * installs it as the global one and opens its databases. The variables are set first, so the
 * module starts with the new folders. AddLog lists a log, creates its table and fills it;
 * Checkpoint is a separate call for after the logs are added.
 */
#include "BenchLogModule.h"

#include "LogGenerator.h"
#include "data/TAdm.h"
#include "data/sql/SqlExecutor.h"

#include <QDir>
#include <QSqlDatabase>

BenchLogModule::BenchLogModule() {
    qputenv("VORNIK_HOME", QDir(home_.path()).absolutePath().toUtf8());
    qputenv("XDG_CONFIG_HOME", QDir(config_.path()).absolutePath().toUtf8());
    adm_ = std::make_unique<TAdm>(QStringList{QStringLiteral("vornik")});
    SetAdm(adm_.get());
    if (!adm_->OpenDatabases(QStringLiteral("admin"), QString()))
        qFatal("%s", qPrintable(adm_->LastDatabaseError));
}

BenchLogModule::~BenchLogModule() {
    // Clears the global pointer only while it still names this module, so one installed later
    // stays.
    if (::Adm() == adm_.get())
        SetAdm(nullptr);
}

void BenchLogModule::AddLog(const QString& table, const QString& logName, int count, unsigned seed) {
    adm_->LogWorkQuery().Exec(QStringLiteral("INSERT INTO Aconfig (LogName, LogFileName, CallSign, LogSet) "
                                             "VALUES (:n, :t, 'UA3AAA', 'Main')"),
                              {{QStringLiteral("n"), logName}, {QStringLiteral("t"), table}});
    adm_->CreateLogTable(table, QStringLiteral("Main"));
    QSqlDatabase db = adm_->LogConnection();
    LogGenerator::Fill(db, table, count, seed);
}

void BenchLogModule::Checkpoint() {
    adm_->LogWorkQuery().TryExec(QStringLiteral("PRAGMA wal_checkpoint(TRUNCATE)"));
}
