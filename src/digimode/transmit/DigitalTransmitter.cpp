/*
 * Joins the engine, the transmit flow, the PTT handler and the sound-card levels to the controls
 * it puts into the digital-mode window. Clicks, shortcuts and engine signals go to the flow, which
 * works back on the window through the host methods and reports its state for the buttons and the
 * status bar. The rig mode text is shared by PTT, levels and rig modulation; while it is empty,
 * the engine's own mode counts. Construction order matters: levels and flow exist before the
 * controls that use them, and the window learns of the transmit side last.
 */
#include "digimode/transmit/DigitalTransmitter.h"

#include "digimode/ModeCatalog.h"
#include "digimode/sound/QtSoundPorts.h"
#include "digimode/transmit/PttPortList.h"
#include "digimode/transmit/RigModulation.h"
#include "digimode/transmit/TransmitStores.h"
#include "digimode/transmit/TxWindowMenu.h"
#include "digimode/window/DigitalWindowFrame.h"
#include "digimode/window/DigitalWindowHost.h"
#include "digimode/window/ReceiveSide.h"
#include "digimode/window/StoredViewCheck.h"
#include "station/lines/PttSettings.h"
#include "station/lines/PttSwitch.h"
#include "station/lines/TLptPortConnection.h"
#include "station/ptt/TfmPTTsetup.h"
#include "widgets/EventFilterRemoval.h"
#include "widgets/FormStorage.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QVBoxLayout>

DigitalTransmitter::DigitalTransmitter(DigitalWindowFrame& window, TransmitLinks links)
    : window_(window), links_(std::move(links)) {
    setObjectName(QStringLiteral("DigitalTransmitter"));
    // The panel and its editor are made here and not in BuildControls, because the flow needs the
    // editor's document.
    auto* panel = new QWidget;
    TxWindow = new QPlainTextEdit(panel);
    BtnTX = new QToolButton(panel);
    BtnTXOFF = new QToolButton(panel);
    FormStorage& storage = window_.Host().Storage();
    // The card's levels are saved before the window changes any.
    levels_ = std::make_unique<MixerLevels>(storage, mixerRx_, mixerTx_);
    // The lists are functions, so device names are asked for at each use. They are set before
    // ApplyMixerLevels so that it can already use them.
    levels_->RecordingDevices = [] { return QtSoundPorts::RecordingDeviceNames(); };
    levels_->PlaybackDevices = [] { return QtSoundPorts::PlaybackDeviceNames(); };
    levels_->ApplyMixerLevels(true);

    flow_ = std::make_unique<TransmitFlow>(window_.Engine(), *TxWindow->document(), *this, storage);
    // Without the station's lines there is no PTT handler, and the engine's OnPTT signal has no
    // effect.
    if (links_.Lines) {
        ptt_ = std::make_unique<PttHandler>(window_.Engine(), storage, *links_.Lines);
        ptt_->CatActive = [this] { return window_.Host().CatActive(); };
        // Evaluated at each call, because ModeApplied changes the text long after the handler is
        // built.
        ptt_->RigModeActive = [this] { return !rigModeText_.isEmpty(); };
        ptt_->SetIcomPower = [this](int power) { window_.Host().SetIcomPower(power); };
        ptt_->SetRigParam = links_.SetRigParam;
        ptt_->AppendPendingRx = [this](const QString& text) {
            QPlainTextEdit* rx = window_.RxWindow[0];
            // insertPlainText writes at the cursor and replaces a selection, so the cursor goes to
            // the end first.
            rx->moveCursor(QTextCursor::End);
            rx->insertPlainText(QString(text).remove(QLatin1Char('\r')));
        };
    }
    BuildControls();

    MmvariEngine& engine = window_.Engine();
    // The flow is the context object of its own connections, so they end with it and no engine
    // signal reaches a destroyed flow.
    connect(&engine, &MmvariEngine::OnGetTxChar, flow_.get(), [this] { flow_->MMVARIGetTxChar(); });
    connect(&engine, &MmvariEngine::OnTxState, flow_.get(), &TransmitFlow::MMVARITxState);
    connect(&engine, &MmvariEngine::OnPTT, this, [this](int wTX) {
        if (ptt_)
            ptt_->MMVARIPTT(wTX);
    });
    // hz is a whole number shown with one decimal: 1500 gives "Tx:1500.0 Hz".
    connect(&engine, &MmvariEngine::OnTxCarrier, this, [this](int hz) {
        window_.StatusBar.SetText(2, QStringLiteral("Tx:%1 Hz").arg(QString::number(hz, 'f', 1)));
    });
    // Only channel 0 steers the rig; a carrier change on another channel leaves the rig's mode
    // alone.
    connect(&engine, &MmvariEngine::OnRxCarrier, this, [this](int channel) {
        if (channel == 0)
            SetRigModulation();
    });
    connect(&engine, &MmvariEngine::OnRxChar, this, [this](int channel) {
        if (channel == 0)
            flow_->RxCharReceived();
    });
    connect(TxWindow, &QPlainTextEdit::cursorPositionChanged, flow_.get(), &TransmitFlow::TxWindowChanged);
    connect(flow_.get(), &TransmitFlow::TxStateShown, this, &DigitalTransmitter::ShowTxState);
    connect(flow_.get(), &TransmitFlow::AutoCqShown, this, [this](const QString& text, bool raised) {
        window_.StatusBar.SetText(7, text);
        window_.StatusBar.SetLowered(7, !raised);
    });
    // Done last, because the window may call the transmit side from here on, and ModeApplied, for
    // one, needs the levels panel.
    window_.SetTransmitSide(this);
}

