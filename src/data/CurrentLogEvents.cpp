#include "data/CurrentLogEvents.h"

#include "core/CommaText.h"
#include "core/QsoRecord.h"
#include "data/DataLogging.h"
#include "data/TAdm.h"
#include "data/log/ContestSerialNumber.h"
#include "data/log/LanClientLink.h"
#include "data/log/LanMessages.h"
#include "platform/CurrentExceptionText.h"

#include <QSqlField>
#include <QSqlRecord>

CurrentLogEvents::CurrentLogEvents(TAdm& adm) : adm_(adm) {}

void CurrentLogEvents::RenewContestSerialNumber() {
    if (!adm_.ContestWindow)
        return;
    try {
        adm_.ContestWindow->UpdateSerialNumber();
    } catch (...) {
        // A serial number that could not be renewed must not undo the saved QSO.
        qCWarning(lcData, "Renewing the contest serial number failed: %s",
                  qUtf8Printable(CurrentExceptionText()));
    }
}

void CurrentLogEvents::AfterPost(const QsoRecord& qso, const std::optional<QsoRecord>& before) {
    adm_.LogModified = true;
    if (!before)
        ++adm_.LogRecordCount;
    RenewContestSerialNumber();
    adm_.AnnounceLogRowChanged(adm_.CurrentLog.LogFileName.trimmed(), before, qso);
}

void CurrentLogEvents::AfterBulkUpdate() {
    adm_.LogModified = true;
    RenewContestSerialNumber();
    adm_.AnnounceLogRowsChanged(adm_.CurrentLog.LogFileName.trimmed());
}

QString CurrentLogEvents::LanDeleteLine(const QsoRecord& qso, const QString& logName) {
    QStringList lines;
    BuildLanDeleteMessage(LanRowOf(qso), lines, logName);
    return CommaText(lines);
}

void CurrentLogEvents::BeforeDelete(const QsoRecord& qso) {
    adm_.LogModified = true;
    if (adm_.LanClient && adm_.LanClient->IsLanConnected())
        adm_.LanClient->SendLines({LanDeleteLine(qso, adm_.CurrentLog.LogName)});
}

void CurrentLogEvents::AfterDelete(const QsoRecord& qso) {
    if (adm_.LogRecordCount > 0)
        --adm_.LogRecordCount;
    RenewContestSerialNumber();
    // Only the digital-mode window writes these colours; stale ones must go
    // whether or not it is open now.
    adm_.CallStatusCache.clear();
    adm_.AnnounceLogRowChanged(adm_.CurrentLog.LogFileName.trimmed(), qso, std::nullopt);
}
