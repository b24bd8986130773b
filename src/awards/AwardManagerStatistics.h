#pragma once

#include "data/awards/AwardCrossTab.h"

#include <QString>
#include <QStringList>

#include <optional>

struct sqlite3;

// The award manager's choices for one refresh.
struct AwardManagerChoice {
    std::optional<qint64> AwardId; // none: free-column mode, rows by the active columns alone
    int Logs = 2;                  // 0 every log, 1 the current log, 2 the current log set
    QString CurrentTable;
    bool AllItems = true;
    bool Detail = false;
    ConfirmationKinds Kinds;
    int ShowValidDx = 0; // DXCC awards: 0 every contact, 1 deleted countries, 2 current countries
    QStringList Modes;
    QStringList Continents;
    QStringList ExtraColumns;
    QStringList BandColumns;
};

// One refresh of the award manager: the cross-tab of the award's items over
// the chosen logs, or the message that refuses the refresh.
struct AwardManagerResult {
    std::optional<AwardCrossTab> Table;
    QString Message;
};

// The award application of the refreshed choice: its rows, or the message
// that refuses it; neither in free-column mode.
struct AwardApplicationResult {
    std::optional<QList<AwardApplicationRow>> Rows;
    QString Message;
};

namespace AwardManagerStatistics {

// db reaches the award file as "awards". Throws DatabaseError.
AwardManagerResult Refresh(sqlite3* db, const AwardManagerChoice& choice);
// The same logs, filters and items; only contacts credited automatically or
// confirmed by an accepted kind. Throws DatabaseError.
AwardApplicationResult Application(sqlite3* db, const AwardManagerChoice& choice);

} // namespace AwardManagerStatistics
