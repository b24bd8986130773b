/*
 * Opens and closes the digital-mode window and stands between it and the main window, the rig and
 * the log. MMVari1Click notes the entry's mode and the interface settings, builds the window with
 * its transmitter, macros and CW parts, lets others attach through WindowOpening and only then
 * starts the engine. While it is open the window calls back here as its host, and the calls are
 * passed on to the station, the entry panel or the arranger. WindowClosed gives back what was
 * noted. The helper parts refer to the window and must go before it, and shuttingDown_ keeps a
 * close at exit from touching the entry and the layout.
 */
#include "app/DigitalModeCommands.h"

#include "app/AuxiliaryWindows.h"
#include "app/ContestCommands.h"
#include "app/CwTypeBarCommands.h"
#include "app/LayoutMenuItems.h"
#include "app/MainMenuItems.h"
#include "app/MainWindowActions.h"
#include "app/MainWindowArranger.h"
#include "app/MainWindowControls.h"
#include "app/MainWindowHost.h"
#include "app/MainWindowState.h"
#include "app/NewQsoPanel.h"
#include "cluster/TfmMap.h"
#include "cluster/telnet/TelnetPanel2.h"
#include "cluster/weather/TfmAccuWeather.h"
#include "data/TAdm.h"
#include "data/settings/TIni.h"
#include "digimode/MmvariModem.h"
#include "digimode/cw/DigitalCw.h"
#include "digimode/cw/DocumentCwTxText.h"
#include "digimode/macros/DigitalMacros.h"
#include "digimode/macros/TransmitterMacros.h"
#include "digimode/sound/MasterVolume.h"
#include "digimode/sound/QtSoundPorts.h"
#include "digimode/transmit/DigitalTransmitter.h"
#include "digimode/window/DigitalMapPanel.h"
#include "digimode/window/FrequencyController.h"
#include "digimode/window/TfmMMvari.h"
#include "logbook/grid/LogGridView.h"
#include "platform/OutsideMessageServer.h"
#include "station/StationModule.h"
#include "station/rig/OmniRigParams.h"
#include "station/rig/TfmOmniRig.h"
#include "widgets/FormStorage.h"
#include "widgets/OperatorDialogs.h"

#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>

// The station and the message server may be null. The window then still opens, but orders to the
// rig, the PTT and outside programs do nothing.
DigitalModeCommands::DigitalModeCommands(TAdm& adm, QMainWindow& window, MainWindowHost& host,
                                         MainWindowControls& controls, MainWindowState& windowState,
                                         MainMenuItems& menuItems, MainWindowActions& windowActions,
                                         StationModule* station, OutsideMessageServer* messages)
    : QObject(&window), MMVari1(QStringLiteral("Digital modes")), adm_(adm), messages_(messages),
      main_(window), host_(host), controls_(controls), windowState_(windowState), menuItems_(menuItems),
      windowActions_(windowActions), station_(station), entryFields_(adm, host, controls) {
    MMVari1.setObjectName(QStringLiteral("MMVari1"));
    MasterVolumeEndpoint = MasterVolume::OfDefaultPlayback();
    // Called once for each window that is opened. Without a station the modem is made with its
    // defaults and does not share a serial port.
    CreateEngine = [this]() -> std::unique_ptr<MmvariEngine> {
        if (!station_)
            return std::make_unique<MmvariModem>();
        // The modem keys PTT on the station's own descriptor of the port.
        return std::make_unique<MmvariModem>(QtSoundPorts::Factory(), nullptr,
                                             [this](const QString& device, QString* error) {
                                                 return station_->Ptt().ShareSerial(device, error);
                                             });
    };
    connect(&MMVari1, &QAction::triggered, this, &DigitalModeCommands::MMVari1Click);
    // The menu is found by its object name, so the name has to be set on a menu created here for
    // later searches to find the same one instead of adding a second.
    QMenu* modules = main_.menuBar()->findChild<QMenu*>(QStringLiteral("Modules1"));
    if (!modules) {
        modules = main_.menuBar()->addMenu(QStringLiteral("Modules"));
        modules->setObjectName(QStringLiteral("Modules1"));
    }
    modules->addAction(&MMVari1);
    if (station_) {
        connect(&station_->Panel(), &TfmOmniRig::RigStateChanged, this, &DigitalModeCommands::RigRefreshed);
        // The station's panel keeps this callback and may still call it after this object is gone;
        // the QPointer then makes the answer false.
        station_->Panel().DigitalWindowOpen = [self = QPointer<DigitalModeCommands>(this)] {
            return self && self->Window();
        };
    }
}