DigitalTransmitter::~DigitalTransmitter() {
    RemoveEventFilters(*this);
    // The window outlives this object, so it must not keep a pointer to it.
    window_.SetTransmitSide(nullptr);
}

// Relies on levels_ and flow_ being set: the levels panel takes a reference to the first, and many
// actions connect straight to the second.
void DigitalTransmitter::BuildControls() {
    TxWindow->setObjectName(QStringLiteral("TxWindow"));
    // Tab is typed into the text instead of moving the focus.
    TxWindow->setTabChangesFocus(false);
    // Room for an exchange line while the contest panel and the map stand beside it.
    TxWindow->setMinimumWidth(240);
    TxWindow->installEventFilter(this);
    const FormStorage& storage = window_.Host().Storage();
    TxWindow->setFont(QFont(storage.ReadValue(TransmitStores::Digital, QStringLiteral("MMFontName"),
                                             QStringLiteral("Courier New"))
                               .toString(),
                           storage.ReadValue(TransmitStores::Digital, QStringLiteral("MMFontSize"), 10).toInt()));
    BtnTX->setObjectName(QStringLiteral("BtnTX"));
    BtnTX->setText(QStringLiteral("TX"));
    BtnTX->setCheckable(true);
    BtnTX->setToolTip(QStringLiteral("Ctrl+Ins, Shift+Ins, Ins"));
    // With this policy a right click emits customContextMenuRequested, which is used below to
    // sound a tone instead of opening a menu.
    BtnTX->setContextMenuPolicy(Qt::CustomContextMenu);
    BtnTXOFF->setObjectName(QStringLiteral("BtnTXOFF"));
    BtnTXOFF->setText(QStringLiteral("TX OFF"));
    BtnTXOFF->setCheckable(true);
    for (QToolButton* button : {BtnTX, BtnTXOFF})
        button->setMinimumSize(64, 28);

    QWidget* panel = TxWindow->parentWidget();
    auto* row = new QHBoxLayout(panel);
    row->setContentsMargins(0, 0, 0, 0);
    auto* buttons = new QVBoxLayout;
    buttons->addWidget(BtnTX);
    buttons->addWidget(BtnTXOFF);
    buttons->addStretch();
    row->addLayout(buttons);
    row->addWidget(TxWindow, 1);
    Levels = new LevelsPanel(window_.Host().Storage(), *levels_, panel);
    Levels->CatActive = [this] { return window_.Host().CatActive(); };
    Levels->RigModeActive = [this] { return !rigModeText_.isEmpty(); };
    Levels->SetIcomPower = [this](int power) { window_.Host().SetIcomPower(power); };
    auto* levelsColumn = new QVBoxLayout;
    levelsColumn->addWidget(Levels);
    // Takes a reference to the levels panel, so it can be made only after it.
    volume_ = std::make_unique<VolumeCommands>(window_, *levels_, *Levels);
    levelsColumn->addWidget(BuildStepButtons());
    levelsColumn->addStretch();
    row->addLayout(levelsColumn);
    // The panel has no parent until this call hands it to the TX place.
    window_.TxPlace().addWidget(panel);

    connect(BtnTX, &QToolButton::clicked, this, [this](bool down) {
        flow_->BtnTXClick(down);
        // The click took the focus to the button; giving it back lets the operator type on at
        // once.
        TxWindow->setFocus();
    });
    connect(BtnTX, &QWidget::customContextMenuRequested, this, [this] { window_.Engine().SendTone(4); });
    connect(BtnTXOFF, &QToolButton::clicked, this, [this] {
        flow_->BtnTXOFFClick();
        TxWindow->setFocus();
    });

    OnTx1.setObjectName(QStringLiteral("OnTx"));
    OnTx1.setShortcuts({QKeySequence(Qt::CTRL | Qt::Key_Insert), QKeySequence(Qt::Key_Insert),
                        QKeySequence(Qt::SHIFT | Qt::Key_Insert)});
    // Window context makes the keys work wherever the focus is in the window, not just in the TX
    // editor.
    OnTx1.setShortcutContext(Qt::WindowShortcut);
    connect(&OnTx1, &QAction::triggered, this, [this] { OnTx(); });
    EscAction.setObjectName(QStringLiteral("EscAction"));
    EscAction.setShortcut(QKeySequence(Qt::Key_Escape));
    EscAction.setShortcutContext(Qt::WindowShortcut);
    connect(&EscAction, &QAction::triggered, flow_.get(), &TransmitFlow::EscapePressed);
    TunetransmitterAction.setObjectName(QStringLiteral("TunetransmitterAction"));
    connect(&TunetransmitterAction, &QAction::triggered, flow_.get(), &TransmitFlow::TuneTransmitter);
    StoptuningAction.setObjectName(QStringLiteral("StoptuningAction"));
    // Stays disabled until ShowTxState reports tuning.
    StoptuningAction.setEnabled(false);
    connect(&StoptuningAction, &QAction::triggered, flow_.get(), &TransmitFlow::StopTuning);
    ClearTXwindow.setObjectName(QStringLiteral("ClearTXwindow"));
    connect(&ClearTXwindow, &QAction::triggered, flow_.get(), &TransmitFlow::ClearTXwindow);
    PTTSetup1.setObjectName(QStringLiteral("PTTSetup1"));
    connect(&PTTSetup1, &QAction::triggered, this, &DigitalTransmitter::PTTSetup1Click);
    // A shortcut works only when its action belongs to a widget. These two are on no toolbar or
    // menu, so the window itself holds them.
    window_.addAction(&OnTx1);
    window_.addAction(&EscAction);
    window_.ToolBar1.addAction(&TunetransmitterAction);
    window_.ToolBar1.addAction(&StoptuningAction);
    window_.ToolBar1.addAction(&ClearTXwindow);
    window_.Configure1.addAction(&PTTSetup1);
    Setuppanel1.setObjectName(QStringLiteral("Setuppanel1"));
    KeepViewCheck(Setuppanel1, window_.Host().Storage(), true, [this](bool on) { window_.Panel5.setVisible(on); },
                  this);
    window_.View1.addAction(&Setuppanel1);
    ToolButton1.setObjectName(QStringLiteral("ToolButton1"));
    connect(&ToolButton1, &QAction::triggered, this, [this] {
        SaveQso();
        // The contact was dealt with by hand, so the flow must not still hold a save as pending;
        // the same goes for emptying it below.
        flow_->FSaveQsoPending = false;
    });
    ToolButton2.setObjectName(QStringLiteral("ToolButton2"));
    connect(&ToolButton2, &QAction::triggered, this, [this] {
        window_.Host().EmptyQso();
        flow_->FSaveQsoPending = false;
    });
    window_.ToolBar1.addAction(&ToolButton1);
    window_.ToolBar1.addAction(&ToolButton2);
    TxWindowsClearAll.setObjectName(QStringLiteral("TxWindowsClearAll"));
    connect(&TxWindowsClearAll, &QAction::triggered, flow_.get(), &TransmitFlow::ClearTXwindow);
    // The sent position moves during a transmission, so the menu gets a function that reads it
    // when asked and not a number fixed now.
    txMenu_ = new TxWindowMenu(*TxWindow, TxWindowsClearAll, [this] { return flow_->FTxSentPos(); });
    BuildPlayback();
    // Esc in the main window stops transmitting too, while this window shows.
    qApp->installEventFilter(this);
}

