/*
 * Joins the rigs and their panel, the PTT and antenna lines on the printer ports, the rotator link
 * and the Morse keyer to the main window. The constructor wires what needs no port; Initialize
 * registers steps that create the port objects and open the rig link later, so lpt_, ptt_ and
 * antenna_ stay null until the PortObjects step has run. The Apply methods read the settings store
 * afresh, so a change has to be saved before it is applied. Rig frequency changes and LP/SP clicks
 * reach the rotator through FollowBand. AboutToShutdown stops keying, releases the lines and
 * closes the rig link.
 */
#include "station/StationModule.h"

#include "core/FrequencyConversion.h"
#include "core/StepPlaces.h"
#include "core/StepRegistry.h"
#include "data/TAdm.h"
#include "reference/BandTableStore.h"
#include "station/StationLogging.h"
#include "station/antenna/TfmAntSwitch.h"
#include "station/ptt/TfmPTTsetup.h"
#include "station/rotator/TfmSoftwareforAntennaRotators.h"
#include "station/rig/OmniRigParams.h"
#include "station/rig/TfmRigSetup.h"
#include "widgets/FormStorage.h"

#include <QMainWindow>
#include <QMenu>
#include <QStyle>
#include <QToolBar>
#include <QToolButton>

namespace {

// The name under which this module's own values are stored; changing it would orphan the settings
// users already have.
const QString kMainWindow = QStringLiteral("TfmEditNewQso");

// The step is in Hz and its sign gives the direction. The number in the object name need not match
// it: sbFreqDown10 steps by -5.
struct StepButton {
    const char* name;
    const char* caption;
    int step;
};

// The smallest step of the main window is 5 Hz.
const std::array<StepButton, 6> kMainSteps = {{
    {"sbFreqDown1000", "-1k", -1000},
    {"sbFreqDown100", "-100", -100},
    {"sbFreqDown10", "-5", -5},
    {"sbFreqUp10", "+5", 5},
    {"sbFreqUp100", "+100", 100},
    {"sbFreqUp1000", "+1k", 1000},
}};

void Name(QAction& action, const char* name, const QString& text) {
    action.setObjectName(QString::fromLatin1(name));
    action.setText(text);
}

// The printer ports' devices: /dev/parport0..2 unless the settings name others.
QStringList LptDevices(const FormStorage& storage) {
    // The default list fixes how many ports there are and is also the fallback for each: index 0
    // reads "LPT1Device" and keeps the default device when nothing is stored.
    QStringList devices = TLptPortConnection::DefaultDevices();
    for (int i = 0; i < devices.size(); ++i)
        devices[i] = storage.ReadValue(kMainWindow, QStringLiteral("LPT%1Device").arg(i + 1), devices[i]).toString();
    return devices;
}

} // namespace