void DigitalModeCommands::LogOpening() {
    if (window_)
        window_->close();
}

void DigitalModeCommands::LastQsoLinesChanged() {
    if (window_)
        window_->FormResize();
}

// The flag must be set before the window closes, since closing calls back into WindowClosed, which
// would otherwise rearrange the layout and write to the entry during exit.
DigitalModeCommands::~DigitalModeCommands() {
    shuttingDown_ = true;
    CloseWindow();
}

// Closing comes first, while the parts the window may ask for still exist. The CW, macro and
// transmitter parts go next because they refer to the window, and the window is deleted last.
void DigitalModeCommands::CloseWindow() {
    // The window asks its host while it closes: it closes and goes first.
    if (window_)
        window_->close();
    cw_.reset();
    macros_.reset();
    transmitter_.reset();
    // Takes the window from the QPointer and deletes it at the end of the scope. If the window has
    // already been deleted the pointer is null and nothing happens.
    const std::unique_ptr<TfmMMvari> window(window_.data());
}

// The setting counts as off when it was never stored.
void DigitalModeCommands::OpenAtStart() {
    if (Storage().ReadValue(QStringLiteral("TfmEditNewQso"), QStringLiteral("IfShowMMari"), false).toBool())
        MMVari1Click();
}

void DigitalModeCommands::MMVari1Click() {
    // A log name of blanks counts as no log. The command to open a log is run instead, and the
    // digital window is not opened by this click.
    if (adm_.CurrentLog.LogFileName.trimmed().isEmpty()) {
        menuItems_.Openlog1.trigger();
        return;
    }
    // Runs before the test for an open window, so choosing the command again still empties the
    // entry.
    EmptyQso();
    // Chosen again while the window is open, the entry shows the window's
    // mode and the interface the window chose: what to give back at close
    // stays what was there before.
    if (window_)
        return;
    // Must be read before the window exists, as the window sets the entry's mode through
    // SetEntryMode; WindowClosed puts this value back.
    modeAtOpening_ = EntryMode();
    PrepareMainWindow();
    window_ = new TfmMMvari(CreateEngine(), *this, &main_);
    window_->setPalette(main_.palette());
    // From here the order is fixed: the transmitter needs the window, and ConnectTransmitSide
    // further down uses the transmitter, the macros and the CW part without creating any of them.
    AttachTransmitter();
    macros_ = std::make_unique<DigitalMacros>(*window_);
    cw_ = std::make_unique<DigitalCw>(*window_);
    auto* map = new DigitalMapPanel(*window_);
    connect(map, &DigitalMapPanel::MapVisibilityChanged, this,
            [this, map](bool visible) {
                // DigitalMapShown stands first in the condition so that the arranger learns of the
                // change even at exit; only the new layout is left out then.
                if (DigitalMapShown(visible, map->MapPnel) && !shuttingDown_)
                    windowActions_.ArrangeLayoutReported();
            });
    ConnectTransmitSide();
    // In the rig mode CW the buttons hold the Morse macros; SSB and FM keep what is loaded.
    connect(window_, &TfmMMvari::ModeApplied, macros_.get(), [this] {
        // The transmitter may already be gone while the macros still receive the signal.
        if (transmitter_)
            macros_->ModeApplied(transmitter_->RigModeText());
    });
    // Their buttons sit in the window's panels: they go before the window does.
    connect(window_, &TfmMMvari::Closed, this, [this] {
        // The CW part and the macros go before cwText_ and macroTransmit_, since they were given a
        // reference and a plain pointer to these.
        cw_.reset();
        macros_.reset();
        cwText_.reset();
        macroTransmit_.reset();
    });
    // Whoever fetched the weather, "Get forecast" tells the new one.
    if (auto* windows = main_.findChild<AuxiliaryWindows*>())
        connect(windows, &AuxiliaryWindows::WeatherReplaced, window_, [this] {
            window_->tbGet_forecast.setToolTip(TfmAccuWeather::ForecastHint(Storage()));
        });
    // Sent before the engine starts, so that listeners such as DigitalEntryCommands have their
    // panels and callbacks attached when the first results arrive.
    emit WindowOpening(*window_);
    window_->StartEngine();
}

