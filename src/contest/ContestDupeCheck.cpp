#include "contest/ContestDupeCheck.h"

#include "contest/MasterCallList.h"
#include "core/FrequencyConversion.h"
#include "data/log/ContestCallCursor.h"

#include <cmath>

namespace {

QDateTime RowMoment(const ContestCallRow& row) {
    const int hours = QStringView(row.QSOTime).mid(0, 2).toInt();
    const int minutes = QStringView(row.QSOTime).mid(3, 2).toInt();
    return QDateTime(row.QSODate, QTime(0, 0), Qt::UTC).addSecs(hours * 3600LL + minutes * 60LL);
}

} // namespace

qint64 ContestDupeCheck::MicroDays(const QDateTime& moment) {
    static const QDateTime epoch(QDate(1899, 12, 30), QTime(0, 0), Qt::UTC);
    const double days = double(epoch.msecsTo(moment)) / 86400000.0;
    return qint64(std::nearbyint(days * 1e6));
}

bool ContestDupeCheck::RowCounts(const ContestCallRow& row, const ContestRepeatRules& rules,
                                 const ContestTour& tour, const ContestWorkingSlot& slot) {
    if (!tour.IsNone() && MicroDays(tour.Start) > MicroDays(RowMoment(row)))
        return false;
    const bool sameBand = FrequencyToDigiBand(row.QSOBand) == slot.Band;
    const bool sameMode = row.QSOMode.compare(slot.Mode, Qt::CaseInsensitive) == 0;
    if (rules.Repeat1 && rules.Repeat2)
        return sameBand && sameMode;
    if (rules.Repeat1)
        return sameBand;
    if (rules.Repeat2)
        return sameMode;
    return true;
}

ContestMatches ContestDupeCheck::Find(ContestCallCursor& cursor, const MasterCallList& master,
                                      const QString& call, int visible, const ContestRepeatRules& rules,
                                      const ContestTour& tour, const ContestWorkingSlot& slot) {
    ContestMatches matches;
    ContestCallRow row;
    bool more = cursor.Next(row);
    while (more && qsizetype(matches.Lines.size()) < visible &&
           row.CallSign.startsWith(call, Qt::CaseInsensitive)) {
        ContestMatchLine line{ContestMatchLine::Source::Log, row.CallSign, false};
        // One group: the rows of one call, whatever the letter case.
        do {
            if (!line.Repeat && RowCounts(row, rules, tour, slot))
                line.Repeat = true;
            more = cursor.Next(row);
        } while (more && row.CallSign.compare(line.Call, Qt::CaseInsensitive) == 0);
        if (line.Repeat && line.Call.compare(call, Qt::CaseInsensitive) == 0)
            matches.IsDupe = true;
        matches.Lines.push_back(line);
    }
    if (!matches.Lines.empty() && qsizetype(matches.Lines.size()) < visible)
        matches.Lines.push_back({});
    const qsizetype room = visible - qsizetype(matches.Lines.size());
    if (room > 0) {
        for (const QString& found : master.Matches(call, room))
            matches.Lines.push_back({ContestMatchLine::Source::Master, found, false});
    }
    return matches;
}
