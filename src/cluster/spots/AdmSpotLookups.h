#pragma once

#include "cluster/spots/SpotLookups.h"
#include "data/BandPlan.h"
#include "data/log/WorkedMarkLookup.h"
#include "lookup/WorkedIndex.h"

#include <QElapsedTimer>
#include <QHash>

#include <functional>
#include <memory>

class LogSetWorkedIndex;
class TAdm;

// The spot store's questions answered by the program: the band plan of the
// data module, the worked status from the log set's worked index and the
// worked mark of the call from the open log. The band plan is read and the
// mark's query prepared by the first batch of a second (or of another log):
// a burst's many small batches do not read them each.
class AdmSpotLookups : public SpotLookups {
public:
    // rules: the menu's confirmation choices, read at each question.
    AdmSpotLookups(TAdm& adm, LogSetWorkedIndex& index, std::function<ConfirmationRules()> rules);

    // How long a batch takes the band plan and the prepared query of the batches before it.
    static constexpr int ReadAgainMs = 1000;
    void BeginBatch() override;
    std::optional<SpotBandPlanRow> FindBandPlan(int khz) override;
    SpotWorked GetWorkedMark(const QString& call, const QString& band, const QString& mode) override;
    bool Confirmed(const QString& call, const QString& band, const QString& mode) override;
    QString UserMarks(const QString& call) override;

    // A contact was written or the worked index read again: the worked
    // answers kept from earlier spots are asked afresh.
    void ForgetWorked() {
        worked_.clear();
        contacts_.clear();
    }

private:
    TAdm& adm_;
    LogSetWorkedIndex& index_;
    std::function<ConfirmationRules()> rules_;
    QList<BandPlan::Segment> plan_;
    std::unique_ptr<WorkedMarkLookup> marks_;
    QString marksTable_;
    QElapsedTimer sinceRead_;
    // Answers by log table, call, band and mode: a call is spotted again and
    // again while it is on the air. The mark is made again from the newest
    // contact's time, so "*!" turns into "*" when its day is over.
    struct Worked {
        WorkedMarkLookup::Result Answer;
        int NeedToWork = 0;
    };
    QHash<QString, Worked> worked_;
    // The newest contacts of each call met, by log table and call: the log is
    // asked once per call, not once per band and mode it is spotted on.
    QHash<QString, WorkedMarkLookup::CallContacts> contacts_;
};