void DigitalTransmitter::BuildPlayback() {
    MmvariEngine& engine = window_.Engine();
    cbplayback.setObjectName(QStringLiteral("cbplayback"));
    cbplayback.setToolTip(QStringLiteral("The sound playback function is enabled"));
    cbplayback.setCheckable(true);
    cbplayback.setChecked(true);
    Onplayback.setObjectName(QStringLiteral("Onplayback"));
    Onplayback.setShortcut(QKeySequence(Qt::ALT | Qt::Key_P));
    Onplayback.setCheckable(true);
    Stoplayback.setObjectName(QStringLiteral("Stoplayback"));
    playbackTime = new QSpinBox;
    playbackTime->setObjectName(QStringLiteral("playbackTime"));
    playbackTime->setRange(10, 60);
    playbackTime->setSingleStep(2);
    playbackTime->setValue(10);
    playbackTime->setSuffix(QStringLiteral(" s"));
    // setChecked above ran before toggled was connected, so the engine has to be told the starting
    // state directly.
    engine.SetbPlayBack(true);
    // Switching playback off also disables Play and Stop; a disabled action ignores its shortcut
    // too, so Alt+P is dead as well.
    connect(&cbplayback, &QAction::toggled, this, [this](bool on) {
        window_.Engine().SetbPlayBack(on);
        Onplayback.setEnabled(on);
        Stoplayback.setEnabled(on);
    });
    connect(&Onplayback, &QAction::triggered, this, [this] {
        window_.Engine().PlayBack(playbackTime->value());
        // Triggering a checkable action flips it, so a second press during playback would show it
        // as off. It is set again here and cleared only when the engine reports status 0.
        Onplayback.setChecked(true);
    });
    connect(&Stoplayback, &QAction::triggered, this, [this] { window_.Engine().PlayBack(0); });
    connect(&engine, &MmvariEngine::OnPlayBack, this, [this](int wStat) {
        // The length can be changed only while nothing plays, since it is read once, when Play is
        // pressed.
        playbackTime->setEnabled(wStat == 0);
        if (wStat == 0)
            Onplayback.setChecked(false);
    });
    window_.ToolBar1.addSeparator();
    window_.ToolBar1.addAction(&cbplayback);
    window_.ToolBar1.addAction(&Onplayback);
    window_.ToolBar1.addWidget(playbackTime);
    window_.ToolBar1.addAction(&Stoplayback);
    // The toolbar holds the action already; the window holds it too, so that Alt+P still works
    // while the toolbar is hidden.
    window_.addAction(&Onplayback);
}