StationModule::StationModule(TAdm& adm, FormStorage& storage, QObject* parent)
    : QObject(parent), CatGroup(this), adm_(adm), storage_(storage) {
    // The panel comes first because the band control takes a reference to it and, below, copies
    // its KhzTextOfMhz, which must be set by then.
    panel_ = std::make_unique<TfmOmniRig>(omniRig_, storage_, adm_);
    panel_->CatWanted = [this] { return OmniRigCAT.isChecked(); };
    panel_->ShowOnConnect = [this] { return IfShowOmniRig(); };
    panel_->KhzTextOfMhz = [](const QString& text) { return FrequencyToKhzText(text); };
    bandControl_ = std::make_unique<RigBandControl>(*panel_, adm_, storage_);
    bandControl_->KhzTextOfMhz = panel_->KhzTextOfMhz;

    Name(ShowOmniRig1, "ShowOmniRig1", QStringLiteral("Show Omni-Rig"));
    Name(OmniRigCAT, "OmniRigCAT", QStringLiteral("Omni-Rig"));
    Name(NoneCAT, "NoneCAT", QStringLiteral("None"));
    Name(TRCVR_CAT, "TRCVR_CAT", QStringLiteral("TRCVR CAT"));
    Name(ChangeRig, "ChangeRig", QStringLiteral("Change Rig"));
    ChangeRig.setToolTip(QStringLiteral("Change Rig"));
    ChangeRig.setShortcut(QKeySequence(Qt::ALT | Qt::Key_1));
    ChangeRig.setShortcutContext(Qt::ApplicationShortcut);
    for (QAction* item : {&OmniRigCAT, &NoneCAT}) {
        item->setCheckable(true);
        CatGroup.addAction(item);
    }
    // A value never stored counts as Omni-Rig. The group is exclusive, so checking one item
    // unchecks the other, and setChecked does not emit triggered, so no link is opened here.
    const bool cat = storage_.ReadValue(kMainWindow, QStringLiteral("OmniRigCAT_Checked"), true).toBool();
    (cat ? OmniRigCAT : NoneCAT).setChecked(true);

    connect(&ShowOmniRig1, &QAction::triggered, this, &StationModule::OmniRigCATClick);
    connect(&OmniRigCAT, &QAction::triggered, this, &StationModule::OmniRigCATClick);
    connect(&NoneCAT, &QAction::triggered, this, &StationModule::NoneCATClick);
    connect(&TRCVR_CAT, &QAction::triggered, this, &StationModule::TRCVR_CATExecute);
    connect(&ChangeRig, &QAction::triggered, this, &StationModule::ChangeRigExecute);
    connect(panel_.get(), &TfmOmniRig::SetupRequested, this, &StationModule::ShowRigSetup);

    Name(PTTSetup1, "PTTSetup1", QStringLiteral("PTT Setup"));
    connect(&PTTSetup1, &QAction::triggered, this, &StationModule::PTTSetup1Click);
    connect(panel_.get(), &TfmOmniRig::PttRequested, this, &StationModule::SetPtt);
    Name(AntenaSwitch1, "AntenaSwitch1", QStringLiteral("Antena Switch"));
    Name(USEAntennaRotators1, "USEAntennaRotators1", QStringLiteral("USE  Antenna Rotators"));
    Name(SoftwareforAntennaRotators1, "SoftwareforAntennaRotators1", QStringLiteral("Software for Antenna Rotators"));
    USEAntennaRotators1.setCheckable(true);
    // Set before toggled is connected, so restoring the tick neither writes it back nor reaches
    // the rotator; ApplyRotatorSettings hands it over in the StartupWindows step.
    USEAntennaRotators1.setChecked(
        storage_.ReadValue(kMainWindow, QStringLiteral("USEAntennaRotators1_Checked"), false).toBool());
    longPath_ = storage_.ReadValue(kMainWindow, QStringLiteral("cbLP_SP_Checked"), false).toBool();
    rotator_.Radio = [this] { return panel_->cbRig.isChecked() ? 1 : 2; };
    // The main window may plug in CurrentBandText after construction, so it is tested at each
    // call; without it the band text is empty.
    rotator_.BandKhzText = [this] { return CurrentBandText ? FrequencyToKhzText(CurrentBandText()) : QString(); };
    connect(&USEAntennaRotators1, &QAction::toggled, this, [this](bool use) {
        storage_.SaveValue(kMainWindow, QStringLiteral("USEAntennaRotators1_Checked"), use);
        rotator_.SetUse(use);
    });
    connect(&SoftwareforAntennaRotators1, &QAction::triggered, this,
            &StationModule::SoftwareforAntennaRotators1Click);
    connect(panel_.get(), &TfmOmniRig::FrequencyChanged, this, [this] { FollowBand(true); });
    connect(&AntenaSwitch1, &QAction::triggered, this, &StationModule::AntenaSwitch1Click);

    // Key changes are dropped until the PortObjects step has created ptt_.
    keyer_.KeyLine = [this](bool down) {
        if (ptt_)
            ptt_->SetKey(down);
    };
    keyer_.Tone = [this](int ms) { sidetone_.Play(ms); };
    ApplyKeyerSettings();
}

// setup_ clears itself when the dialog is destroyed on closing, so the delete acts only on one
// that still exists and otherwise gets a null pointer.
StationModule::~StationModule() {
    // The rig setup window has no owner while the rig panel is a window of its own.
    delete setup_.data();
}

