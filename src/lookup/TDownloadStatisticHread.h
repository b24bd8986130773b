#pragma once

#include "lookup/AwardStanding.h"

#include <QObject>
#include <QThread>

#include <atomic>
#include <memory>

class SqliteConnection;

// The one thread that works out a call's standing per award, on connections
// of its own to the log and award files. Requests queue up; only the latest
// one is computed and reported, so a slow older request never replaces what a
// newer one showed.
class TDownloadStatisticHread : public QObject {
    Q_OBJECT
public:
    TDownloadStatisticHread(QString logsPath, QString awardsPath, QObject* parent = nullptr);
    ~TDownloadStatisticHread() override;

    // Returns the request's number; StatisticDone follows for the latest one.
    qint64 Start(const AwardStanding::Request& request);
    qint64 Latest() const { return latest_; }

signals:
    void StatisticDone(qint64 generation, const QStringList& lines);

private:
    void Execute(qint64 generation, const AwardStanding::Request& request);

    QString logsPath_;
    QString awardsPath_;
    QThread thread_;
    QObject* context_ = nullptr; // lives on thread_
    std::unique_ptr<SqliteConnection> connection_; // used on thread_ only
    std::atomic<qint64> latest_{0};
};
