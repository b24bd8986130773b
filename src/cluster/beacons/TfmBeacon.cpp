#include "cluster/beacons/TfmBeacon.h"

#include "cluster/beacons/BeaconSchedule.h"
#include "station/rig/OmniRigParams.h"
#include "widgets/FormStorage.h"

#include <QCloseEvent>
#include <QGridLayout>

namespace {

const QString kBeaconWindow = QStringLiteral("TfmBeacon");
const QString kRigFollowed = QStringLiteral("cbTranceiver_Checked");

} // namespace

TfmBeacon::TfmBeacon(FormStorage& storage, Hooks hooks, std::unique_ptr<HamCapLink> hamCap, QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::WindowStaysOnTopHint), storage_(storage), hooks_(std::move(hooks)),
      hamCap_(std::move(hamCap)) {
    setObjectName(QStringLiteral("fmBeacon"));
    setWindowTitle(QStringLiteral("Beacons"));
    setAttribute(Qt::WA_DeleteOnClose);
    auto* layout = new QGridLayout(this);
    for (int band = 0; band < BeaconSchedule::BandCount; ++band) {
        auto* button = new QToolButton(this);
        button->setObjectName(QStringLiteral("SpeedButton%1").arg(band + 1));
        button->setText(BeaconSchedule::BandCaption(band));
        button->setCheckable(true);
        button->setChecked(band == 0);
        bands_.addButton(button, band);
        SpeedButtons[size_t(band)] = button;
        auto* label = new QLabel(this);
        label->setObjectName(QStringLiteral("Label%1").arg(band + 1));
        label->setAlignment(Qt::AlignCenter);
        Labels[size_t(band)] = label;
        layout->addWidget(button, 0, band);
        layout->addWidget(label, 1, band);
    }
    ProgressBar.setObjectName(QStringLiteral("ProgressBar"));
    ProgressBar.setRange(0, BeaconSchedule::BeaconCount - 1);
    ProgressBar.setTextVisible(false);
    cbTranceiver.setObjectName(QStringLiteral("cbTranceiver"));
    cbTranceiver.setText(QStringLiteral("Management a transceiver"));
    cbTranceiver.setChecked(storage_.ReadValue(kBeaconWindow, kRigFollowed, false).toBool());
    ScheduleLink.setText(QStringLiteral("<a href=\"https://www.ncdxf.org/beacon/\">NCDXF/IARU Beacon "
                                        "Transmission Schedule</a>"));
    ScheduleLink.setOpenExternalLinks(true);
    layout->addWidget(&ProgressBar, 2, 0, 1, BeaconSchedule::BandCount);
    layout->addWidget(&cbTranceiver, 3, 0, 1, BeaconSchedule::BandCount);
    layout->addWidget(&ScheduleLink, 4, 0, 1, BeaconSchedule::BandCount);
    storage_.RestoreGeometry(*this);

    connect(&bands_, &QButtonGroup::idClicked, this, &TfmBeacon::ChooseBand);
    Timer1.setInterval(100);
    connect(&Timer1, &QTimer::timeout, this, &TfmBeacon::Timer1Timer);
}

TfmBeacon::~TfmBeacon() = default;

void TfmBeacon::TuneRigToBand() {
    if (!cbTranceiver.isChecked())
        return;
    if (hooks_.SetRigMode)
        hooks_.SetRigMode(OmniRigParam::CW_L);
    if (hooks_.SetRigFrequency)
        hooks_.SetRigFrequency(BeaconSchedule::BandKhz[size_t(band_)] * 1000);
}

void TfmBeacon::ChooseBand(int band) {
    band_ = band;
    if (QAbstractButton* button = bands_.button(band))
        button->setChecked(true);
    TuneRigToBand();
    Timer1Timer();
}

void TfmBeacon::Timer1Timer() {
    const QDateTime now = hooks_.Utc ? hooks_.Utc() : QDateTime::currentDateTimeUtc();
    const int slot = BeaconSchedule::Slot(now.time());
    for (int band = 0; band < BeaconSchedule::BandCount; ++band)
        Labels[size_t(band)]->setText(
            QString::fromLatin1(BeaconSchedule::Calls[size_t(BeaconSchedule::BeaconOnBand(slot, band))]));
    const int beacon = BeaconSchedule::BeaconOnBand(slot, band_);
    if (beacon != followed_)
        Follow(beacon);
}

void TfmBeacon::Follow(int beacon) {
    followed_ = beacon;
    ProgressBar.setValue(beacon);
    const QString call = QString::fromLatin1(BeaconSchedule::Calls[size_t(beacon)]);
    const std::optional<GeoPosition> position = hooks_.Locate ? hooks_.Locate(call) : std::nullopt;
    if (!position)
        return;
    if (hooks_.ShowOnMap)
        hooks_.ShowOnMap(call, *position);
    TuneRigToBand();
    if (HamCapActive || hamCap_->Running())
        HamCapActive = hamCap_->ShowBeacon(band_ + 3, call);
}

void TfmBeacon::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    if (event->spontaneous())
        return;
    savedFrequency_ = hooks_.RigFrequency ? hooks_.RigFrequency() : 0;
    savedMode_ = hooks_.RigMode ? hooks_.RigMode() : 0;
    // The rig is taken before anything tunes it.
    TuneRigToBand();
    Timer1Timer();
    Timer1.start();
    if (hooks_.SyncClock)
        hooks_.SyncClock();
}

void TfmBeacon::closeEvent(QCloseEvent* event) {
    storage_.SaveValue(kBeaconWindow, kRigFollowed, cbTranceiver.isChecked());
    storage_.SaveGeometry(*this);
    Timer1.stop();
    GiveRigBack();
    QWidget::closeEvent(event);
}

void TfmBeacon::GiveRigBack() {
    if (cbTranceiver.isChecked()) {
        // The rig goes back to where the operator had it.
        if (hooks_.SetRigMode && savedMode_ != 0)
            hooks_.SetRigMode(savedMode_);
        if (hooks_.SetRigFrequency && savedFrequency_ > 0)
            hooks_.SetRigFrequency(savedFrequency_);
    }
    // Given back once: a later close does not tune the rig again.
    savedMode_ = 0;
    savedFrequency_ = 0;
}
