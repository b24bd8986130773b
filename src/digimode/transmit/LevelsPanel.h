#pragma once

#include <QCheckBox>
#include <QLabel>
#include <QSlider>
#include <QTimer>
#include <QToolButton>
#include <QWidget>

#include <functional>

class FormStorage;
class MixerLevels;

// The digital window's level strip: the receive level, the transmit level and
// the Icom RF power. The transmit level and the power are locked until their
// box is ticked, and lock again 10 seconds after the last change.
class LevelsPanel : public QWidget {
    Q_OBJECT
public:
    LevelsPanel(FormStorage& storage, MixerLevels& levels, QWidget* parent = nullptr);

    // --- Plugged in by the window ---------------------------------------------------
    std::function<bool()> CatActive;
    // SSB, CW or FM without the engine.
    std::function<bool()> RigModeActive;
    std::function<void(int)> SetIcomPower;

    QSlider InputValue{Qt::Horizontal};
    // "Input volume...": the desktop's recording levels, where the window sets none.
    QToolButton InputValumeBitBtn;
    QSlider OutputValue{Qt::Horizontal};
    QCheckBox OutputValueCB;
    QLabel OutputWaveValueLabel{QStringLiteral("00%")};
    QSlider RFPower{Qt::Horizontal};
    QCheckBox RFPowerCB;
    QLabel RfPowerL{QStringLiteral("00%")};
    QLabel RFPowerL1{QStringLiteral("RFPower  (only Icom)")};
    QTimer OutputValueTimer1; // 10 s after the last change: both sliders lock
    QTimer ModeTimer;         // 1 s after a mode change: the mode's power goes to the rig

    void InputValueChange(int position);
    void OutputValueChange(int position);
    void OutputValueCBClick();
    void RFPowerCBClick();
    void RFPowerChange(int position);
    void OutputValueTimer1Timer();
    // A mode became current: the slider shows its stored power, sent a second later.
    void ModeApplied(bool rigMode);

private:
    bool ShowIcom() const;
    void LoadRFPowerCalibration();

    FormStorage& storage_;
    MixerLevels& levels_;
    int FRFPowerMin = 0;
    int FRFPowerMax = 0;
    int FValueRFPowerMin = 0;
    int FValueRFPowerMax = 0;
};
