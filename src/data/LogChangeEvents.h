#pragma once

#include "data/LogRowAnnouncements.h"
#include "data/log/LogTableEvents.h"

#include <QString>

// The events of a log other than the current one: each written row is only
// announced (TAdm::LogRowChanged), so what is kept per log set stays current.
class LogChangeEvents : public LogTableEvents {
public:
    LogChangeEvents(LogRowAnnouncements announce, QString table)
        : announce_(std::move(announce)), table_(std::move(table)) {}
    // Over the data module, which announces the rows.
    template <class Announcer>
        requires requires(Announcer& announcer) { announcer.AnnounceLogRowsChanged(QString()); }
    LogChangeEvents(Announcer& announcer, QString table)
        : LogChangeEvents(AnnouncementsOf(announcer), std::move(table)) {}

    void AfterPost(const QsoRecord& qso, const std::optional<QsoRecord>& before) override;
    void BeforeDelete(const QsoRecord&) override {}
    void AfterDelete(const QsoRecord& qso) override;
    void AfterBulkUpdate() override;

private:
    LogRowAnnouncements announce_;
    QString table_;
};