// Returns the strip without a parent; the caller's layout takes it over.
QWidget* DigitalTransmitter::BuildStepButtons() {
    struct Step {
        const char* name;
        const char* caption;
        bool up;
        int hz;
    };
    // up is the direction on the waterfall, not of the dial; FrequencyStepPressed turns it into a
    // signed step.
    static constexpr Step kSteps[] = {{"sbFreqDown1000", "<<<", false, 1000}, {"sbFreqDown100", "<<", false, 100},
                                      {"sbFreqDown10", "<", false, 10},       {"sbFreqUp10", ">", true, 10},
                                      {"sbFreqUp100", ">>", true, 100},      {"sbFreqUp1000", ">>>", true, 1000}};
    auto* strip = new QWidget;
    strip->setObjectName(QStringLiteral("Panel23"));
    auto* row = new QHBoxLayout(strip);
    row->setContentsMargins(0, 0, 0, 0);
    for (const Step& step : kSteps) {
        auto* button = new QToolButton(strip);
        button->setObjectName(QString::fromLatin1(step.name));
        button->setText(QString::fromLatin1(step.caption));
        button->setToolTip(QStringLiteral("Tune the rig by %1 Hz while held").arg(step.hz));
        // Tuning lasts from press to release, so the two signals are handled apart instead of
        // using clicked.
        connect(button, &QToolButton::pressed, this, [this, step] { FrequencyStepPressed(step.up, step.hz); });
        connect(button, &QToolButton::released, this, [this] {
            if (links_.StopFrequencyStep)
                links_.StopFrequencyStep();
        });
        row->addWidget(button);
    }
    return strip;
}

