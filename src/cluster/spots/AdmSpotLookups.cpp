#include "cluster/spots/AdmSpotLookups.h"

#include "cluster/ClusterLogging.h"
#include "data/TAdm.h"
#include "data/log/UserLists.h"
#include "lookup/LogSetWorkedIndex.h"
#include "platform/CurrentExceptionText.h"

AdmSpotLookups::AdmSpotLookups(TAdm& adm, LogSetWorkedIndex& index, std::function<ConfirmationRules()> rules)
    : adm_(adm), index_(index), rules_(std::move(rules)) {}

void AdmSpotLookups::BeginBatch() {
    const QString table = adm_.CurrentLog.LogFileName;
    if (marks_ && table == marksTable_ && sinceRead_.isValid() && sinceRead_.elapsed() < ReadAgainMs)
        return;
    marksTable_ = table;
    sinceRead_.start();
    try {
        plan_ = BandPlan(adm_.LogWorkQuery()).Segments();
    } catch (...) {
        qCWarning(lcCluster, "The band plan could not be read: %s", qUtf8Printable(CurrentExceptionText()));
        plan_.clear();
    }
    marks_ = std::make_unique<WorkedMarkLookup>(adm_.LogWorkQuery(), table, &index_);
}

std::optional<SpotBandPlanRow> AdmSpotLookups::FindBandPlan(int khz) {
    const BandPlan::Segment* segment = BandPlan::Find(plan_, khz);
    if (!segment)
        return std::nullopt;
    return SpotBandPlanRow{segment->Bands, segment->Modes, segment->TrcvrMode, segment->MmvariMode,
                           segment->Preferred};
}

SpotWorked AdmSpotLookups::GetWorkedMark(const QString& call, const QString& band, const QString& mode) {
    if (!marks_)
        BeginBatch();
    const QString callKey = adm_.CurrentLog.LogFileName + QLatin1Char('\n') + call;
    const QString key = callKey + QLatin1Char('\n') + band + QLatin1Char('\n') + mode;
    auto found = worked_.find(key);
    if (found == worked_.end()) {
        // A long session meets many calls; the answers are few bytes each, but not without end.
        if (worked_.size() > 100000)
            ForgetWorked();
        auto kept = contacts_.constFind(callKey);
        if (kept == contacts_.constEnd())
            kept = contacts_.insert(callKey, marks_->NewestOfCall(call));
        // A copy: the worked index built on the first question forgets the kept answers.
        const WorkedMarkLookup::CallContacts contacts = kept.value();
        Worked answer;
        answer.Answer = marks_->GetWorkedMark(call, band, mode, answer.NeedToWork, contacts);
        found = worked_.insert(key, answer);
    }
    SpotWorked worked;
    worked.Status = found->Answer.Status;
    worked.NeedToWork = found->NeedToWork;
    worked.Mark = WorkedMarkLookup::MarkOf(found->Answer.Newest, QDateTime::currentDateTimeUtc());
    return worked;
}

bool AdmSpotLookups::Confirmed(const QString& call, const QString& band, const QString& mode) {
    try {
        return index_.GetDxccConfirmed(band, mode, call, rules_ ? rules_() : ConfirmationRules());
    } catch (...) {
        qCWarning(lcCluster, "The confirmation of %s could not be found: %s", qUtf8Printable(call),
                  qUtf8Printable(CurrentExceptionText()));
        return false;
    }
}

QString AdmSpotLookups::UserMarks(const QString& call) {
    return GetLotwUserMark(call) + GetEqslUserMark(call);
}
