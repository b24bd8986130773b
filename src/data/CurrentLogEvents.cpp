/*
 * Keeps the open log's books in step with its writes and passes the written rows on to the
 * announcer. The books are references into their owner, which must outlive this object; through
 * them, a contest window or LAN client that comes or goes later is noticed. LAN messages carry
 * LogName, while announcements carry the trimmed LogFileName.
 */
#include "data/CurrentLogEvents.h"

#include "core/CommaText.h"
#include "core/QsoRecord.h"
#include "data/DataLogging.h"
#include "data/log/ContestSerialNumber.h"
#include "data/log/LanClientLink.h"
#include "data/log/LanMessages.h"
#include "data/log/LogConfig.h"
#include "platform/CurrentExceptionText.h"

#include <QSqlField>
#include <QSqlRecord>

#include <utility>

CurrentLogEvents::CurrentLogEvents(Books books, LogRowAnnouncements announce)
    : books_(books), announce_(std::move(announce)) {}

void CurrentLogEvents::RenewContestSerialNumber() {
    if (!books_.ContestWindow)
        return;
    try {
        books_.ContestWindow->UpdateSerialNumber();
    } catch (...) {
        // A serial number that could not be renewed must not undo the saved QSO.
        qCWarning(lcData, "Renewing the contest serial number failed: %s",
                  qUtf8Printable(CurrentExceptionText()));
    }
}

void CurrentLogEvents::AfterPost(const QsoRecord& qso, const std::optional<QsoRecord>& before) {
    books_.LogModified = true;
    // No earlier row means an insert; an update leaves the count alone.
    if (!before)
        ++books_.LogRecordCount;
    RenewContestSerialNumber();
    announce_.RowChanged(books_.CurrentLog.LogFileName.trimmed(), before, qso);
}

void CurrentLogEvents::AfterBulkUpdate() {
    books_.LogModified = true;
    RenewContestSerialNumber();
    announce_.RowsChanged(books_.CurrentLog.LogFileName.trimmed());
}

// Collects the message as separate lines first and then joins them with CommaText, so that it
// travels as one line.
QString CurrentLogEvents::LanDeleteLine(const QsoRecord& qso, const QString& logName) {
    QStringList lines;
    BuildLanDeleteMessage(LanRowOf(qso), lines, logName);
    return CommaText(lines);
}

// Runs while the row still exists, so an exception from the send can stop the delete; the count is
// left to AfterDelete.
void CurrentLogEvents::BeforeDelete(const QsoRecord& qso) {
    books_.LogModified = true;
    if (books_.LanClient && books_.LanClient->IsLanConnected())
        books_.LanClient->SendLines({LanDeleteLine(qso, books_.CurrentLog.LogName)});
}

void CurrentLogEvents::AfterDelete(const QsoRecord& qso) {
    // Keeps the count from going below zero.
    if (books_.LogRecordCount > 0)
        --books_.LogRecordCount;
    RenewContestSerialNumber();
    // Only the digital-mode window writes these colours; stale ones must go
    // whether or not it is open now.
    books_.CallStatusCache.clear();
    announce_.RowChanged(books_.CurrentLog.LogFileName.trimmed(), qso, std::nullopt);
}
