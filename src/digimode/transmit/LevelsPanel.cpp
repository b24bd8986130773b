/*
 * Shows the receive, transmit and RF power sliders and passes their moves to the mixer levels, the
 * stored settings and an Icom rig. The transmit and RF sliders start locked; ticking a box unlocks
 * one, and a shared timer locks them again after ten seconds without a move. In digital modes the
 * RF slider also drives the transmit slider through the stored calibration. A mode change shows
 * the stored power at once but sends it to the rig a second later.
 */
#include "digimode/transmit/LevelsPanel.h"

#include "digimode/transmit/MixerLevels.h"
#include "digimode/transmit/TransmitStores.h"
#include "widgets/FormStorage.h"

#include <QGridLayout>
#include <QSignalBlocker>

namespace {

// Whole division rounds down and two digits are the least shown: 5 of 255 gives 500 / 255 = 1,
// shown as "01%"; 255 of 255 gives "100%".
QString Percent(int position, int full) {
    return QStringLiteral("%1%").arg(position * 100 / full, 2, 10, QLatin1Char('0'));
}

} // namespace

LevelsPanel::LevelsPanel(FormStorage& storage, MixerLevels& levels, QWidget* parent)
    : QWidget(parent), storage_(storage), levels_(levels) {
    setObjectName(QStringLiteral("Panel24"));
    InputValue.setObjectName(QStringLiteral("InputValue"));
    InputValumeBitBtn.setObjectName(QStringLiteral("InputValumeBitBtn"));
    InputValue.setRange(0, 65535);
    OutputValue.setObjectName(QStringLiteral("OutputValue"));
    OutputValue.setRange(0, 65535);
    OutputValue.setEnabled(false);
    OutputValueCB.setObjectName(QStringLiteral("OutputValueCB"));
    OutputValueCB.setToolTip(QStringLiteral("Unlock the TX channel volume"));
    RFPower.setObjectName(QStringLiteral("RFPower"));
    RFPower.setRange(0, 255);
    RFPower.setPageStep(1);
    RFPower.setEnabled(false);
    RFPowerCB.setObjectName(QStringLiteral("RFPowerCB"));
    RFPowerCB.setToolTip(QStringLiteral("Unlock the RF power"));
    OutputValueTimer1.setInterval(10000);
    OutputValueTimer1.setSingleShot(true);
    ModeTimer.setInterval(1000);
    ModeTimer.setSingleShot(true);
    {
        const QSignalBlocker input(InputValue);
        const QSignalBlocker output(OutputValue);
        InputValue.setValue(storage_.ReadValue(TransmitStores::Main, QStringLiteral("InputValue"), 0).toInt());
        OutputValue.setValue(storage_.ReadValue(TransmitStores::Main, QStringLiteral("OutputWaveValue"), 0).toInt());
    }
    // A negative line means there is no input to set, so the slider stays disabled and
    // InputValueChange ignores its moves.
    InputValue.setEnabled(levels_.InputLine() >= 0);

    auto* grid = new QGridLayout(this);
    grid->setContentsMargins(2, 0, 2, 0);
    grid->addWidget(new QLabel(QStringLiteral("RX volume:")), 0, 0);
    grid->addWidget(&InputValue, 0, 1, 1, 2);
    grid->addWidget(&InputValumeBitBtn, 0, 3);
    grid->addWidget(new QLabel(QStringLiteral("TX channel volume:")), 1, 0);
    grid->addWidget(&OutputValue, 1, 1);
    grid->addWidget(&OutputWaveValueLabel, 1, 2);
    grid->addWidget(&OutputValueCB, 1, 3);
    grid->addWidget(&RFPowerL1, 2, 0);
    grid->addWidget(&RFPower, 2, 1);
    grid->addWidget(&RfPowerL, 2, 2);
    grid->addWidget(&RFPowerCB, 2, 3);

    connect(&InputValue, &QSlider::valueChanged, this, &LevelsPanel::InputValueChange);
    connect(&OutputValue, &QSlider::valueChanged, this, &LevelsPanel::OutputValueChange);
    connect(&OutputValueCB, &QCheckBox::clicked, this, &LevelsPanel::OutputValueCBClick);
    connect(&RFPowerCB, &QCheckBox::clicked, this, &LevelsPanel::RFPowerCBClick);
    connect(&RFPower, &QSlider::valueChanged, this, &LevelsPanel::RFPowerChange);
    connect(&OutputValueTimer1, &QTimer::timeout, this, &LevelsPanel::OutputValueTimer1Timer);
    // Reads the slider when the time is up, so a move made during the wait is the value sent.
    connect(&ModeTimer, &QTimer::timeout, this, [this] {
        if (SetIcomPower)
            SetIcomPower(RFPower.value());
    });
}

