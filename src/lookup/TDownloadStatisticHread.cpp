#include "lookup/TDownloadStatisticHread.h"

#include "data/sql/SqlStatement.h"
#include "data/sql/SqliteConnection.h"
#include "lookup/LookupLogging.h"
#include "platform/ThreadEnd.h"

#include <sqlite3.h>

#include <exception>

TDownloadStatisticHread::TDownloadStatisticHread(QString logsPath, QString awardsPath, QObject* parent)
    : QObject(parent), logsPath_(std::move(logsPath)), awardsPath_(std::move(awardsPath)) {
    thread_.setObjectName(QStringLiteral("AwardStatistics"));
    context_ = new QObject; // deleted on its own thread when the thread ends
    context_->moveToThread(&thread_);
    DeleteWhenThreadEnds(thread_, context_);
    thread_.start();
}

TDownloadStatisticHread::~TDownloadStatisticHread() {
    latest_ = -1; // queued requests end at once
    thread_.quit();
    thread_.wait();
    connection_.reset();
}

qint64 TDownloadStatisticHread::Start(const AwardStanding::Request& request) {
    const qint64 generation = ++latest_;
    QMetaObject::invokeMethod(
        context_, [this, generation, request] { Execute(generation, request); }, Qt::QueuedConnection);
    return generation;
}

void TDownloadStatisticHread::Execute(qint64 generation, const AwardStanding::Request& request) {
    if (generation != latest_)
        return; // a newer request waits behind this one
    QStringList lines;
    try {
        if (!connection_) {
            auto connection = std::make_unique<SqliteConnection>(logsPath_, SQLITE_OPEN_READONLY);
            SqlStatement attach(connection->Handle(), QStringLiteral("ATTACH DATABASE ? AS awards"));
            attach.BindText(1, awardsPath_);
            attach.Execute();
            connection_ = std::move(connection);
        }
        lines = AwardStanding(connection_->Handle()).Lines(request);
    } catch (const std::exception& error) {
        qCWarning(lcLookup) << "award statistics cannot read the logs:" << error.what();
    }
    QMetaObject::invokeMethod(
        this,
        [this, generation, lines] {
            if (generation == latest_)
                emit StatisticDone(generation, lines);
        },
        Qt::QueuedConnection);
}
