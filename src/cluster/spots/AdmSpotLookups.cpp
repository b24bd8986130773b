#include "cluster/spots/AdmSpotLookups.h"

#include "cluster/ClusterLogging.h"
#include "data/TAdm.h"
#include "data/log/UserLists.h"
#include "lookup/LogSetWorkedIndex.h"
#include "platform/CurrentExceptionText.h"

AdmSpotLookups::AdmSpotLookups(TAdm& adm, LogSetWorkedIndex& index, std::function<ConfirmationRules()> rules)
    : adm_(adm), index_(index), rules_(std::move(rules)) {}

std::optional<SpotBandPlanRow> AdmSpotLookups::FindBandPlan(int khz) {
    SpotBandPlanRow row;
    row.Preferred = khz;
    try {
        if (adm_.FindBandPlan(row.Band, row.Modes, row.TrcvrMode, row.MmvariMode, row.Preferred))
            return row;
    } catch (...) {
        qCWarning(lcCluster, "The band plan of %d kHz could not be read: %s", khz,
                  qUtf8Printable(CurrentExceptionText()));
    }
    return std::nullopt;
}

SpotWorked AdmSpotLookups::GetWorkedMark(const QString& call, const QString& band, const QString& mode) {
    SpotWorked worked;
    adm_.GetWorkedMark(call, band, mode, worked.Status, worked.NeedToWork, worked.Mark);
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
