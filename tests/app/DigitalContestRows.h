#pragma once

#include "data/TAdm.h"
#include "data/contest/ContestTableStore.h"
#include "widgets/FormStorage.h"

// The digital contest of the program tests, the only one: contest mode on, serials from 7
// for all modes, "<AUTONUMBER>" sent, the report used, and saveTemplate what
// goes to the log.
namespace DigitalContestRows {

inline void TurnContestModeOn() {
    FormStorage storage;
    storage.SaveValue(QStringLiteral("MMvari1"), QStringLiteral("ContestMode"), true);
    storage.SaveValue(QStringLiteral("MMvari1"), QStringLiteral("AllModeContestNumber"), 7);
}

inline void AddDigiCup(const TAdm& adm, const QString& saveTemplate) {
    // The only contest: the shipped one goes.
    for (const ContestDefinition& row : ContestTableStore(adm.WorkConnection()).ReadAll())
        ContestTableStore(adm.WorkConnection()).Delete(row.Id);
    ContestDefinition contest = ContestTableStore(adm.WorkConnection()).Insert();
    contest.SetText(QStringLiteral("CONTEST"), QStringLiteral("Digi Cup"));
    contest.SetNumber(QStringLiteral("CHKNUM_TX1"), 1);
    contest.SetText(QStringLiteral("ContestNumberText"), QStringLiteral("<AUTONUMBER>"));
    contest.SetText(QStringLiteral("SaveContestNumberText"), saveTemplate);
    contest.SetFlag(QStringLiteral("UseRST"), true);
    ContestTableStore(adm.WorkConnection()).Save(contest);
}

} // namespace DigitalContestRows