// Only registers the steps; their bodies run later, when the registry reaches each place.
// PortObjects has to run before AntennaSwitch, which uses antenna_ without a test, and before
// callers use Lpt(), Ptt() or Antennas().
void StationModule::Initialize(StepRegistry& steps) {
    steps.Add(StartupPlace::PortObjects, [this] {
        lpt_ = std::make_unique<TLptPortConnection>(LptDevices(storage_));
        if (!lpt_->IsOpened())
            qCInfo(lcStation) << "No printer port:" << lpt_->OpenError();
        // PttSwitch and AntennaSwitch both take the same port object by reference, so lpt_ is
        // created first and must not be replaced while they live.
        ptt_ = std::make_unique<PttSwitch>(*lpt_);
        ptt_->RigCatActive = [this] { return adm_.CatActive; };
        // PTT over CAT goes to Rig1, regardless of which rig cbRig selects.
        ptt_->RigPtt = [this](bool on) { omniRig_.Rig1.SetTx(on ? OmniRigParam::TX : OmniRigParam::RX); };
        ptt_->Apply(PttSettings::Read(storage_));
        antenna_ = std::make_unique<AntennaSwitch>(*lpt_);
        ApplyAntennaSettings();
    });
    steps.Add(StartupPlace::AntennaSwitch, [this] { antenna_->InitAntennaSwitch(); });
    steps.Add(StartupPlace::BandAntenna, [this] { SelectBandAntenna(); });
    steps.Add(StartupPlace::StartupWindows, [this] {
        // Here, so a refused rotator address reaches the operator.
        ApplyRotatorSettings();
        if (storage_.ReadValue(kMainWindow, QStringLiteral("IfShowfmAntSwitch"), false).toBool())
            AntenaSwitch1Click();
    });
    steps.Add(StartupPlace::RigLink, [this] { panel_->ConnectRig(); });
    steps.Add(StartupPlace::RigRefresh, [this] { panel_->RefreshRig(0, 0, 0); });
    steps.Add(ShutdownPlace::OutsideServers, [this] { panel_->CloseRigLink(); });
}

// The keyer stops before the PTT lines are released, because its KeyLine callback drives the same
// switch and could key it again afterwards.
void StationModule::AboutToShutdown() {
    keyer_.StopSending();
    if (ptt_)
        ptt_->Release();
    // The window reads the switch's port, which ends with this module.
    if (antennaWindow_) {
        // With WA_DeleteOnClose the window is destroyed only when the event loop gets to it, so
        // close() alone would leave the timer able to fire in between.
        antennaWindow_->Timer1.stop();
        antennaWindow_->close();
    }
    panel_->CloseRigLink();
    panel_->hide();
}

void StationModule::AddToMainWindow(QMainWindow& window) {
    // A window without a "Settings1" menu just gets no menu entries; Alt+1 and the two tool bars
    // are added all the same.
    if (QMenu* settings = window.findChild<QMenu*>(QStringLiteral("Settings1"))) {
        QMenu* cat = settings->addMenu(QStringLiteral("Use transceiver  control"));
        cat->setObjectName(QStringLiteral("Usetransceivercontrol1"));
        cat->addAction(&ShowOmniRig1);
        cat->addSeparator();
        cat->addAction(&OmniRigCAT);
        cat->addAction(&NoneCAT);
        cat->addSeparator();
        cat->addAction(&TRCVR_CAT);
        settings->addAction(&PTTSetup1);
        settings->addAction(&AntenaSwitch1);
        settings->addSeparator();
        settings->addAction(&USEAntennaRotators1);
        settings->addAction(&SoftwareforAntennaRotators1);
    }
    // Qt serves a shortcut through a widget that holds its action, so the window holds ChangeRig
    // itself and Alt+1 does not depend on the tool bar being visible.
    window.addAction(&ChangeRig);
    window.addToolBar(MakeStepBar(&window));
    window.addToolBar(MakeRotatorBar(&window));
}

QToolBar* StationModule::MakeStepBar(QWidget* parent) {
    auto* bar = new QToolBar(QStringLiteral("Rig tuning"), parent);
    bar->setObjectName(QStringLiteral("RigToolBar"));
    bar->addAction(&ChangeRig);
    for (const StepButton& step : kMainSteps) {
        auto* button = new QToolButton(bar);
        button->setObjectName(QString::fromLatin1(step.name));
        button->setText(QString::fromLatin1(step.caption));
        button->setToolTip(QStringLiteral("Tune the rig by %1 Hz while held").arg(step.step));
        // The panel is the context object, so the connection ends with it. The step is captured by
        // value for each button: pressing "-100" starts steps of -100 Hz, and release stops them.
        connect(button, &QToolButton::pressed, panel_.get(),
                [this, s = step.step] { panel_->StartFrequencyStep(s); });
        connect(button, &QToolButton::released, panel_.get(), &TfmOmniRig::StopFrequencyStep);
        bar->addWidget(button);
    }
    return bar;
}

bool StationModule::IfShowOmniRig() const {
    return storage_.ReadValue(kMainWindow, QStringLiteral("IfShowOmniRig"), false).toBool();
}

