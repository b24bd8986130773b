#pragma once

#include "LogTableEvents.h"

class TAdm;

// The data module's bookkeeping of the open log: every post and delete marks
// the log modified and renews the record count and the contest serial number;
// a delete in multi-user mode first tells the LAN server, and afterwards the
// digital-mode window's call colours are forgotten.
class CurrentLogEvents : public LogTableEvents {
public:
    explicit CurrentLogEvents(TAdm& adm);

    void AfterPost(const QsoRecord& qso, qint64 recordCount) override;
    // A failure to send the LAN message throws and so cancels the delete.
    void BeforeDelete(const QsoRecord& qso) override;
    void AfterDelete(qint64 recordCount) override;

    // The LAN "delete" message of the row as the one line that is sent.
    static QString LanDeleteLine(const QsoRecord& qso, const QString& logName);

private:
    void RenewContestSerialNumber();

    TAdm& adm_;
};