void DigitalTransmitter::FrequencyStepPressed(bool up, int hz) {
    // On the upper sideband a signal moves up the waterfall when the dial goes down.
    const bool lsb = window_.XMMVView0.Picture().bLSB;
    // On the upper sideband ">" with 10 Hz gives -10 and "<" gives +10; on the lower sideband ">"
    // gives +10 and "<" gives -10.
    const int step = (up == lsb) ? hz : -hz;
    if (links_.StartFrequencyStep)
        links_.StartFrequencyStep(step);
}

// Runs at each receive carrier report of the main channel. The setting is read afresh every time,
// so switching it takes effect without reopening the window; when nothing is stored it counts as
// off.
void DigitalTransmitter::SetRigModulation() {
    if (!window_.Host().Storage().ReadValue(TransmitStores::Digital, QStringLiteral("cbManagementMode"), false).toBool() ||
        !links_.SetRigMode)
        return;
    // A rig mode, when one is applied, goes before the engine's mode of the main channel.
    const QString mode = rigModeText_.isEmpty() ? window_.Engine().ChannelMode(0) : rigModeText_;
    const QString wanted = RigModulation::ModeToSet(window_.Host().RigFrequency(), window_.Host().RigMode(), mode,
                                                    links_.TransceiverMode, links_.ModeParamByName);
    // An empty answer means there is no mode to set, and the rig is left as it is.
    if (!wanted.isEmpty())
        links_.SetRigMode(wanted);
}

// Catches Esc typed in the main window and watches focus and typing in the TX editor. It runs
// before the editor handles the event, so the flow can still refuse a key.
bool DigitalTransmitter::eventFilter(QObject* watched, QEvent* event) {
    // The application filter also sees objects that are no widgets, so isWidgetType has to come
    // before the cast. The watched widget must stand in the parent window; Esc within this window
    // is EscAction's work.
    if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape &&
        window_.parentWidget() && watched->isWidgetType() &&
        static_cast<QWidget*>(watched)->window() == window_.parentWidget() && window_.isVisible()) {
        flow_->EscapePressed();
        // Not swallowed, so the main window can still use Esc for itself.
        return false;
    }
    if (watched == TxWindow && event->type() == QEvent::FocusIn)
        emit window_.TxWindowEntered();
    if (watched == TxWindow && event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        // Backspace is passed on as '\b' whatever text the key carries. Keys without text, such as
        // the arrows, give a null character and skip the flow.
        const QChar typed = key->key() == Qt::Key_Backspace ? QChar(QLatin1Char('\b'))
                            : key->text().isEmpty()          ? QChar()
                                                             : key->text().at(0);
        // True from the flow swallows the key. The caret passed is the one before the key has
        // changed the text.
        if (!typed.isNull() && flow_->TxWindowKeyPress(typed, TxCaret()))
            return true;
    }
    return QObject::eventFilter(watched, event);
}

