#pragma once

#include "data/LogRowAnnouncements.h"
#include "data/log/LogTableEvents.h"

#include <QString>
#include <QStringList>

class ContestSerialNumber;
class LanClientLink;
struct LogConfig;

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
    // The open log's row of the log list and its bookkeeping, kept by the data module.
    struct Books {
        LogConfig& CurrentLog;
        bool& LogModified;
        int& LogRecordCount;
        QStringList& CallStatusCache;
        // Set while they exist.
        ContestSerialNumber*& ContestWindow;
        LanClientLink*& LanClient;
    };

    CurrentLogEvents(Books books, LogRowAnnouncements announce);
    // Over the data module, which keeps the books and announces the rows.
    template <class Module>
        requires requires(Module& module) { module.LogRecordCount; }
    explicit CurrentLogEvents(Module& module)
        : CurrentLogEvents(Books{module.CurrentLog, module.LogModified, module.LogRecordCount,
                                 module.CallStatusCache, module.ContestWindow, module.LanClient},
                           AnnouncementsOf(module)) {}

    void AfterPost(const QsoRecord& qso, const std::optional<QsoRecord>& before) override;
    // A failure to send the LAN message throws and so cancels the delete.
    void BeforeDelete(const QsoRecord& qso) override;
    void AfterDelete(const QsoRecord& qso) override;
    void AfterBulkUpdate() override;

    // The LAN "delete" message of the row as the one line that is sent.
    static QString LanDeleteLine(const QsoRecord& qso, const QString& logName);

private:
    void RenewContestSerialNumber();

    Books books_;
    LogRowAnnouncements announce_;
};