bool LevelsPanel::ShowIcom() const {
    return storage_.ReadValue(QStringLiteral("TfmOmniRig"), QStringLiteral("ShowICOM"), false).toBool();
}

void LevelsPanel::InputValueChange(int position) {
    if (InputValue.isEnabled())
        levels_.InputValueChange(position);
}

// Also runs when RFPowerChange moves the slider, even while it is locked to the mouse. Each change
// starts the ten seconds anew.
void LevelsPanel::OutputValueChange(int position) {
    if (levels_.AutoSetVolumeControl()) {
        OutputWaveValueLabel.setText(Percent(position, 65535));
        levels_.OutputValueChange(position);
    }
    OutputValueTimer1.start();
}

void LevelsPanel::OutputValueCBClick() {
    // With an Icom the transmit level follows the RF power instead.
    if (ShowIcom()) {
        // setChecked emits no clicked signal, so this handler does not run again.
        OutputValueCB.setChecked(false);
        return;
    }
    const bool unlocked = OutputValueCB.isChecked() && levels_.AutoSetVolumeControl();
    OutputValue.setEnabled(unlocked);
    OutputWaveValueLabel.setEnabled(unlocked);
    if (unlocked)
        OutputValueTimer1.start();
}

void LevelsPanel::RFPowerCBClick() {
    // Loaded at each click so that the slider works with the current settings.
    LoadRFPowerCalibration();
    if (!ShowIcom()) {
        RFPowerCB.setChecked(false);
        return;
    }
    RFPower.setEnabled(RFPowerCB.isChecked());
    RFPowerL1.setEnabled(RFPowerCB.isChecked());
    if (RFPower.isEnabled())
        OutputValueTimer1.start();
}

void LevelsPanel::OutputValueTimer1Timer() {
    OutputValueTimer1.stop();
    for (QCheckBox* box : {&OutputValueCB, &RFPowerCB})
        if (box->isChecked())
            box->click();
}

void LevelsPanel::LoadRFPowerCalibration() {
    // Zeroed first, so that without an Icom no earlier calibration stays in use.
    FRFPowerMin = FRFPowerMax = FValueRFPowerMin = FValueRFPowerMax = 0;
    if (!ShowIcom())
        return;
    const QString key = QStringLiteral("TfmMMVariSetup");
    FRFPowerMin = storage_.ReadValue(key, QStringLiteral("RFPowerMin"), 0).toInt();
    FRFPowerMax = storage_.ReadValue(key, QStringLiteral("RFPowerMax"), 0).toInt();
    FValueRFPowerMin = storage_.ReadValue(key, QStringLiteral("Value_RFPowerMin"), 0).toInt();
    FValueRFPowerMax = storage_.ReadValue(key, QStringLiteral("Value_RFPowerMax"), 0).toInt();
}

void LevelsPanel::RFPowerChange(int position) {
    // Without CAT or an Icom the move is neither stored nor sent.
    if (!(CatActive && CatActive()) || !ShowIcom())
        return;
    // Rig modes and digital modes keep separate powers, so setting one leaves the other's stored
    // value alone.
    if (RigModeActive && RigModeActive()) {
        RFPowerL1.setText(QStringLiteral("RF Power CW,SSB (only icom)"));
        storage_.SaveValue(TransmitStores::Main, QStringLiteral("RFPowerCW_SSB"), position);
    } else {
        RFPowerL1.setText(QStringLiteral("RF Power Digi (only icom)"));
        storage_.SaveValue(TransmitStores::Digital, QStringLiteral("RFPower"), position);
        // Changing the transmit slider raises its own signal, and OutputValueChange then passes
        // the level to the mixer if automatic volume control is on.
        OutputValue.setValue(OutputValueForRfPower(position, FRFPowerMin, FRFPowerMax, FValueRFPowerMin,
                                                   FValueRFPowerMax, OutputValue.value()));
    }
    if (SetIcomPower)
        SetIcomPower(position);
    RfPowerL.setText(Percent(position, 255));
    OutputValueTimer1.start();
}

void LevelsPanel::ModeApplied(bool rigMode) {
    // The calibration may have changed in the sound settings since the slider was unlocked.
    LoadRFPowerCalibration();
    const int power = TransmitStores::RfPower(storage_, rigMode);
    {
        // Without the blocker, setValue would run RFPowerChange, which would store the value
        // again, move the transmit level and send the power at once.
        const QSignalBlocker quiet(RFPower);
        RFPower.setValue(power);
    }
    RfPowerL.setText(Percent(power, 255));
    // Restarted at each mode change, so several changes within a second send only the last power.
    ModeTimer.start();
}
