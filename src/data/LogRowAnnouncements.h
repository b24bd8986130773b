#pragma once

#include "core/QsoRecord.h"

#include <QString>

#include <functional>
#include <optional>

// Where the log tables' write events announce the rows they wrote.
struct LogRowAnnouncements {
    // A row of a log table was written: inserted (before empty), updated, or deleted (after empty).
    std::function<void(const QString& table, const std::optional<QsoRecord>& before,
                       const std::optional<QsoRecord>& after)>
        RowChanged;
    // A bulk run rewrote many rows of a log table.
    std::function<void(const QString& table)> RowsChanged;
};

// The announcements going out through a module that announces rows (the data module).
template <class Announcer>
    requires requires(Announcer& announcer) { announcer.AnnounceLogRowsChanged(QString()); }
LogRowAnnouncements AnnouncementsOf(Announcer& announcer) {
    LogRowAnnouncements announce;
    announce.RowChanged = [&announcer](const QString& table, const std::optional<QsoRecord>& before,
                                       const std::optional<QsoRecord>& after) {
        announcer.AnnounceLogRowChanged(table, before, after);
    };
    announce.RowsChanged = [&announcer](const QString& table) { announcer.AnnounceLogRowsChanged(table); };
    return announce;
}
