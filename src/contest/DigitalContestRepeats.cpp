#include "contest/DigitalContestRepeats.h"

#include "contest/ContestPluginHost.h"

bool DigitalContestRepeats::PluginLoaded() const {
    return plugins_ && plugins_->IsLoaded();
}

bool DigitalContestRepeats::PluginScores() const {
    return PluginLoaded() && plugins_->ScoreChecksDupes();
}

int DigitalContestRepeats::PluginScore(const ContestCallContext& call) {
    if (!PluginLoaded())
        return 0;
    plugins_->FillAnalysedCall(call);
    return plugins_->PluginGetScore();
}

bool DigitalContestRepeats::CountsAsRepeat(const ContestCallRow& row, const QString& band,
                                           const QString& mode) const {
    return ContestDupeCheck::RowCounts(row, rules_, tour_ ? tour_() : ContestTour(), {band, mode});
}