void DigitalTransmitter::ShowTxState(const QString& caption, bool transmitting, bool txDown, bool txOffDown,
                                     bool tuning) {
    BtnTX->setText(caption);
    // setChecked emits no clicked signal, so showing a state here cannot start or stop a
    // transmission. It also corrects the toggle that the operator's own click made.
    BtnTX->setChecked(txDown);
    BtnTXOFF->setChecked(txOffDown);
    window_.StatusBar.SetText(0, caption);
    window_.StatusBar.SetLowered(0, transmitting);
    // Offered for the tuning tone only; text ends with the transmit commands.
    StoptuningAction.setEnabled(tuning);
    TunetransmitterAction.setEnabled(!transmitting);
}

void DigitalTransmitter::PTTSetup1Click() {
    // Happens even when there are no lines and the dialog does not open.
    window_.Host().ClearCallStatusCache();
    // Without the lines there is nothing to set up: the ports are not looked for.
    if (!links_.Lines)
        return;
    TLptPortConnection* lpt = links_.Lpt;
    // An LPT port is offered only if the connection exists and reports it present: for n = 1 the
    // question is asked with the code of "LPT1". Without a connection no LPT port counts as
    // present.
    const QStringList ports = PttPortList::Items(TfmPTTsetup::SerialDevices(), PttPortList::LockDir(), [lpt](int n) {
        return lpt && lpt->PortPresent(TLptPortConnection::PortCode(QStringLiteral("LPT%1").arg(n)));
    });
    const bool stored = TfmMMvariPTTSetup::Run(window_.Engine(), window_.Host().Storage(), *links_.Lines, ports,
                                               *this, nullptr, &window_);
    // The dialog also holds how received and echoed text is shown and logged.
    if (auto* receive = window_.findChild<ReceiveSide*>(); stored && receive)
        receive->ReloadSettings();
}

// --- TransmitSide ----------------------------------------------------------------------------

void DigitalTransmitter::ModeApplied(const QString& rigModeText) {
    // Morse keyed on in another mode would go out beside the engine's signal.
    if (rigModeText != QLatin1String("CW"))
        StopCwSending();
    // Set after the Morse is stopped. From here PTT, levels and SetRigModulation see the new mode;
    // an empty text puts them back on the engine's mode.
    rigModeText_ = rigModeText;
    Levels->ModeApplied(!rigModeText.isEmpty());
}

bool DigitalTransmitter::IsTransmitting() const {
    return flow_->IsTransmitting();
}

void DigitalTransmitter::OnTx() {
    flow_->OnTx();
}

void DigitalTransmitter::FocusTxWindow() {
    TxWindow->setFocus();
}

void DigitalTransmitter::StopAutoCQ() {
    flow_->StopAutoCQ();
}

void DigitalTransmitter::SetTxCarrierHere(int hz) {
    flow_->SetTxCarrierHere(hz);
}

// Morse and AutoCQ are stopped before the card's levels are given back, so that neither carries on
// with levels not meant for it.
void DigitalTransmitter::Closing() {
    StopCwSending();
    flow_->StopAutoCQ();
    levels_->RestoreMixerLevels();
    // Only a stored LPT port needs its line dropped here; for another port the parallel line is
    // not touched.
    if (links_.Lines && PttSettings::StoredPort(window_.Host().Storage()).contains(QLatin1String("LPT")))
        links_.Lines->LptPttOff();
}

// --- TransmitHost ----------------------------------------------------------------------------

