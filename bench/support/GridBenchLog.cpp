/*
 * Copies the kept log into a temporary folder, opens it through a data module of its own and adds
 * contacts to it on request. The copy must be in place before the module is created, because
 * copying also redirects the environment. Failures in the constructor are thrown as runtime_error.
 */
#include "GridBenchLog.h"

#include "KeptLogFolder.h"
#include "core/QsoRecord.h"
#include "data/TAdm.h"
#include "data/log/LogTableWriter.h"
#include "platform/DataFolder.h"

#include <QSqlDatabase>
#include <stdexcept>

GridBenchLog::GridBenchLog(int qsoCount) {
    // Generating a large log takes longer than the benchmarks that read it:
    // it is built once, checkpointed, and each run works on a copy of its own.
    const KeptLogFolder kept(QStringLiteral("grid"), qsoCount);
    QString error = kept.Error();
    if (!kept.Ready() || !kept.UseCopyIn(root_.path(), &error))
        throw std::runtime_error(error.toStdString());
    qputenv("VORNIK_SECRET_STORE", "file");
    DataFolder::EnsureSeeded();
    adm_ = std::make_unique<TAdm>(QStringList{QStringLiteral("vornik")});
    SetAdm(adm_.get());
    if (!adm_->OpenDatabases(QStringLiteral("admin"), QString()))
        throw std::runtime_error(adm_->LastDatabaseError.toStdString());
    table_ = KeptLogFolder::Table();
}

GridBenchLog::~GridBenchLog() {
    adm_.reset();
    SetAdm(nullptr);
}

QString GridBenchLog::Connection() const {
    return adm_->LogConnection().connectionName();
}

qint64 GridBenchLog::AppendQso() {
    // Each contact is one minute after the previous one, starting at 2035-01-01 00:01, while
    // generated contacts end with 2024. Number 1441 gives 1441 / 1440 = 1 day, hour 24 % 24 = 0
    // and minute 1: 2035-01-02 00:01.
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