// The links to the rig and the PTT are filled only with a station and otherwise stay empty.
// Saving, the transceiver mode and the CW type setting do not depend on it.
void DigitalModeCommands::AttachTransmitter() {
    TransmitLinks links;
    if (station_) {
        links.Lines = &station_->Ptt();
        links.Lpt = &station_->Lpt();
        links.SetRigParam = [this](int param) { station_->Panel().SetRigParam(param); };
        links.ModeParamByName = [this](const QString& name) { return station_->Panel().ModeParamByName(name); };
        links.SetRigMode = [this](const QString& name) { station_->Panel().SetRigMode(name); };
        links.StartFrequencyStep = [this](int hz) { station_->Panel().StartFrequencyStep(hz); };
        links.StopFrequencyStep = [this] { station_->Panel().StopFrequencyStep(); };
    }
    links.SaveQso = [this] {
        if (controls_.NewQSOPanel)
            controls_.NewQSOPanel->SaveQso.trigger();
    };
    // The log data fills in the third argument; when it leaves that untouched, the result is an
    // empty string.
    links.TransceiverMode = [this](const QString& band, const QString& mode) {
        QString trcvrMode;
        adm_.GetTransceiverMode(band, mode, trcvrMode);
        return trcvrMode;
    };
    // Read from the settings at each call, so a change made while the window is open counts at
    // once.
    links.IfCwType = [this] { return Storage().ReadValue(QStringLiteral("TfmEditNewQso"), QStringLiteral("IfCwType"), false).toBool(); };
    transmitter_ = std::make_unique<DigitalTransmitter>(*window_, std::move(links));
    connect(window_, &TfmMMvari::Closed, this, [this] { transmitter_.reset(); });
    // Spot alerts would be heard on the air: a transmission turns them off.
    connect(&transmitter_->Flow(), &TransmitFlow::TxStateShown, this,
            [this](const QString&, bool, bool sending) {
                // Acts on the start of a transmission only. The end of it does not switch the two
                // alerts on again.
                if (!sending)
                    return;
                if (auto* cluster = main_.findChild<TelnetPanel2*>()) {
                    cluster->cbTelnet_Voice_info.setChecked(false);
                    cluster->cbTelnet_CWVoice_info.setChecked(false);
                }
            });
}

void DigitalModeCommands::PrepareMainWindow() {
    if (auto* contest = main_.findChild<ContestCommands*>())
        contest->CloseContestWindow();
    if (auto* cwType = main_.findChild<CwTypeBarCommands*>(); cwType && cwType->Bar())
        cwType->Bar()->close();
    QAction& standard = menuItems_.Standartscreensize;
    QAction& many = host_.Arranger().Items().Action(PanelPlacement::ManyWindows);
    // Noted whether or not the standard interface is in use, because the user may switch that
    // option on while the window is open and WindowClosed then needs these values.
    standardAtOpening_ = standard.isChecked();
    manyWindowsAtOpening_ = many.isChecked();
    if (UseStandardInterface()) {
        standard.setChecked(true);
        many.setChecked(false);
    }
}

