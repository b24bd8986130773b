#include "contest/TfmMMVariContestSetup.h"

#include "widgets/FormStorage.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace {

const QString kSetupSection = QStringLiteral("MMvari1");
const char* const kBands[6] = {"160", "80", "40", "20", "15", "10"};

} // namespace

TfmMMVariContestSetup::TfmMMVariContestSetup(FormStorage& storage, QWidget* parent)
    : QDialog(parent), storage_(storage) {
    setObjectName(QStringLiteral("TfmMMVariContestSetup"));
    setWindowTitle(QStringLiteral("MMVari Contest Setup"));
    if (parent)
        setPalette(parent->palette());
    for (QSpinBox* box : {&ALLModeContestNumber, &BPSKModeContestNumber, &RTTYModeContestNumber,
                          &MFSKModeContestNumber})
        box->setRange(1, 99999);
    for (QSpinBox& box : BandContestNumber)
        box.setRange(1, 99999);
    BandTimerinterval.setRange(0, 1440);
    ModeTimerinterval.setRange(0, 1440);
    ShowPointsOnRxWindow.setVisible(false);
    ALLModeContestNumber.setObjectName(QStringLiteral("ALLModeContestNumber"));

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(&ContestMode);
    layout->addWidget(&ALLModeContestCheck);
    layout->addWidget(&CurrentModeContestCheck);
    layout->addWidget(&CurrentBandContestCheck);
    auto* all = new QGroupBox(QStringLiteral("ALL mode number"));
    (new QHBoxLayout(all))->addWidget(&ALLModeContestNumber);
    layout->addWidget(all);
    auto* modes = new QGroupBox(QStringLiteral("Node number"));
    auto* modeForm = new QFormLayout(modes);
    modeForm->addRow(QStringLiteral("BPSK mode number"), &BPSKModeContestNumber);
    modeForm->addRow(QStringLiteral("RTTY mode number"), &RTTYModeContestNumber);
    modeForm->addRow(QStringLiteral("MFSK mode number"), &MFSKModeContestNumber);
    layout->addWidget(modes);
    auto* bands = new QGroupBox(QStringLiteral("Band Number"));
    auto* bandForm = new QFormLayout(bands);
    for (int i = 0; i < 6; ++i) {
        BandContestNumber[size_t(i)].setObjectName(QStringLiteral("_%1ContestNumber").arg(QLatin1String(kBands[i])));
        bandForm->addRow(QStringLiteral("%1 m").arg(QLatin1String(kBands[i])), &BandContestNumber[size_t(i)]);
    }
    layout->addWidget(bands);
    auto* bandTime = new QHBoxLayout;
    bandTime->addWidget(new QLabel(QStringLiteral("  in different bands (transition time is not less than")));
    bandTime->addWidget(&BandTimerinterval);
    bandTime->addWidget(new QLabel(QStringLiteral("minutes)")));
    layout->addLayout(bandTime);
    auto* modeTime = new QHBoxLayout;
    modeTime->addWidget(new QLabel(QStringLiteral(" in different modes (transition time is not less than")));
    modeTime->addWidget(&ModeTimerinterval);
    modeTime->addWidget(new QLabel(QStringLiteral("minutes)")));
    layout->addLayout(modeTime);
    layout->addWidget(&ShowPointsOnRxWindow);
    layout->addWidget(&ContestModeAutoCallsign);
    layout->addWidget(&ContestModeAutoFindCallsign);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons);
    connect(&ContestModeAutoCallsign, &QCheckBox::toggled, &ContestModeAutoFindCallsign, &QWidget::setEnabled);
    Load();
}

void TfmMMVariContestSetup::Load() {
    auto read = [this](const char* name, const QVariant& fallback) {
        return storage_.ReadValue(kSetupSection, QLatin1String(name), fallback);
    };
    ContestMode.setChecked(read("ContestMode", false).toBool());
    ALLModeContestCheck.setChecked(read("ALLModeContestCheck", true).toBool());
    CurrentModeContestCheck.setChecked(read("CurrentModeContestCheck", false).toBool());
    CurrentBandContestCheck.setChecked(read("CurrentBandContestCheck", false).toBool());
    ALLModeContestNumber.setValue(read("AllModeContestNumber", 1).toInt());
    BPSKModeContestNumber.setValue(read("BPSKModeContestNumber", 1).toInt());
    RTTYModeContestNumber.setValue(read("RTTYModeContestNumber", 1).toInt());
    MFSKModeContestNumber.setValue(read("MFSKModeContestNumber", 1).toInt());
    for (int i = 0; i < 6; ++i)
        BandContestNumber[size_t(i)].setValue(
            storage_.ReadValue(kSetupSection, QLatin1String(kBands[i]) + QLatin1String("ContestNumber"), 1).toInt());
    BandTimerinterval.setValue(read("BandTimerinterval", 0).toInt());
    ModeTimerinterval.setValue(read("ModeTimerinterval", 0).toInt());
    ShowPointsOnRxWindow.setChecked(read("ShowPointsOnRxWindow", false).toBool());
    ContestModeAutoCallsign.setChecked(read("ContestModeAutoCallsign", false).toBool());
    ContestModeAutoFindCallsign.setChecked(read("ContestModeAutoFindCallsign", false).toBool());
    ContestModeAutoFindCallsign.setEnabled(ContestModeAutoCallsign.isChecked());
}

void TfmMMVariContestSetup::StoreMode() {
    storage_.SaveValue(kSetupSection, QStringLiteral("ContestMode"), ContestMode.isChecked());
}

void TfmMMVariContestSetup::StoreCounters() {
    auto save = [this](const QString& name, const QVariant& value) { storage_.SaveValue(kSetupSection, name, value); };
    save(QStringLiteral("AllModeContestNumber"), ALLModeContestNumber.value());
    save(QStringLiteral("BPSKModeContestNumber"), BPSKModeContestNumber.value());
    save(QStringLiteral("RTTYModeContestNumber"), RTTYModeContestNumber.value());
    save(QStringLiteral("MFSKModeContestNumber"), MFSKModeContestNumber.value());
    for (int i = 0; i < 6; ++i)
        save(QLatin1String(kBands[i]) + QLatin1String("ContestNumber"), BandContestNumber[size_t(i)].value());
    save(QStringLiteral("ALLModeContestCheck"), ALLModeContestCheck.isChecked());
    save(QStringLiteral("CurrentModeContestCheck"), CurrentModeContestCheck.isChecked());
    save(QStringLiteral("CurrentBandContestCheck"), CurrentBandContestCheck.isChecked());
}

void TfmMMVariContestSetup::StoreRest() {
    auto save = [this](const QString& name, const QVariant& value) { storage_.SaveValue(kSetupSection, name, value); };
    save(QStringLiteral("BandTimerinterval"), BandTimerinterval.value());
    save(QStringLiteral("ModeTimerinterval"), ModeTimerinterval.value());
    save(QStringLiteral("ShowPointsOnRxWindow"), ShowPointsOnRxWindow.isChecked());
    save(QStringLiteral("ContestModeAutoCallsign"), ContestModeAutoCallsign.isChecked());
    save(QStringLiteral("ContestModeAutoFindCallsign"), ContestModeAutoFindCallsign.isChecked());
}
