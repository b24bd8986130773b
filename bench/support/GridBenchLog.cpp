#include "GridBenchLog.h"

#include "LogGenerator.h"
#include "core/QsoRecord.h"
#include "data/TAdm.h"
#include "data/log/LogList.h"
#include "data/log/LogTableWriter.h"
#include "data/sql/SqlExecutor.h"
#include "platform/DataFolder.h"

#include <QSqlDatabase>
#include <stdexcept>

GridBenchLog::GridBenchLog(int qsoCount) {
    qputenv("VORNIK_HOME", home_.path().toUtf8());
    qputenv("XDG_CONFIG_HOME", config_.path().toUtf8());
    qputenv("VORNIK_SECRET_STORE", "file");
    DataFolder::EnsureSeeded();
    adm_ = std::make_unique<TAdm>(QStringList{QStringLiteral("vornik")});
    SetAdm(adm_.get());
    if (!adm_->OpenDatabases(QStringLiteral("admin"), QString()))
        throw std::runtime_error(adm_->LastDatabaseError.toStdString());
    LogConfig config;
    config.LogName = QStringLiteral("Grid bench");
    config.CallSign = QStringLiteral("DL1AAA");
    config.LogSet = QStringLiteral("1");
    const LogConfig log = LogList(adm_->LogWorkQuery()).Add(config);
    table_ = log.LogFileName;
    adm_->CreateLogTable(table_, log.LogSet);
    QSqlDatabase db = adm_->LogConnection();
    LogGenerator::Fill(db, table_, qsoCount);
    // A log at rest lives in its file, not in the write-ahead log.
    adm_->LogWorkQuery().TryExec(QStringLiteral("PRAGMA wal_checkpoint(TRUNCATE)"));
}

GridBenchLog::~GridBenchLog() {
    adm_.reset();
    SetAdm(nullptr);
}

QString GridBenchLog::Connection() const {
    return adm_->LogConnection().connectionName();
}

qint64 GridBenchLog::AppendQso() {
    ++appended_;
    QsoRecord qso;
    qso.CallSign = QStringLiteral("NEW%1").arg(appended_);
    qso.QSODate = QDate(2035, 1, 1).addDays(appended_ / 1440);
    qso.QSOTime = QStringLiteral("%1:%2")
                      .arg(appended_ / 60 % 24, 2, 10, QChar('0'))
                      .arg(appended_ % 60, 2, 10, QChar('0'));
    qso.QSOBand = QStringLiteral("14.025");
    qso.QSOMode = QStringLiteral("CW");
    return LogTableWriter(adm_->LogWorkQuery(), table_).Insert(qso);
}