// Read afresh each time, so opening and closing may see different answers if the option is changed
// in between.
bool DigitalModeCommands::UseStandardInterface() const {
    return host_.Arranger().Items().UseStandartinterfaceinDigimode1.isChecked();
}

FormStorage& DigitalModeCommands::Storage() {
    return host_.FormStorage1();
}

TIni& DigitalModeCommands::MainIni() {
    return host_.MainIni();
}

QString DigitalModeCommands::EntryMode() const {
    return controls_.NewQSOPanel ? controls_.NewQSOPanel->Mode.currentText() : QString();
}

// Does nothing at exit, when the entry panel may be on its way out.
void DigitalModeCommands::SetEntryMode(const QString& mode) {
    if (shuttingDown_ || !controls_.NewQSOPanel)
        return;
    controls_.NewQSOPanel->SetMode(mode);
    controls_.NewQSOPanel->Mode.setCurrentText(mode);
}

void DigitalModeCommands::EmptyQso() {
    if (!shuttingDown_ && controls_.NewQSOPanel)
        controls_.NewQSOPanel->EmptyQSO.trigger();
}

void DigitalModeCommands::FrequencyChanged(int hz) {
    if (!shuttingDown_)
        windowActions_.FrequencyChanged(hz);
}

// Passes the rig's frequency and mode on to the window together with the side of the waterfall,
// which is worked out from them, two check boxes of the rig panel and the stored ICOM setting.
void DigitalModeCommands::RigRefreshed() {
    if (!window_ || !station_)
        return;
    const TfmOmniRig& rig = station_->Panel();
    const bool showIcom = host_.FormStorage1()
                              .ReadValue(QStringLiteral("TfmOmniRig"), QStringLiteral("ShowICOM"), false)
                              .toBool();
    window_->RigRefreshed(adm_.RigFrequency, adm_.RigMode,
                          FrequencyController::WaterfallLsb(adm_.RigFrequency, adm_.RigMode,
                                                            rig.cb_DIG_LSB.isChecked(),
                                                            rig.cbDIG_mode_in_YAESU.isChecked(), showIcom));
}

// The change of text also reaches DigitalEntryCommands, which listens to this drop-down and has
// the contest panel update its number.
void DigitalModeCommands::SetBand(const QString& band) {
    if (controls_.NewQSOPanel)
        controls_.NewQSOPanel->Band.setCurrentText(band);
}

// The same frequency in units of 100 Hz and of 10 Hz. Both are stored as given and not compared,
// so the caller must derive them from one value: 14 074 000 Hz gives 140740 and 1407400.
void DigitalModeCommands::SetLogFrequency(int hundredHz, int tenHz) {
    adm_.LogFrequency = hundredHz;
    adm_.LogFrequencyTenHz = tenHz;
}

bool DigitalModeCommands::CatActive() const {
    return adm_.CatActive;
}

int DigitalModeCommands::RigFrequency() const {
    return adm_.RigFrequency;
}

int DigitalModeCommands::RigMode() const {
    return adm_.RigMode;
}

// Without a station the answer is false, the same as for an unchecked box.
bool DigitalModeCommands::DigModeInYaesu() const {
    return station_ && station_->Panel().cbDIG_mode_in_YAESU.isChecked();
}

void DigitalModeCommands::SetRigFrequency(int hz) {
    if (station_)
        station_->Panel().SetRigFrequency(OmniRigParam::FREQ, hz);
}

void DigitalModeCommands::RefreshRig() {
    if (station_)
        station_->Panel().RefreshRig();
}

void DigitalModeCommands::ClearCallStatusCache() {
    adm_.CallStatusCache.clear();
}

void DigitalModeCommands::SetIcomPower(int power) {
    if (station_)
        station_->Panel().SetIcomPower(power);
}

// Only stores the address as text in the rig panel's settings; nothing is sent to the rig here.
void DigitalModeCommands::SetCivAddress(const QString& hex) {
    host_.FormStorage1().SaveValue(QStringLiteral("TfmOmniRig"), QStringLiteral("RigID"), hex);
}

