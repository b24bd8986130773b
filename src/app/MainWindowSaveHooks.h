#pragma once

#include "logbook/entry/QsoSaveHooks.h"

#include <functional>

// The save's questions the main window answers through the windows that plug
// in after it exists; an answer nobody gave is the default one.
class MainWindowSaveHooks : public QsoSaveHooks {
public:
    std::function<std::optional<SatelliteFields>()> Satellite;

    std::optional<SatelliteFields> SatellitePanel() override {
        return Satellite ? Satellite() : std::nullopt;
    }
};
