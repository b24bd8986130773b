#pragma once

#include "core/SharedRecords.h"
#include "data/log/LogConfig.h"
#include "logbook/HomePosition.h"

#include <QDate>
#include <QList>
#include <QObject>
#include <QString>

#include <functional>
#include <optional>

class FormStorage;
class LogGridModel;
class TAdm;

// The current log: its row of the log list, what opening it derives from that
// row (station position, caption, service settings) and its table in the log
// grid. Works without widgets; the main window applies the results.
// The data module is reached through Adm() at each call, so the window can
// exist before it. Opening and clearing the log are announced as signals.
class CurrentLogSession : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

    // TAdm.FindTerritory for a call on a date; false when nothing was found.
    using TerritoryLookup =
        std::function<bool(const QString& call, const QDate& date, TFindTerritory& result)>;

    void SetTerritoryLookup(TerritoryLookup lookup) { lookup_ = std::move(lookup); }

    // Every log, in the order they were added (the log selector's list).
    QList<LogConfig> AllLogs() const;
    // The logs named logName, "0" for every log; the first becomes current.
    // False, and no current log, when none is named so.
    bool Select(const QString& logName);
    void Forget() { current_.reset(); }
    const std::optional<LogConfig>& Current() const { return current_; }
    bool HasTable() const { return current_ && !current_->LogFileName.isEmpty(); }

    // The look-up of the log's own call for today; empty when nothing was found.
    std::optional<TFindTerritory> OwnTerritory(const QDate& today) const;
    HomePosition Home(const std::optional<TFindTerritory>& own) const;

    // The per-log settings the on-line services read from the window's store:
    // user names, passwords (the store keeps those in the secret store), the
    // session keys emptied and the automatic-upload flags.
    void CopyServiceSettings(FormStorage& storage, const QString& window) const;

    // Creates the log's table when missing, then opens it in the grid in date
    // order and announces LogOpened. Throws DatabaseError when the table
    // cannot be opened.
    void OpenTable(LogGridModel& grid);
    // Deletes every contact of the current log and announces LogCleared.
    void ClearContacts();

    // "v." + version, and " " + the country of the own call when it is known.
    static QString Caption(const QString& version, const std::optional<TFindTerritory>& own);
    // Lines of the log selector's drop-down list.
    static int SelectorLines(int logCount);

signals:
    // The log's table is open in the grid.
    void LogOpened(const LogConfig& log);
    // Every contact of the log was deleted.
    void LogCleared(const LogConfig& log);

private:
    // Throws DatabaseError when there is no data module.
    static TAdm& Data();

    TerritoryLookup lookup_;
    std::optional<LogConfig> current_;
};
