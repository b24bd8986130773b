#include "logbook/services/pskreporter/PskReportHistory.h"

bool PskReportHistory::Take(const QString& call) {
    const QString first = call + QStringLiteral("-1");
    const QString second = call + QStringLiteral("-2");
    bool report = true;
    if (!entries_.contains(first))
        entries_ << first;
    else if (!entries_.contains(second))
        entries_ << second;
    else
        report = false;
    if (entries_.size() > Capacity)
        entries_.removeFirst();
    return report;
}
