/*
 * Answers the call check's questions from the data module and the current log. Territory and
 * worked status are passed straight on, while logged contacts are read through a cursor, narrowed
 * to the call and sorted here.
 */
#include "digimode/recognition/AdmCallCheckSources.h"

#include "data/TAdm.h"
#include "data/log/DxccWorkedStatusSource.h"
#include "data/log/UserLists.h"

#include <algorithm>

bool AdmCallCheckSources::FindTerritory(const QString& call, const QDate& date, TFindTerritory& territory) const {
    return adm_.FindTerritory(call, date, territory);
}

int AdmCallCheckSources::GetDxccWorkedStatus(const QString& band, const QString& mode, int& worked,
                                             const QString& call) {
    // Cleared first, so the caller gets a defined value even when there is no worked index and -1
    // is returned.
    worked = 0;
    if (!adm_.WorkedStatus)
        return -1;
    return adm_.WorkedStatus->GetDxccWorkedStatus(band, mode, worked, call);
}

std::vector<ContestCallRow> AdmCallCheckSources::LoggedContacts(const QString& call) {
    std::vector<ContestCallRow> rows;
    const QString table = adm_.CurrentLog.LogFileName.trimmed();
    if (table.isEmpty() || call.isEmpty())
        return rows;
    // The range of calls that begin with the call, on the call index; only
    // the call itself is kept.
    ContestCallCursor cursor(adm_.LogWorkQuery(), table, call);
    ContestCallRow row;
    while (cursor.Next(row)) {
        const int order = row.CallSign.compare(call, Qt::CaseInsensitive);
        if (order == 0)
            rows.push_back(row);
    }
    // Later date first, and later time first within one date; the call check relies on this when
    // it takes the front row as the last contact.
    std::stable_sort(rows.begin(), rows.end(), [](const ContestCallRow& a, const ContestCallRow& b) {
        return a.QSODate != b.QSODate ? a.QSODate > b.QSODate : a.QSOTime > b.QSOTime;
    });
    return rows;
}

QString AdmCallCheckSources::FriendNote(const QString& call) const {
    return GetFriendNote(call);
}