void DigitalModeCommands::LptPttOff() {
    if (station_)
        station_->Ptt().LptPttOff();
}

void DigitalModeCommands::TrcvrCat() {
    if (station_)
        station_->TRCVR_CAT.trigger();
}

QString DigitalModeCommands::MainTimeText() const {
    return controls_.NewQSOPanel ? controls_.NewQSOPanel->mTime.text() : QString();
}

QStringList DigitalModeCommands::LastQsoLines() const {
    return windowState_.FLastQsoLines;
}

void DigitalModeCommands::RefreshWeather() {
    if (auto* windows = main_.findChild<AuxiliaryWindows*>())
        windows->RefreshWeather();
}

// The number is sent as decimal text, so 3 goes out as "AudioRecorder__Message 3".
void DigitalModeCommands::AudioRecorderMessage(int wParam) {
    // The recorder is an outside program: it hears the line on the outside-program socket when it runs.
    if (messages_)
        messages_->Broadcast("AudioRecorder__Message " + QByteArray::number(wParam));
}

OperatorDialogs* DigitalModeCommands::Dialogs() {
    return &host_.Dialogs();
}

QColor DigitalModeCommands::WindowColor() const {
    return main_.palette().color(QPalette::Window);
}

// Without a log grid this and the two colours below are invalid QColor values, which a caller can
// tell with isValid().
QColor DigitalModeCommands::GridColor() const {
    return controls_.DBGrid1 ? controls_.DBGrid1->palette().color(QPalette::Base) : QColor();
}

QColor DigitalModeCommands::GridFontColor() const {
    return controls_.DBGrid1 ? controls_.DBGrid1->palette().color(QPalette::Text) : QColor();
}

QColor DigitalModeCommands::GridTitleFontColor() const {
    return controls_.DBGrid1 ? controls_.DBGrid1->palette().color(QPalette::ButtonText) : QColor();
}

// Empty when there is no playback device to ask, which is not the same as a volume of 0.
std::optional<double> DigitalModeCommands::MasterVolumeScalar() {
    return MasterVolumeEndpoint ? MasterVolumeEndpoint->Scalar() : std::nullopt;
}

// With the user's own interface, opening the window leaves the layout as it is.
void DigitalModeCommands::WindowOpened() {
    if (UseStandardInterface())
        host_.Arranger().ArrangeLayout();
}

// Tells whether the state changed, so that callers rearrange the layout only when needed. A
// repeated report of the same state returns false and touches nothing.
bool DigitalModeCommands::DigitalMapShown(bool visible, QWidget* panel) {
    MainWindowArranger& arranger = host_.Arranger();
    if (arranger.MMvariVisible == visible)
        return false;
    arranger.MMvariVisible = visible;
    // The arranger's pointer is dropped before the globe is taken back, so it no longer names a
    // panel that is about to go with the window.
    arranger.DigitalMapPanel = visible ? panel : nullptr;
    // The globe leaves the window's panel at once: it must never go with the window.
    if (!visible)
        arranger.Map().TakeBackPanel();
    return true;
}

// The map is given back first and in every case, even at exit. After that the layout is arranged
// once at most: with the user's own interface only if the map was shown, with the standard
// interface each time, after the two noted check marks are restored.
void DigitalModeCommands::WindowClosed() {
    const bool mapGivenBack = DigitalMapShown(false, nullptr);
    if (!shuttingDown_ && mapGivenBack && !UseStandardInterface())
        windowActions_.ArrangeLayoutReported();
    if (!shuttingDown_ && UseStandardInterface()) {
        menuItems_.Standartscreensize.setChecked(standardAtOpening_);
        host_.Arranger().Items().Action(PanelPlacement::ManyWindows).setChecked(manyWindowsAtOpening_);
        host_.Arranger().ArrangeLayout();
    }
    // The entry goes back to the mode it had before the window opened.
    SetEntryMode(QStringLiteral("?"));
    // The mode noted by MMVari1Click. At exit this call and EmptyQso below return without touching
    // the entry.
    SetEntryMode(modeAtOpening_);
    EmptyQso();
}