int DigitalTransmitter::TxCaret() const {
    // With a selection this is the end where the caret stands, not the anchor.
    return TxWindow->textCursor().position();
}

// The new format replaces the current one as a whole, so nothing of the text beside the caret
// carries over into what is typed next. With a selection, the call would recolour the selected
// text instead.
void DigitalTransmitter::ResetTypingFormat() {
    QTextCharFormat typing;
    const QColor text = window_.Host().GridFontColor();
    // An invalid grid colour falls back to the editor's own text colour.
    typing.setForeground(text.isValid() ? text : TxWindow->palette().color(QPalette::Text));
    TxWindow->setCurrentCharFormat(typing);
}

QString DigitalTransmitter::ModeFamily() const {
    return ModeCatalog::FamilyOf(window_.Engine().ChannelMode(0));
}

// While the label is empty, the entry keeps the mode it has.
void DigitalTransmitter::ShowModeInEntry() {
    // The mode label is what the mode's choice put into the entry: the same text
    // leaves the entry's reports alone, another one would reset them and lose a
    // received exchange typed before the transmission.
    if (const QString shown = window_.Panel5.Mode3.text(); !shown.isEmpty())
        window_.Host().SetEntryMode(shown);
}

void DigitalTransmitter::SelectMainChannelPage() {
    window_.PageControl.setCurrentIndex(0);
}

// The link may be unset, and calling an empty std::function would throw, hence the test.
void DigitalTransmitter::SaveQso() {
    if (links_.SaveQso)
        links_.SaveQso();
}

// The receive side clears by its own routine when the window has one; otherwise just the text of
// the main receive window is emptied.
void DigitalTransmitter::ClearRxWindow() {
    if (auto* receive = window_.findChild<ReceiveSide*>())
        receive->ClearRXwindow();
    else
        window_.RxWindow[0]->clear();
}

void DigitalTransmitter::RunMacro(const QString& text) {
    if (MacroRunner)
        MacroRunner(text);
}

// Only state 1 tells the router that a transmission has started; the rig refresh and the end of
// speech follow at every state.
void DigitalTransmitter::TxStateChanged(int state) {
    if (auto* receive = window_.findChild<ReceiveSide*>(); receive && state == 1)
        receive->Router().TransmissionStarted();
    window_.Host().RefreshRig();
    // Received text is not read out over a transmission, nor at its end.
    window_.StopSpeech();
}

// --- PttSetupHost ----------------------------------------------------------------------------

bool DigitalTransmitter::IfCwType() const {
    // Without the link the option counts as off.
    return links_.IfCwType && links_.IfCwType();
}

QString DigitalTransmitter::RxWindowFontName() const {
    return window_.RxWindow[0]->font().family();
}

int DigitalTransmitter::RxWindowFontSize() const {
    // Qt gives -1 for a font sized in pixels; ApplyWindowFont sets points, so a size set there
    // reads back unchanged.
    return window_.RxWindow[0]->font().pointSize();
}

QColor DigitalTransmitter::TxWindowColor() const {
    return TxWindow->palette().color(QPalette::Base);
}

void DigitalTransmitter::ResetView() {
    window_.XMMVView0.ResetView();
}

// The setup dialog's and the flow's method differ only in the case of one letter; this one
// forwards, so both clear alike.
void DigitalTransmitter::ClearRXwindow() {
    ClearRxWindow();
}

// The size is in points. All receive windows and the TX editor get the same font, so reading it
// from the first receive window speaks for all after this call.
void DigitalTransmitter::ApplyWindowFont(const QString& name, int size) {
    const QFont font(name, size);
    for (QPlainTextEdit* rx : window_.RxWindow)
        rx->setFont(font);
    TxWindow->setFont(font);
}

// Starts at 1, so page 0 with the main channel stays visible.
void DigitalTransmitter::HideAllChannels() {
    for (int n = 1; n < DigitalWindowFrame::kRxWindows; ++n)
        window_.PageControl.setTabVisible(n, false);
}
