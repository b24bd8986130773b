#pragma once

#include "logbook/entry/QsoSaveHooks.h"

#include <functional>

// The save's questions answered by the windows that plug in once they exist
// (the satellite panel, the award values); an answer nobody gave is the default one.
class PluggedSaveHooks : public QsoSaveHooks {
public:
    std::function<std::optional<QDateTime>()> ContestDateTime;
    std::function<std::optional<SatelliteFields>()> Satellite;
    std::function<QString()> AwardsMemo;
    std::function<void(const QsoRecord&, const CurrentLogInfo&, QString&)> Awards;

    std::optional<QDateTime> ContestWindowDateTime() override {
        return ContestDateTime ? ContestDateTime() : std::nullopt;
    }
    std::optional<SatelliteFields> SatellitePanel() override {
        return Satellite ? Satellite() : std::nullopt;
    }
    QString AwardValuesMemo() override { return AwardsMemo ? AwardsMemo() : QString(); }
    void StoreAwards(const QsoRecord& record, const CurrentLogInfo& log, QString& awardsExText) override {
        if (Awards)
            Awards(record, log, awardsExText);
    }
};