void DigitalModeCommands::SplitOff() {
    if (station_)
        station_->Panel().SplitOff();
}

void DigitalModeCommands::SetSplit(double offsetKHz) {
    if (station_)
        station_->Panel().SetSplit(offsetKHz);
}

// Sent only while CAT is active. The reply length of 0 and the empty reply end mean that no answer
// is awaited.
void DigitalModeCommands::SendRigCommand(const QByteArray& command) {
    if (station_ && adm_.CatActive)
        station_->Panel().SelectedRig().SendCustomCommand(command, 0, QByteArray());
}

// Index 2 is the third entry, so the list must hold at least three; with fewer the choice stays as
// it is.
void DigitalModeCommands::SetQslQueued() {
    if (controls_.NewQSOPanel && controls_.NewQSOPanel->cbQSLSent.count() > 2)
        controls_.NewQSOPanel->cbQSLSent.setCurrentIndex(2);
}

// Null without a station, so the caller has to test it.
TCWtype* DigitalModeCommands::Keyer() {
    return station_ ? &station_->Keyer() : nullptr;
}

void DigitalModeCommands::SetStationPtt(bool on) {
    if (station_)
        station_->SetPtt(on);
}

void DigitalModeCommands::SetKeyLine(bool down) {
    if (station_)
        station_->Ptt().SetKey(down);
}

void DigitalModeCommands::SendOutsideMessage(const QByteArray& line) {
    if (messages_)
        messages_->Broadcast(line);
}

// Joins the macros and the CW part to the transmitter. It is left out when the transmitter has no
// text window, and the macros and CW then stay without these links.
void DigitalModeCommands::ConnectTransmitSide() {
    if (!transmitter_ || !transmitter_->TxWindow)
        return;
    DigitalTransmitter& transmitter = *transmitter_;
    macroTransmit_ = std::make_unique<TransmitterMacros>(transmitter);
    // The macros get a plain pointer, so macroTransmit_ must live at least as long as they use it.
    macros_->SetTransmit(macroTransmit_.get());
    macros_->RigModeText = [&transmitter] { return transmitter.RigModeText(); };
    // The test is needed because CloseWindow destroys the macros before the transmitter that holds
    // this callback.
    transmitter.MacroRunner = [this](const QString& text) {
        if (macros_)
            macros_->RunMacro(text);
    };
    QPlainTextEdit* tx = transmitter.TxWindow;
    // The CW part takes its text from the document of the transmit window, the same text the user
    // types into.
    cwText_ = std::make_unique<DocumentCwTxText>(*tx->document());
    cw_->SetTxText(*cwText_);
    // Without a keying object the transmitter's CW callbacks stay unset. Those set here test cw_
    // again when called, because it goes before the transmitter in CloseWindow.
    if (DigitalCwKeying* keying = cw_->Keying()) {
        transmitter.CwReady = [this] { return cw_ && cw_->CwKeyerReady(); };
        transmitter.CwStart = [this] {
            if (cw_)
                cw_->StartCwSending();
        };
        transmitter.CwBusy = [this] { return cw_ && cw_->IsTransmitting(); };
        transmitter.CwStop = [this] {
            if (cw_ && cw_->Keying())
                cw_->Keying()->Stop();
        };
        // The state of CW sending enters the same flow object that the transmitter uses, so
        // whoever listens to TxStateShown there can follow CW as well.
        connect(keying, &DigitalCwKeying::TxState, &transmitter.Flow(), &TransmitFlow::MMVARITxState);
        // In automatic CQ the end of one CW call starts the countdown to the next; otherwise the
        // end has no further effect here. The flow is the receiver, so the connection ends with it
        // and the captured transmitter is not used afterwards.
        connect(keying, &DigitalCwKeying::Ended, &transmitter.Flow(), [&transmitter] {
            if (transmitter.Flow().FAutoCQ())
                transmitter.Flow().StartAutoCQCountdown();
        });
    }
}
