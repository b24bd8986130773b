#pragma once

#include "logbook/entry/QsoSaveHooks.h"

#include <functional>

// The save's questions answered by the windows that plug in once they exist
// (the satellite panel); an answer nobody gave is the default one.
class PluggedSaveHooks : public QsoSaveHooks {
public:
    std::function<std::optional<SatelliteFields>()> Satellite;

    std::optional<SatelliteFields> SatellitePanel() override {
        return Satellite ? Satellite() : std::nullopt;
    }
};