void StationModule::SetIfShowOmniRig(bool show) {
    storage_.SaveValue(kMainWindow, QStringLiteral("IfShowOmniRig"), show);
}

void StationModule::StoreCatChoice() {
    storage_.SaveValue(kMainWindow, QStringLiteral("OmniRigCAT_Checked"), OmniRigCAT.isChecked());
    storage_.SaveValue(kMainWindow, QStringLiteral("NoneCAT_Checked"), NoneCAT.isChecked());
}

void StationModule::OmniRigCATClick() {
    // Choosing the item shows the panel for this start without changing the stored choice.
    const bool stored = IfShowOmniRig();
    // ShowOnConnect reads this value from the store, so it is true just for the ConnectRig call
    // and put back afterwards. Restoring it earlier would hide the choice from the panel.
    SetIfShowOmniRig(true);
    // Needed because "Show Omni-Rig" also lands here and is not in the group. It must precede
    // ConnectRig, since CatWanted reads this check mark.
    OmniRigCAT.setChecked(true);
    StoreCatChoice();
    panel_->ConnectRig();
    SetIfShowOmniRig(stored);
}

void StationModule::NoneCATClick() {
    // Unlike the temporary change in OmniRigCATClick, this one stays stored.
    SetIfShowOmniRig(false);
    NoneCAT.setChecked(true);
    StoreCatChoice();
    // CatWanted answers false by now, so the panel is run through ConnectRig with CAT not wanted.
    panel_->ConnectRig();
}

void StationModule::TRCVR_CATExecute() {
    // With no active CAT this also selects and stores Omni-Rig, just as a click on that item does;
    // the setup dialog opens either way.
    if (!adm_.CatActive)
        OmniRigCATClick();
    ShowRigSetup();
}

void StationModule::ChangeRigExecute() {
    // Flipping cbRig also changes the radio number given to the rotator: 1 when checked, 2 when
    // not.
    panel_->cbRig.toggle();
}

void StationModule::ShowRigSetup() {
    // An open dialog is reused. A closed one deletes itself and empties setup_, so the next call
    // builds a new one and the accepted handler is connected once per dialog.
    if (!setup_) {
        setup_ = new TfmRigSetup(storage_, panel_->parentWidget());
        setup_->setAttribute(Qt::WA_DeleteOnClose);
        // Reconnects only a running link, so accepting the setup does not start CAT for someone
        // who has it off.
        connect(setup_, &QDialog::accepted, this, [this] {
            if (adm_.CatActive)
                panel_->ConnectRig();
        });
    }
    setup_->show();
    setup_->raise();
    setup_->activateWindow();
}

void StationModule::PTTSetup1Click() {
    QStringList ports = TfmPTTsetup::SerialDevices();
    bool printerPort = false;
    for (const QString& name : {QStringLiteral("LPT1"), QStringLiteral("LPT2"), QStringLiteral("LPT3")})
        if (lpt_ && lpt_->PortPresent(TLptPortConnection::PortCode(name))) {
            ports << name;
            printerPort = true;
        }
    // Why none is offered: no device, or the user may not open it (group lp).
    QString noPrinterPort;
    // The text stays empty when at least one port was found. Otherwise it is the open error if
    // opening failed, or the general sentence when the ports are open but none is present, or lpt_
    // does not exist yet.
    if (!printerPort)
        noPrinterPort = lpt_ && !lpt_->IsOpened() ? lpt_->OpenError() : QStringLiteral("The printer ports are not in use");
    TfmPTTsetup dialog(PttSettings::Read(storage_), ports, panel_->parentWidget(), noPrinterPort);
    if (ExecModal(dialog) != QDialog::Accepted)
        return;
    // Read before Save, because the comparison at the end reads the same store again; taken later,
    // both sides would be equal and the link would not be reopened.
    const RigSettings rigBefore = RigSettings::Read(storage_, 1);
    const PttSettings settings = dialog.Settings();
    settings.Save(storage_);
    if (ptt_)
        ptt_->Apply(settings);
    // The bits the antenna switch must keep come from the PTT settings, so a new PTT setup has to
    // be passed on to it.
    ApplyAntennaSettings();
    // The rig's PTT line is set when its link opens.
    if (adm_.CatActive && RigSettings::Read(storage_, 1) != rigBefore)
        panel_->ConnectRig();
}

