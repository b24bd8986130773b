#pragma once

#include "contest/ContestDupeCheck.h"
#include "digimode/recognition/CallCheck.h"

#include <functional>

class ContestPluginHost;

// The contest's say on a call the digital window checks: the loaded plug-in,
// and the chosen contest's repeat rules inside the tour in force.
class DigitalContestRepeats : public DigitalContestJudge {
public:
    // plugins may be null (no plug-in host in this program run).
    explicit DigitalContestRepeats(ContestPluginHost* plugins) : plugins_(plugins) {}

    void SetPluginHost(ContestPluginHost* plugins) { plugins_ = plugins; }
    void SetRules(const ContestRepeatRules& rules) { rules_ = rules; }
    // The tour in force at each question; none counts every contact.
    void SetTourSource(std::function<ContestTour()> tour) { tour_ = std::move(tour); }

    bool PluginLoaded() const override;
    bool PluginScores() const override;
    int PluginScore(const ContestCallContext& call) override;
    bool CountsAsRepeat(const ContestCallRow& row, const QString& band, const QString& mode) const override;

private:
    ContestPluginHost* plugins_;
    ContestRepeatRules rules_;
    std::function<ContestTour()> tour_;
};
