#pragma once

#include "contest/BandModeLock.h"
#include "contest/ContestDupeCheck.h"
#include "contest/ContestTimeRules.h"
#include "data/contest/ContestDefinition.h"

#include <QList>

// The rules of a contest row as the contest window's parts read them.
namespace ContestWindowState {

inline ContestTimeRules TimeRules(const ContestDefinition& row) {
    ContestTimeRules rules;
    rules.Open = true;
    rules.TimeR = row.Flag(QStringLiteral("TIME_R"));
    rules.TimeR1 = row.Flag(QStringLiteral("TIME_R1"));
    rules.TimeR2 = row.Flag(QStringLiteral("TIME_R2"));
    rules.Time1 = row.Number(QStringLiteral("TIME_1"));
    rules.TimeR2Tour = row.Text(QStringLiteral("TIME_R2TOUR"));
    return rules;
}

inline ContestRepeatRules RepeatRules(const ContestDefinition& row) {
    return {row.Flag(QStringLiteral("REPEAT_1")), row.Flag(QStringLiteral("REPEAT_2"))};
}

inline BandModeLockRules LockRules(const ContestDefinition& row) {
    return {row.Flag(QStringLiteral("TIME_B")), row.Flag(QStringLiteral("TIME_M")),
            row.Number(QStringLiteral("TIME_1"))};
}

// The contest of this name; the first one when no row has it; a row with Id 0
// when there are none.
inline ContestDefinition NamedOrFirst(const QList<ContestDefinition>& rows, const QString& name) {
    for (const ContestDefinition& row : rows)
        if (row.Name() == name)
            return row;
    return rows.isEmpty() ? ContestDefinition{} : rows.first();
}

} // namespace ContestWindowState