void StationModule::SetPtt(bool on) {
    if (ptt_)
        ptt_->SetPtt(on);
}

void StationModule::ApplyKeyerSettings() {
    keyer_.SetSpeed(storage_.ReadValue(kMainWindow, QStringLiteral("CWSpeed"), 60).toInt());
    keyer_.SetLetterSpace(storage_.ReadValue(kMainWindow, QStringLiteral("CWILS"), 3).toInt());
    // Older settings may keep the dash length with a decimal comma.
    QString dash = storage_.ReadValue(kMainWindow, QStringLiteral("CWDash"), QStringLiteral("3")).toString();
    dash.replace(QLatin1Char(','), QLatin1Char('.'));
    bool ok = false;
    const double units = dash.toDouble(&ok);
    // Text that is no number, zero or a negative value leaves the keyer's present dash length
    // alone.
    if (ok && units > 0)
        keyer_.SetDashLength(units);
    keyer_.SetSound(storage_.ReadValue(kMainWindow, QStringLiteral("CWifSound"), true).toBool());
}

void StationModule::ApplyAntennaSettings() {
    if (!antenna_)
        return;
    AntennaSwitch::Settings settings;
    settings.Use = storage_.ReadValue(kMainWindow, QStringLiteral("UseAntenaSwitch"), false).toBool();
    settings.Port = storage_.ReadValue(kMainWindow, QStringLiteral("AntensLPTport"), QStringLiteral("LPT2")).toString();
    const PttSettings ptt = PttSettings::Read(storage_);
    // Ports are compared by code, not by text. With PTT and antennas both on LPT2 the PTT setup's
    // bits are kept; with PTT on LPT1 or a serial port KeepBits stays at its default.
    if (ptt.IsLpt() && TLptPortConnection::PortCode(ptt.Port) == TLptPortConnection::PortCode(settings.Port))
        settings.KeepBits = LptLineBits::UsedBits(ptt.Lpt);
    antenna_->Apply(settings);
}

void StationModule::SelectBandAntenna() {
    if (!antenna_ || !CurrentBandText)
        return;
    QString error;
    if (!antenna_->SelectBandAntenna(CurrentBandText(), ProgramBandTable(), &error) && !error.isEmpty()) {
        // The exchange stores the new text and returns the previous one. For problems A, A, B, A
        // the operator sees A, B, A, while the log gets all four. A success in between does not
        // reset the memory.
        qCWarning(lcStation) << error;
        // Said once: a band change must not bring the same message again and again.
        if (error != std::exchange(lastAntennaProblem_, error))
            emit StationMessage(error);
    }
}

void StationModule::AntenaSwitch1Click() {
    // This test covers lpt_ as well, since the same step creates lpt_ before antenna_.
    if (!antenna_)
        return;
    if (!antennaWindow_) {
        QStringList ports;
        for (const QString& name : {QStringLiteral("LPT1"), QStringLiteral("LPT2")})
            if (lpt_->PortPresent(TLptPortConnection::PortCode(name)))
                ports << name;
        antennaWindow_ = new TfmAntSwitch(*antenna_, ProgramBandTable(), ProgramAntennaTable(), storage_, ports,
                                          panel_->parentWidget());
        antennaWindow_->setAttribute(Qt::WA_DeleteOnClose);
        // The window only calls back; the settings are read and applied here, so the bits shared
        // with PTT are worked out again after its changes.
        antennaWindow_->SettingsChanged = [this] { ApplyAntennaSettings(); };
        antennaWindow_->SelectBandAntenna = [this] { SelectBandAntenna(); };
        antennaWindow_->SaveBandTable = [] {
            QString error;
            BandTableStore::SaveBandTable(&error);
            return error;
        };
    }
    antennaWindow_->show();
    antennaWindow_->raise();
    antennaWindow_->activateWindow();
}

void StationModule::ApplyRotatorSettings() {
    QString error;
    // The new link is set before the use flag, and the flag is applied even if MakeLink reports an
    // error. That error is shown each time, without the repeat check of SelectBandAntenna.
    rotator_.SetLink(RotatorSettings::Read(storage_).MakeLink(&error));
    rotator_.SetUse(USEAntennaRotators1.isChecked());
    if (!error.isEmpty()) {
        qCWarning(lcStation) << error;
        emit StationMessage(error);
    }
}

