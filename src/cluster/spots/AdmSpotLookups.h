#pragma once

#include "cluster/spots/SpotLookups.h"
#include "lookup/WorkedIndex.h"

#include <functional>

class LogSetWorkedIndex;
class TAdm;

// The spot store's questions answered by the program: the band plan of the
// data module, the worked status from the log set's worked index and the
// worked mark of the call from the open log.
class AdmSpotLookups : public SpotLookups {
public:
    // rules: the menu's confirmation choices, read at each question.
    AdmSpotLookups(TAdm& adm, LogSetWorkedIndex& index, std::function<ConfirmationRules()> rules);

    std::optional<SpotBandPlanRow> FindBandPlan(int khz) override;
    SpotWorked GetWorkedMark(const QString& call, const QString& band, const QString& mode) override;
    bool Confirmed(const QString& call, const QString& band, const QString& mode) override;
    QString UserMarks(const QString& call) override;

private:
    TAdm& adm_;
    LogSetWorkedIndex& index_;
    std::function<ConfirmationRules()> rules_;
};
