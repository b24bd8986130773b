#pragma once

#include "data/log/LogTableEvents.h"

#include <QString>

class TAdm;

// The data module's bookkeeping of the open log: every post and delete marks
// the log modified and renews the record count and the contest serial number;
// the count is counted when the log opens and followed row by row after that
// (counting a log of a million rows on every save would cost more than the
// save), since every bulk change re-opens the log;
// a delete in multi-user mode first tells the LAN server, and afterwards the
// digital-mode window's call colours are forgotten. Every written row is
// announced (TAdm::LogRowChanged) with the current log's table; a bulk run's
// rows are announced once at its end (TAdm::LogRowsChanged).
class CurrentLogEvents : public LogTableEvents {
public:
    explicit CurrentLogEvents(TAdm& adm);

    void AfterPost(const QsoRecord& qso, const std::optional<QsoRecord>& before) override;
    // A failure to send the LAN message throws and so cancels the delete.
    void BeforeDelete(const QsoRecord& qso) override;
    void AfterDelete(const QsoRecord& qso) override;
    void AfterBulkUpdate() override;

    // The LAN "delete" message of the row as the one line that is sent.
    static QString LanDeleteLine(const QsoRecord& qso, const QString& logName);

private:
    void RenewContestSerialNumber();

    TAdm& adm_;
};