void StationModule::SoftwareforAntennaRotators1Click() {
    TfmSoftwareforAntennaRotators dialog(RotatorSettings::Read(storage_), panel_->parentWidget());
    ExecModal(dialog);
    // Closing keeps what the edits hold, as OK does.
    dialog.Settings().Save(storage_);
    ApplyRotatorSettings();
}

void StationModule::TurnRotatorToDx(int azimuth, const QString& call) {
    rotator_.SendToPstRotator(azimuth, adm_.RigFrequency, longPath_, call);
}

// With a call, the last analysed bearing is sent again. Without one, -1 stands in for the bearing
// and the call is empty; the frequency is the rig's after a rig change, but 0 after a click on
// LP/SP.
void StationModule::FollowBand(bool fromRig) {
    const QString call = CurrentCall ? CurrentCall() : QString();
    if (!call.isEmpty())
        rotator_.SendToPstRotator(adm_.DxAzimuth, adm_.RigFrequency, longPath_, call);
    else
        rotator_.SendToPstRotator(-1, fromRig ? adm_.RigFrequency : 0, longPath_, QString());
}

void StationModule::StopRotatorClick() {
    // The button is null before the bar is made and again after the window has destroyed it.
    if (!stopRotator_)
        return;
    if (!rotator_.Stopped()) {
        rotator_.PstRotatorStopPark(true, false);
        rotator_.SetRotatorStopped(true);
        stopRotator_->setText(QString());
        stopRotator_->setIcon(stopRotator_->style()->standardIcon(QStyle::SP_MediaStop));
        return;
    }
    // The stop is lifted before the call is analysed again, so that the analysis finds the rotator
    // free to follow.
    rotator_.SetRotatorStopped(false);
    stopRotator_->setIcon(QIcon());
    stopRotator_->setText(QStringLiteral("S"));
    if (ReanalyseCall)
        ReanalyseCall();
}

// Both outputs are driven: the lines on the printer port, if they exist, and the rotator program.
// Left wins if both flags are set; neither means rest, which is how a released button ends the
// turn.
void StationModule::TurnRotator(bool left, bool right) {
    if (antenna_)
        antenna_->SetRotatorLines(left ? AntennaSwitch::TurnLeft : right ? AntennaSwitch::TurnRight : AntennaSwitch::Rest);
    rotator_.PstRotatorTurn(left, right);
}

QToolBar* StationModule::MakeRotatorBar(QWidget* parent) {
    auto* bar = new QToolBar(QStringLiteral("Rotator"), parent);
    bar->setObjectName(QStringLiteral("RotatorToolBar"));
    auto* longPath = new QCheckBox(QStringLiteral("LP/SP"), bar);
    longPath->setObjectName(QStringLiteral("cbLP_SP"));
    longPath->setChecked(longPath_);
    // clicked, unlike toggled, is not emitted by setChecked, so code that sets the box does not
    // store a value or move the rotator.
    connect(longPath, &QCheckBox::clicked, this, [this](bool checked) {
        // Set before FollowBand, which sends longPath_ along.
        longPath_ = checked;
        storage_.SaveValue(kMainWindow, QStringLiteral("cbLP_SP_Checked"), checked);
        FollowBand(false);
    });
    bar->addWidget(longPath);
    const auto button = [bar](const char* name, const QString& text, const QString& hint) {
        auto* made = new QToolButton(bar);
        made->setObjectName(QString::fromLatin1(name));
        made->setText(text);
        made->setToolTip(hint);
        bar->addWidget(made);
        return made;
    };
    stopRotator_ = button("btStopAntennaRotator", QStringLiteral("S"), QStringLiteral("Stop Antenna Rotator"));
    connect(stopRotator_, &QToolButton::clicked, this, &StationModule::StopRotatorClick);
    QToolButton* park = button("BitBtn2", QStringLiteral("P"), QStringLiteral("Park Antenna Rotator"));
    connect(park, &QToolButton::clicked, this, [this] { rotator_.PstRotatorStopPark(false, true); });
    QToolButton* left = button("SpeedButton10", QStringLiteral("<"), QStringLiteral("The antenna in the left"));
    QToolButton* right = button("SpeedButton11", QStringLiteral(">"), QStringLiteral("The antenna in the right"));
    connect(left, &QToolButton::pressed, this, [this] { TurnRotator(true, false); });
    connect(right, &QToolButton::pressed, this, [this] { TurnRotator(false, true); });
    for (QToolButton* turn : {left, right})
        connect(turn, &QToolButton::released, this, [this] { TurnRotator(false, false); });
    return bar;
}
