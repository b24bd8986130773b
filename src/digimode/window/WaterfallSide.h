#pragma once

#include "digimode/window/KeyingEnvelope.h"
#include "digimode/window/TfmDrawWave.h"

#include <QAction>
#include <QMenu>
#include <QObject>
#include <QPointer>

#include <memory>

class TFrequencyDisplay;
class TfmMMVariWaterfal;
class DigitalWindowFrame;

// The digital-mode window's waterfall look and its display windows: the
// default and the stored palette, the waterfall setup dialog, the amplitude
// scale and waterfall AGC switches, the frequency monitor and the
// keying-envelope window.
class WaterfallSide : public QObject {
    Q_OBJECT
public:
    explicit WaterfallSide(DigitalWindowFrame& window);
    ~WaterfallSide() override;

    void SetDefaultPalette();
    TfmMMVariWaterfal* ShowWaterfallSetup();
    // "Show freq monitor": shows the monitor, or closes it when it is shown.
    void ShowFreqMonitor();
    void ShowKeyingWave();
    // The window closes: the monitor is hidden and closed.
    void Closing();

    TFrequencyDisplay& FrequencyDisplay() { return *frequencyDisplay_; }
    TfmDrawWave* DrawWave() const { return drawWave_; }

    QMenu WaterFall1{QStringLiteral("WaterFall")};
    QAction DefaultWaterFall1{QStringLiteral("Default Waterfall palette")};
    QAction SetupWaterfall1{QStringLiteral("Setup Waterfall")};
    QAction ShowFreqMonitorAction{QStringLiteral("Show freq monitor")};
    QAction Button15{QStringLiteral("CW")};

private:
    // The View menu's "WaterFall" submenu, made here when the window has none.
    QMenu& WaterfallMenu();

    DigitalWindowFrame& window_;
    std::unique_ptr<TFrequencyDisplay> frequencyDisplay_;
    KeyingEnvelope envelope_;
    QPointer<TfmDrawWave> drawWave_;
};
