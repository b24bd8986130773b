#include "digimode/window/TfmMMvari.h"

#include "data/settings/TIni.h"
#include "digimode/TfmMMVariSetup.h"
#include "digimode/window/DigitalWindowHost.h"
#include "digimode/window/EngineSettings.h"
#include "digimode/window/FrequencyController.h"
#include "digimode/window/LastQsoGrid.h"
#include "digimode/window/MacroRowLayout.h"
#include "digimode/window/ModeController.h"
#include "digimode/window/SpeechEngine.h"
#include "digimode/window/StatusPanels.h"
#include "widgets/EventFilterRemoval.h"
#include "widgets/FormStorage.h"
#include "widgets/OperatorDialogs.h"
#include "widgets/WindowPlacement.h"
#include "widgets/WindowShortcutsFirst.h"
#include "digimode/window/ReceiveSide.h"
#include "digimode/window/WaterfallSide.h"

#include <QCloseEvent>
#include <QGuiApplication>
#include <QScreen>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLineEdit>
#include <QMenuBar>
#include <QScrollArea>
#include <QScrollBar>
#include <QWheelEvent>

#include <algorithm>
#include <vector>

namespace {

const QString kSpeechEngine = QStringLiteral("SpeechEngine");
const QString kDefaultSpeechEngine = QStringLiteral("Microsoft Sam");
// The Voice menu's engine items carry this tag; the fixed items none.
constexpr int kEngineItem = 1;

} // namespace

// A channel's received text shown as it comes, until the receive panel takes the channel.
class TfmMMvari::PlainRxText : public RxTextSink {
public:
    explicit PlainRxText(QPlainTextEdit* window) : window_(window) {}
    void RxChar(int, const QString& strChar, int) override {
        if (!window_)
            return;
        window_->moveCursor(QTextCursor::End);
        window_->insertPlainText(QString(strChar).remove(QLatin1Char('\r')));
    }

private:
    QPlainTextEdit* window_;
};

namespace {

// The sound dialog's questions, answered by the window and its host.
class WindowSoundHost : public SoundSetupHost {
public:
    WindowSoundHost(DigitalWindowHost& host, bool rigMode) : host_(host), rigMode_(rigMode) {}
    bool CatActive() const override { return host_.CatActive(); }
    bool RigModeActive() const override { return rigMode_; }
    void SetIcomPower(int power) override { host_.SetIcomPower(power); }
    void SetCivAddress(const QString& hex) override { host_.SetCivAddress(hex); }

private:
    DigitalWindowHost& host_;
    bool rigMode_;
};

} // namespace

TfmMMvari::TfmMMvari(std::unique_ptr<MmvariEngine> engine, DigitalWindowHost& host, QWidget* parent)
    : DigitalWindowFrame(parent), engine_(std::move(engine)), host_(host),
      settings_(std::make_unique<EngineSettings>(host.Storage(), host.MainIni())),
      mode_(std::make_unique<ModeController>(*engine_, host, *settings_)),
      frequency_(std::make_unique<FrequencyController>(*engine_, host, *settings_, XMMVView0.Picture())) {
    setObjectName(QStringLiteral("fmMMvari"));
    // A window of its own on the task bar, with the system menu and minimise but no maximise.
    setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                   Qt::WindowCloseButtonHint);
    setAttribute(Qt::WA_DeleteOnClose);
    BuildMenus();
    BuildLayout();
    for (int ch = 0; ch < MmvariEngine::kChannels; ++ch) {
        plain_[ch] = std::make_unique<PlainRxText>(ch < kRxWindows ? RxWindow[ch] : nullptr);
        sinks_[ch] = plain_[ch].get();
    }
    BuildModeMenu();
    BuildSpeedMenus();
    BindControls();
    BindEngine();
    StoredProperties = {QStringLiteral("AFCLevel.Value"),
                        QStringLiteral("AFCWidth.Value"),
                        QStringLiteral("amplitudeoftheFFTdisplay1.Checked"),
                        QStringLiteral("WaterfallAGC1.Checked"),
                        QStringLiteral("FreqWith0.Down"),
                        QStringLiteral("FreqWith1.Down"),
                        QStringLiteral("FreqWith2.Down"),
                        QStringLiteral("FreqWith3.Down"),
                        QStringLiteral("RigRF1.Checked"),
                        QStringLiteral("ToneAF1.Checked"),
                        QStringLiteral("KFbtn0.Down"),
                        QStringLiteral("KFbtn1.Down"),
                        QStringLiteral("KFbtn2.Down"),
                        QStringLiteral("Worldmapmonitoring1.Checked"),
                        QStringLiteral("Speakreceivedcallsign1.Checked"),
                        QStringLiteral("Speakreceivedtext1.Checked"),
                        QStringLiteral("SpeakVisible.Checked"),
                        QStringLiteral("RxSpinEdit1.Value")};
    // The window's parts; the window owns them.
    new ReceiveSide(*this);
    new WaterfallSide(*this);
    // Ctrl+A (AFC), Ctrl+X (NET) and the transmit keys act while typing in the TX or a receive window.
    new WindowShortcutsFirst(*this);
}

TfmMMvari::~TfmMMvari() {
    RemoveEventFilters(*this);
}

void TfmMMvari::BuildMenus() {
    Mode1.setObjectName(QStringLiteral("Mode1"));
    Voice1.setObjectName(QStringLiteral("Voice1"));
    SpeedPopupMenu.setObjectName(QStringLiteral("SpeedPopupMenu"));
    XMMVView0PopupMenu.setObjectName(QStringLiteral("XMMVView0PopupMenu"));
    Mode1PopupMenuItem.setObjectName(QStringLiteral("Mode1PopupMenuItem"));
    Mode1PopupMenuItem.SetDropMenuItem(&Mode1);
    menuBar()->addMenu(&Mode1);
    menuBar()->addMenu(&Configure1);
    menuBar()->addMenu(&Options1);
    menuBar()->addMenu(&View1);
    menuBar()->addMenu(&Voice1);

    const std::pair<QAction*, const char*> named[] = {{&Setup1, "Setup1"},
                                                      {&TRCVRCAT1, "TRCVRCAT1"},
                                                      {&amplitudeoftheFFTdisplay1, "amplitudeoftheFFTdisplay1"},
                                                      {&WaterfallAGC1, "WaterfallAGC1"},
                                                      {&ToneAF1, "ToneAF1"},
                                                      {&RigRF1, "RigRF1"},
                                                      {&Worldmapmonitoring1, "Worldmapmonitoring1"},
                                                      {&SpeakVisible, "SpeakVisible"},
                                                      {&Speakreceivedcallsign1, "Speakreceivedcallsign1"},
                                                      {&Speakreceivedtext1, "Speakreceivedtext1"},
                                                      {&ShiftRxHere1, "ShiftRxHere1"},
                                                      {&SetNotchHere1, "SetNotchHere1"},
                                                      {&DeleteAllNotches1, "DeleteAllNotches1"},
                                                      {&mnuTxCarrier, "mnuTxCarrier"},
                                                      {&tbGet_forecast, "tbGet_forecast"},
                                                      {&MMVARI_BNET, "MMVARI_BNET"},
                                                      {&MMVARI_bAFC, "MMVARI_bAFC"}};
    for (const auto& [action, name] : named)
        action->setObjectName(QString::fromLatin1(name));

    Configure1.addAction(&Setup1);
    Configure1.addAction(&TRCVRCAT1);

    for (QAction* item : {&amplitudeoftheFFTdisplay1, &WaterfallAGC1, &ToneAF1, &RigRF1, &Worldmapmonitoring1,
                          &SpeakVisible, &Speakreceivedcallsign1, &Speakreceivedtext1})
        item->setCheckable(true);
    amplitudeoftheFFTdisplay1.setChecked(true);
    WaterfallAGC1.setChecked(true);
    FrequencyScaleGroup.addAction(&ToneAF1);
    FrequencyScaleGroup.addAction(&RigRF1);
    RigRF1.setChecked(true);
    WaterFall1.addAction(&amplitudeoftheFFTdisplay1);
    WaterFall1.addAction(&WaterfallAGC1);
    View1.addMenu(&WaterFall1);
    FrequencyScale1.addAction(&ToneAF1);
    FrequencyScale1.addAction(&RigRF1);
    View1.addMenu(&FrequencyScale1);
    View1.addAction(&Worldmapmonitoring1);

    SpeakVisible.setChecked(true);
    Speakreceivedcallsign1.setChecked(true);
    Speakreceivedtext1.setChecked(true);
    Voice1.addAction(&SpeakVisible);
    Voice1.addSeparator();
    Voice1.addAction(&Speakreceivedcallsign1);
    Voice1.addAction(&Speakreceivedtext1);
    Voice1.addSeparator();
    VoiceEngines.setExclusive(true);

    XMMVView0PopupMenu.addAction(&ShiftRxHere1);
    XMMVView0PopupMenu.addAction(&SetNotchHere1);
    XMMVView0PopupMenu.addAction(&DeleteAllNotches1);
    XMMVView0PopupMenu.addAction(&mnuTxCarrier);
    XMMVView0PopupMenu.addSeparator();

    MMVARI_BNET.setShortcut(QKeySequence(Qt::CTRL | Qt::Key_X));
    MMVARI_bAFC.setShortcut(QKeySequence(Qt::CTRL | Qt::Key_A));
    addAction(&MMVARI_BNET);
    addAction(&MMVARI_bAFC);
}

void TfmMMvari::BuildLayout() {
    ToolBar1.setObjectName(QStringLiteral("ToolBar1"));
    ToolBar1.setMovable(false);
    addToolBar(&ToolBar1);
    ToolBar1.addAction(&tbGet_forecast);

    auto* central = new QWidget(this);
    auto* column = new QVBoxLayout(central);
    // At least 590 wide, and wider when the panels shown beside the TX window need it.
    column->addStrut(590);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(2);
    column->addWidget(&Panel5);

    Panel1.setObjectName(QStringLiteral("Panel1"));
    // At least 100 high, and never less than the receive windows and the strips under them need.
    auto* receiveRow = new QHBoxLayout(&Panel1);
    receiveRow->setContentsMargins(0, 0, 0, 0);
    receiveRow->addStrut(100);
    auto* receive = new QVBoxLayout;
    receivePlace_ = receive;
    receiveRow->addLayout(receive);
    receive->setSpacing(1);
    PageControl.setObjectName(QStringLiteral("PageControl1"));
    for (int n = 0; n < kRxWindows; ++n) {
        auto* sheet = new QWidget;
        sheet->setObjectName(QStringLiteral("TabSheet%1").arg(n + 1));
        auto* row = new QHBoxLayout(sheet);
        row->setContentsMargins(0, 0, 0, 0);
        row->setSpacing(1);
        RxWindow[n] = new QPlainTextEdit(sheet);
        RxWindow[n]->setObjectName(QStringLiteral("RxWindow%1").arg(n));
        RxWindow[n]->setReadOnly(true);
        XMMVLvl[n] = new TXMMVLvl(sheet);
        XMMVLvl[n]->setObjectName(QStringLiteral("XMMVLvl%1").arg(n));
        XMMVLvl[n]->setFixedWidth(10);
        row->addWidget(RxWindow[n], 1);
        row->addWidget(XMMVLvl[n]);
        PageControl.addTab(sheet, QString::number(n));
        PageControl.setTabVisible(n, n == 0);
    }
    QFont bold = PageControl.tabBar()->font();
    bold.setBold(true);
    PageControl.tabBar()->setFont(bold);
    receive->addWidget(&PageControl, 1);

    LogGrid.setObjectName(QStringLiteral("LogGrid"));
    LogGrid.horizontalHeader()->hide();
    LogGrid.verticalHeader()->hide();
    LogGrid.setShowGrid(false);
    LogGrid.setEditTriggers(QAbstractItemView::NoEditTriggers);
    LogGrid.setSelectionMode(QAbstractItemView::NoSelection);
    LogGrid.setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    LogGrid.setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    LogGrid.setFixedHeight(LogGrid.verticalHeader()->defaultSectionSize() + 2);
    receive->addWidget(&LogGrid);

    auto* strip = new QHBoxLayout;
    AFCLvl.setObjectName(QStringLiteral("AFCLvl"));
    AFCLvl.setFixedSize(60, 30);
    AFCLvl.Picture().wType = ViewPicture::Afc;
    XMMVView1.setObjectName(QStringLiteral("XMMVView1"));
    XMMVView1.Picture().wType = ViewPicture::Spectrum;
    XMMVView1.setFixedHeight(40);
    strip->addWidget(&AFCLvl);
    strip->addWidget(&XMMVView1, 1);
    receive->addLayout(strip);

    Panel7.setObjectName(QStringLiteral("Panel7"));
    Panel7.setMinimumHeight(50);
    auto* waterfall = new QVBoxLayout(&Panel7);
    waterfall->setContentsMargins(0, 0, 0, 0);
    XMMVView0.setObjectName(QStringLiteral("XMMVView0"));
    XMMVView0.setMinimumHeight(50);
    waterfall->addWidget(&XMMVView0);

    Panel11.setObjectName(QStringLiteral("Panel11"));
    auto* lower = new QHBoxLayout(&Panel11);
    lower->setContentsMargins(0, 0, 0, 0);
    // At least 50 high, and never less than the TX panel with its level strip or
    // the contest panel's rows need.
    lower->addStrut(50);
    ContestPanel.setObjectName(QStringLiteral("ContestPanel"));
    contestPlace_ = new QVBoxLayout(&ContestPanel);
    contestPlace_->setContentsMargins(0, 0, 0, 0);
    ContestPanel.hide();
    TxWindowPanel.setObjectName(QStringLiteral("TxWindowPanel"));
    txPlace_ = new QVBoxLayout(&TxWindowPanel);
    txPlace_->setContentsMargins(0, 0, 0, 0);
    lower->addWidget(&ContestPanel);
    lower->addWidget(&TxWindowPanel, 1);

    Panel2.setObjectName(QStringLiteral("Panel2"));
    auto* panel2Column = new QVBoxLayout(&Panel2);
    panel2Column->setContentsMargins(0, 0, 0, 0);
    panel2Column->addWidget(&Panel7, 1);
    panel2Column->addWidget(&Panel11);

    Splitter.setObjectName(QStringLiteral("Splitter1"));
    Splitter.setChildrenCollapsible(false);
    Splitter.addWidget(&Panel1);
    Splitter.addWidget(&Panel2);
    // Received text gets the larger share until the operator moves the splitter.
    Splitter.setStretchFactor(0, 3);
    Splitter.setStretchFactor(1, 2);
    column->addWidget(&Splitter, 1);

    MacroPanel.setObjectName(QStringLiteral("MacroPanel"));
    macroPlace_ = new QVBoxLayout(&MacroPanel);
    macroPlace_->setContentsMargins(0, 0, 0, 0);
    column->addWidget(&MacroPanel);
    column->addWidget(&StatusBar);
    for (int k = 0; k < StatusPanels::kCount; ++k)
        StatusPanel[k] = &StatusBar.Panel(k);
    setCentralWidget(central);
    // The macro rows take much of the height: open as tall as the screen allows.
    const QScreen* screen = QGuiApplication::primaryScreen();
    const int height = screen ? std::min(960, screen->availableGeometry().height() * 9 / 10) : 680;
    resize(std::max(900, Panel5.sizeHint().width()), std::max(680, height));
}

void TfmMMvari::BuildModeMenu() {
    for (int i = 0; i < engine_->wModeMax(); ++i) {
        QAction* item = Mode1.addAction(ModeController::MenuCaption(engine_->ModeList(i)));
        item->setData(i);
        item->setCheckable(true);
    }
    Mode1.addSeparator();
    for (const char* rigMode : {"SSB", "CW", "FM"})
        Mode1.addAction(QString::fromLatin1(rigMode))->setCheckable(true);
    for (QAction* item : Mode1.actions())
        if (!item->isSeparator())
            connect(item, &QAction::triggered, this, [this, item] { ModeItemClick(item->text()); });
}

void TfmMMvari::BuildSpeedMenus() {
    for (const QString& speed : ModeController::Speeds()) {
        const int tag = ModeController::SpeedTag(speed.toDouble());
        for (QMenu* menu : {&SpeedPopupMenu, &XMMVView0PopupMenu}) {
            QAction* item = menu->addAction(speed);
            item->setCheckable(true);
            item->setData(tag);
            item->setProperty("speedItem", true);
            connect(item, &QAction::triggered, this, [this, speed] { SpeedItemClick(speed); });
        }
    }
}

void TfmMMvari::BindControls() {
    DigitalControlPanel& p = Panel5;
    connect(&p.CBSpeed, &QComboBox::activated, this, [this] { SpeedClick(); });
    // Return takes the typed speed as a picked one; a typed entry of the list is
    // then the current one, so the box does not pick it a second time.
    connect(p.CBSpeed.lineEdit(), &QLineEdit::returnPressed, this,
            [this] { SpeedItemClick(Panel5.CBSpeed.currentText()); });
    connect(&p.BpfButtons, &QButtonGroup::idClicked, this, [this](int tag) {
        engine_->SetnBPF(tag);
        RefreshControls();
    });
    connect(&p.AFCWidth, &QSpinBox::valueChanged, this, [this](int hz) { engine_->SetwAFCWidth(hz); });
    connect(&p.AFCLevel, &QSpinBox::valueChanged, this, [this](int db) { engine_->SetwAFCLevel(db); });
    connect(&p.ATCbtn, &QToolButton::clicked, this, [this] {
        engine_->SetbATC(!engine_->bATC());
        RefreshControls();
    });
    connect(&p.FreqWidthButtons, &QButtonGroup::idClicked, this, [this] { RefreshControls(); });
    connect(&p.CustomFilterButtons, &QButtonGroup::idClicked, this, [this] { UpdateCustomFilter(); });
    connect(&p.RxSpinEdit1, &QSpinBox::valueChanged, this, [this] { UpdateCustomFilter(); });
    connect(&p, &DigitalControlPanel::ModeGroupClicked, this, [this] { setWindowTitle(host_.MainTimeText()); });
    connect(&StatusBar, &DigitalStatusBar::PanelClicked, this, &TfmMMvari::StatusBarClick);
    connect(&MMVARI_BNET, &QAction::triggered, this, [this] {
        ToggleNet();
        RefreshControls();
    });
    connect(&MMVARI_bAFC, &QAction::triggered, this, [this] {
        ToggleAfc();
        RefreshControls();
    });
    connect(&ToneAF1, &QAction::triggered, this, [this] {
        XMMVView0.Picture().dwFreqHz = 0;
        XMMVView0.ResetView();
    });
    connect(&RigRF1, &QAction::triggered, this, [this] {
        if (host_.CatActive())
            XMMVView0.Picture().dwFreqHz = host_.RigFrequency();
        XMMVView0.ResetView();
    });
    connect(&amplitudeoftheFFTdisplay1, &QAction::toggled, this,
            [this](bool on) { engine_->SetwFFTType(on ? 0 : 1); });
    connect(&WaterfallAGC1, &QAction::toggled, this, [this](bool on) { XMMVView0.Picture().bWaterAGC = on; });
    connect(&SpeakVisible, &QAction::triggered, this, [this] { BuildVoiceMenu(); });
    connect(&VoiceEngines, &QActionGroup::triggered, this, &TfmMMvari::VoiceEngineClick);
    connect(&ShiftRxHere1, &QAction::triggered, this, &TfmMMvari::ShiftRxFreqHere);
    connect(&SetNotchHere1, &QAction::triggered, this, [this] { engine_->SetNotch(FClickFreq); });
    connect(&DeleteAllNotches1, &QAction::triggered, this, [this] { engine_->DeleteNotch(-1); });
    connect(&mnuTxCarrier, &QAction::triggered, this, [this] {
        transmit_->SetTxCarrierHere(FClickFreq);
        StatusBar.SetLowered(6, engine_->bNET());
    });
    connect(&XMMVView0PopupMenu, &QMenu::aboutToHide, this, [this] { XMMVView0.Picture().wCursorFreq = 0; });
    connect(&XMMVView0, &TXMMVView::OnLMouseDown, this, &TfmMMvari::WaterfallLeftClick);
    connect(&XMMVView0, &TXMMVView::OnRMouseDown, this, &TfmMMvari::WaterfallRightClick);
    connect(&Setup1, &QAction::triggered, this, &TfmMMvari::OpenSoundSetup);
    connect(&TRCVRCAT1, &QAction::triggered, this, [this] { host_.TrcvrCat(); });
    connect(&tbGet_forecast, &QAction::triggered, this, [this] { host_.RefreshWeather(); });
}

void TfmMMvari::BindEngine() {
    MmvariEngine* engine = engine_.get();
    connect(engine, &MmvariEngine::OnDrawFFT, this, [this] { DrawFFT(); });
    connect(engine, &MmvariEngine::OnRxChar, this, &TfmMMvari::RxChar);
    connect(engine, &MmvariEngine::OnRxCarrier, this, &TfmMMvari::RxCarrier);
    connect(engine, &MmvariEngine::OnMode, this, [this](int channel) { EngineMode(channel); });
    connect(engine, &MmvariEngine::OnSpeed, this, &TfmMMvari::EngineSpeed);
    connect(engine, &MmvariEngine::OnNET, this, [this](int on) { StatusBar.SetLowered(6, on == 1); });
    connect(engine, &MmvariEngine::OnError, this, &TfmMMvari::EngineError);
    connect(engine, &MmvariEngine::OnSoundInput, this, &TfmMMvari::SoundInput);
    connect(engine, &MmvariEngine::OnTiming, this,
            [this] { Panel5.LTiming.setText(QString::number(engine_->dwATC())); });
    connect(engine, &MmvariEngine::OnDrawWave, this, [this] {
        XMMVView0.update();
        XMMVView1.update();
    });
    Timer10.setInterval(99);
    connect(&Timer10, &QTimer::timeout, this, &TfmMMvari::WaterfallTick);
}

void TfmMMvari::SetRxTextSink(int channel, RxTextSink* sink) {
    if (channel < 0 || channel >= MmvariEngine::kChannels)
        return;
    sinks_[channel] = sink ? sink : plain_[channel].get();
}

void TfmMMvari::SetTransmitSide(TransmitSide* side) {
    transmit_ = side ? side : &noTransmit_;
}

void TfmMMvari::SetCallRecogniser(CallRecogniser* recogniser) {
    recogniser_ = recogniser ? recogniser : &noRecogniser_;
}

void TfmMMvari::SetContestSide(ContestSide* side) {
    contest_ = side ? side : &noContest_;
}

QString TfmMMvari::RigModeText() const {
    return mode_->RigModeText();
}

QString TfmMMvari::ModeFamily() const {
    return mode_->ModeFamily();
}

void TfmMMvari::StartEngine() {
    MmvariEngine& engine = *engine_;
    FormStorage& storage = host_.Storage();
    if (settings_->ReadMain(QStringLiteral("VolumeControlOutputChanel"), 1).toInt() < 0)
        storage.SaveValue(EngineSettings::MainWindow, QStringLiteral("VolumeControlOutputChanel"), 0);
    tbGet_forecast.setToolTip(settings_->ReadMain(QStringLiteral("WeatherWX"), QString()).toString());

    engine.SetbActive(false);
    ToolBar1.setToolTip(QStringLiteral("Modem (Ver:%1)").arg(engine.strVersion()));
    engine.SetbNET(true);
    XMMVView0.Picture().wType = ViewPicture::Waterfall;
    host_.SetIcomPower(settings_->ReadInt(QStringLiteral("RFPower"), 0));
    settings_->RestoreEngine(engine, XMMVView0.Picture());

    RefreshControls();
    XMMVView0.Picture().dwFreqHz = host_.RigFrequency();
    ShowSignalFrequency(engine.ChannelRxCarrier(0));

    const bool contestMode = settings_->ReadBool(QStringLiteral("ContestMode"), false);
    ContestPanel.setVisible(contestMode);
    MacroPanel.setVisible(!contestMode);
    contest_->LockEntryPanel(contestMode);
    contest_->UpdateContestNumber(false);

    settings_->RestorePalette(XMMVView0.Picture().Palette);
    settings_->RestorePtt(engine);
    engine.SetChannelAFC(0, settings_->ReadInt(QStringLiteral("bAFC"), 1));
    engine.SetwAFCWidth(Panel5.AFCWidth.value());
    engine.SetwAFCLevel(Panel5.AFCLevel.value());

    SetModeByName(settings_->StartMode());
    const int lastChannel = std::min(engine.wModeMax() - 1, MmvariEngine::kChannels - 1);
    for (int n = 1; n <= lastChannel; ++n)
        engine.SetChannelMode(n, engine.ChannelMode(0));
    engine.SetbPTTLock(false);
    XMMVView0.ResetView();

    show();
    awaitingSound_ = true;
    engine.SetbActive(true);
    RefreshControls();
    engine.SetChannelActive(0, 1);
    engine.SetbNET(settings_->ReadBool(QStringLiteral("bNET"), true));
    StatusBar.SetLowered(6, engine.bNET());
    Panel5.CBSpeed.setEditText(settings_->StartSpeed());
    SpeedClick();

    QFont font(settings_->ReadText(QStringLiteral("MMFontName"), QStringLiteral("Courier New")));
    font.setPointSize(settings_->ReadInt(QStringLiteral("MMFontSize"), 10));
    for (QPlainTextEdit* window : RxWindow)
        window->setFont(font);
    host_.LptPttOff();
    engine.SetwFFTType(amplitudeoftheFFTdisplay1.isChecked() ? 0 : 1);
    XMMVView0.Picture().bWaterAGC = WaterfallAGC1.isChecked();
    engine.SetbLoopExternal(false);
    engine.SetbLoopExternal(settings_->ReadMain(QStringLiteral("bLoopExternal"), false).toBool());

    BuildVoiceMenu();
    ApplyColors();
    FormResize();
    Timer10.start();
    host_.RefreshRig();
    host_.WindowOpened();
}

void TfmMMvari::showEvent(QShowEvent* event) {
    QMainWindow::showEvent(event);
    if (!propertiesRestored_) {
        propertiesRestored_ = true;
        FormStorage& storage = host_.Storage();
        const bool placeStored = storage.RestoreGeometry(*this);
        if (parentWidget())
            WindowPlacement::PlaceFirstShown(*this, *parentWidget(), placeStored);
        storage.RestoreProperties(*this, StoredProperties);
        const QVariant sizes = storage.ReadValue(FormStorage::WindowName(*this), QStringLiteral("Splitter1.Sizes"),
                                                 QString());
        const QStringList parts = sizes.toString().split(QLatin1Char(','), Qt::SkipEmptyParts);
        if (parts.size() == 2)
            Splitter.setSizes({parts[0].toInt(), parts[1].toInt()});
        // The audio scale chosen last time shows audio frequencies from the start.
        if (ToneAF1.isChecked())
            XMMVView0.Picture().dwFreqHz = 0;
        FormShow();
    }
}

void TfmMMvari::FormShow() {
    host_.AudioRecorderMessage(9999);
}

void TfmMMvari::ShowSignalFrequency(int carrier) {
    frequency_->ShowSignalFrequency(carrier, !mode_->RigModeText().isEmpty());
}

void TfmMMvari::RigRefreshed(int rigHz, int rigMode, bool lsb) {
    if (!RigRF1.isChecked())
        return;
    frequency_->RigRefreshed(rigHz, rigMode, lsb);
    ShowSignalFrequency(engine_->ChannelRxCarrier(0));
}

void TfmMMvari::SetModeByName(const QString& name) {
    const bool applyNow = mode_->SetModeByName(name);
    const bool named = !mode_->RigModeText().isEmpty() || !name.trimmed().isEmpty();
    if (applyNow)
        ApplyMode();
    if (named)
        PageControl.setCurrentIndex(0);
}

void TfmMMvari::ModeItemClick(const QString& caption) {
    // An engine mode put on the channel is applied when the engine answers.
    if (mode_->ModeItemClick(caption, ActiveTab()))
        ApplyMode();
}

void TfmMMvari::ApplyMode() {
    ShowSignalFrequency(engine_->ChannelRxCarrier(0));
    const ModeController::Shown shown = mode_->Apply(ActiveTab());
    if (shown.speedTag) {
        for (QMenu* menu : {&SpeedPopupMenu, &XMMVView0PopupMenu})
            for (QAction* item : menu->actions())
                if (item->property("speedItem").toBool())
                    item->setChecked(item->data().toInt() == *shown.speedTag);
    }
    ShowMode(shown.modeText, shown.checkedCaption);
    contest_->UpdateContestNumber(false);
    Panel5.KFbtn[3].setChecked(true);
    UpdateCustomFilter();
    transmit_->ModeApplied(mode_->RigModeText());
    RefreshControls();
    emit ModeApplied(shown.modeText);
}

void TfmMMvari::ShowMode(const QString& modeText, const QString& checkedCaption) {
    StatusBar.SetText(4, modeText);
    Panel5.Mode3.setText(modeText);
    setWindowTitle(modeText);
    for (QAction* item : Mode1.actions())
        if (!item->isSeparator())
            item->setChecked(item->text() == checkedCaption);
}

void TfmMMvari::EngineMode(int channel) {
    emit ChannelChanged(channel);
    if (channel == 0)
        ApplyMode();
}

void TfmMMvari::EngineSpeed(int channel, double speed) {
    emit ChannelChanged(channel);
    if (channel != 0)
        return;
    const QString text = QString::number(ModeController::SpeedTag(speed));
    if (Panel5.CBSpeed.currentText() != text)
        Panel5.CBSpeed.setEditText(text);
    ApplyMode();
}

void TfmMMvari::SpeedClick() {
    bool ok = false;
    const double speed = Panel5.CBSpeed.currentText().trimmed().toDouble(&ok);
    if (!ok)
        Panel5.CBSpeed.setEditText(QStringLiteral("0"));
    engine_->SetChannelSpeed(std::max(0, ActiveTab()), ok ? speed : 0.0);
}

void TfmMMvari::SpeedItemClick(const QString& caption) {
    const int index = Panel5.CBSpeed.findText(caption);
    if (index >= 0)
        Panel5.CBSpeed.setCurrentIndex(index);
    Panel5.CBSpeed.setEditText(caption);
    SpeedClick();
    transmit_->FocusTxWindow();
}

void TfmMMvari::RefreshControls() {
    MmvariEngine& engine = *engine_;
    const int bpf = engine.nBPF();
    for (int n = 0; n < 4; ++n)
        Panel5.BtnBPF[n].setChecked(n == bpf);
    const int afc = engine.ChannelAFC(0);
    for (int ch = 1; ch <= 8; ++ch)
        engine.SetChannelAFC(ch, afc);
    const bool afcOn = afc == 1;
    StatusBar.SetLowered(5, afcOn);
    Panel5.AFCGoupBox.setEnabled(afcOn);
    Panel5.ATCbtn.setChecked(engine.bATC());
    const int width = Panel5.FreqWidthButtons.checkedId();
    if (width > 0) {
        XMMVView0.Picture().wWidthFreq = width;
        XMMVView1.Picture().wWidthFreq = width;
    }
}

void TfmMMvari::UpdateCustomFilter() {
    frequency_->ApplyCustomFilter(Panel5.CustomFilterButtons.checkedId(), Panel5.RxSpinEdit1.value());
}

void TfmMMvari::ShiftRxFreqHere() {
    if (frequency_->ShiftRxHere(FClickFreq, std::max(0, ActiveTab()), RigRF1.isChecked())) {
        UpdateCustomFilter();
        host_.RefreshRig();
    }
}

void TfmMMvari::ToggleAfc() {
    engine_->SetChannelAFC(0, StatusPanels::ToggledAfc(engine_->ChannelAFC(0)));
}

void TfmMMvari::ToggleNet() {
    engine_->SetbNET(!engine_->bNET());
    host_.Storage().SaveValue(EngineSettings::Section, QStringLiteral("bNET"), engine_->bNET());
    StatusBar.SetLowered(6, engine_->bNET());
}

void TfmMMvari::StatusBarClick(int panel, Qt::MouseButton button, const QPoint& globalPos) {
    if (button == Qt::LeftButton) {
        switch (panel) {
        case 0:
            transmit_->OnTx();
            break;
        case 3:
            XMMVView0.Picture().wWaterNoiseH = engine_->ChannelSN(0) + 30;
            XMMVView0.ResetView();
            break;
        case 4:
            Mode1PopupMenuItem.popup(globalPos);
            break;
        case 5:
            ToggleAfc();
            break;
        case 6:
            ToggleNet();
            break;
        case 7:
            engine_->SetbTX(false);
            transmit_->StopAutoCQ();
            break;
        default:
            break;
        }
    } else if (button == Qt::RightButton && panel == 4) {
        SpeedPopupMenu.popup(globalPos);
    }
    RefreshControls();
}

void TfmMMvari::WaterfallLeftClick(int wFreq) {
    engine_->SetChannelRxCarrier(0, wFreq);
    UpdateCustomFilter();
}

void TfmMMvari::WaterfallRightClick(int wFreq) {
    if (XMMVView0.wMouseNotch() >= 1) {
        engine_->DeleteNotch(XMMVView0.wMouseNotch() - 1);
        return;
    }
    FClickFreq = wFreq;
    XMMVView0.Picture().wCursorFreq = wFreq;
    DeleteAllNotches1.setEnabled(engine_->wNumNotches() > 0);
    XMMVView0PopupMenu.popup(QCursor::pos());
}

void TfmMMvari::AddMacroRow(QWidget& row) {
    macroRows_.emplace_back(&row);
    row.installEventFilter(this);
}

bool TfmMMvari::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::Resize)
        for (const QPointer<QWidget>& row : macroRows_)
            if (row == watched)
                MacroRowLayout::Arrange(*row);
    return QMainWindow::eventFilter(watched, event);
}

void TfmMMvari::wheelEvent(QWheelEvent* event) {
    const QPoint pos = event->position().toPoint();
    const int delta = event->angleDelta().y();
    const int top = Panel2.mapTo(this, QPoint(0, 0)).y();
    if (top + 20 < pos.y() && pos.y() < top + XMMVView0.height() + 40 && 0 < pos.x() && pos.x() < width())
        frequency_->Wheel(delta);
    const int macroTop = MacroPanel.mapTo(this, QPoint(0, 0)).y();
    auto* scroll = MacroPanel.findChild<QScrollArea*>();
    if (scroll && !macroRows_.empty() && macroRows_.front() && !(event->buttons() & Qt::RightButton) &&
        macroTop + 50 < pos.y() && pos.y() < macroTop + MacroPanel.height() + 40 && 0 < pos.x() &&
        pos.x() < MacroPanel.width()) {
        QScrollBar* bar = scroll->verticalScrollBar();
        const int step = 5 * macroRows_.front()->height();
        bar->setValue(bar->value() + (delta > 0 ? -step : step));
    }
    event->accept();
}

void TfmMMvari::DrawFFT() {
    awaitingSound_ = false;
    // A stopped device gives no sound for a second at least: sound now means it is back.
    if (receiveLost_ && receiveLostFor_.elapsed() >= 1000) {
        receiveLost_ = false;
        StatusBar.ShowMessage(QString());
    }
    const int sn = engine_->ChannelSN(0);
    WaterfallTick();
    XMMVView1.DrawFFT(*engine_);
    StatusBar.SetText(3, StatusPanels::SnText(sn));
    {
        const QSignalBlocker widthBlock(Panel5.AFCWidth);
        const QSignalBlocker levelBlock(Panel5.AFCLevel);
        Panel5.AFCWidth.setValue(engine_->wAFCWidth());
        Panel5.AFCLevel.setValue(engine_->wAFCLevel());
    }
    const int k = ActiveTab();
    if (k == 0)
        AFCLvl.DrawAFC(*engine_, 0);
    if (k >= 0 && k < kRxWindows)
        XMMVLvl[k]->DrawLevel(*engine_, k);
}

void TfmMMvari::WaterfallTick() {
    Timer10.stop();
    if (closing_)
        return;
    if (!transmit_->IsTransmitting() || engine_->bLoopExternal()) {
        XMMVView0.DrawFFT(*engine_);
        Timer10.start();
    }
}

void TfmMMvari::RxChar(int channel, const QString& text, int wChar) {
    if (channel < 0 || channel >= MmvariEngine::kChannels)
        return;
    sinks_[channel]->RxChar(channel, text, wChar);
    recogniser_->RxChar(channel, text);
}

void TfmMMvari::RxCarrier(int channel, int hz) {
    if (channel < 0 || channel >= MmvariEngine::kChannels)
        return;
    if (channel == 0)
        StatusBar.SetText(1, QStringLiteral("Rx:%1 Hz").arg(double(hz), 0, 'f', 1));
    sinks_[channel]->RxCarrier(channel, hz);
}

void TfmMMvari::BuildVoiceMenu() {
    for (QAction* item : VoiceEngines.actions()) {
        VoiceEngines.removeAction(item);
        Voice1.removeAction(item);
        item->deleteLater();
    }
    SpeechEngine& speech = host_.Speech();
    if (!SpeakVisible.isChecked()) {
        StopSpeech();
        speechReady_ = false;
        Speakreceivedcallsign1.setEnabled(false);
        Speakreceivedtext1.setEnabled(false);
        return;
    }
    if (speech.CreateSpeech() != 0)
        return;
    const QString stored = settings_->ReadMain(kSpeechEngine, kDefaultSpeechEngine).toString();
    for (const QString& name : speech.GetEngines()) {
        auto* item = new QAction(name, &Voice1);
        item->setCheckable(true);
        item->setData(kEngineItem);
        item->setChecked(name == stored);
        VoiceEngines.addAction(item);
        Voice1.addAction(item);
    }
    speech.SelectEngine(stored);
    speechReady_ = true;
    Speakreceivedcallsign1.setEnabled(true);
    Speakreceivedtext1.setEnabled(true);
}

void TfmMMvari::VoiceEngineClick(QAction* item) {
    for (QAction* other : VoiceEngines.actions())
        other->setChecked(other == item);
    host_.Storage().SaveValue(EngineSettings::MainWindow, kSpeechEngine, item->text());
    if (speechReady_)
        host_.Speech().SelectEngine(item->text());
}

void TfmMMvari::StopSpeech() {
    if (!speechReady_)
        return;
    SpeechEngine& speech = host_.Speech();
    speech.Stop();
    speech.SelectEngine(settings_->ReadMain(kSpeechEngine, kDefaultSpeechEngine).toString());
}

void TfmMMvari::OpenSoundSetup() {
    host_.ClearCallStatusCache();
    // Window-modal and without a nested event loop: the engine's events go on meanwhile.
    QDialog* dialog = TfmMMVariSetup::Open(
        *engine_, host_.Storage(), std::make_unique<WindowSoundHost>(host_, !mode_->RigModeText().isEmpty()), this);
    // Its OK opens the devices anew.
    if (dialog)
        connect(dialog, &QDialog::accepted, this, [this] { awaitingSound_ = true; });
}

void TfmMMvari::EngineError(const QString& text) {
    StatusBar.ShowMessage(text);
    const bool operatorActed = awaitingSound_ || transmit_->IsTransmitting();
    receiveLost_ = !operatorActed;
    if (receiveLost_) {
        // The last reading no longer holds.
        StatusBar.SetText(3, QString());
        receiveLostFor_.start();
        return;
    }
    // Shown once the engine's event is handled; one message at a time.
    QTimer::singleShot(0, this, [this, text] {
        OperatorDialogs* dialogs = host_.Dialogs();
        if (!dialogs || messageOpen_ || closing_)
            return;
        messageOpen_ = true;
        const QPointer<TfmMMvari> self(this);
        dialogs->ShowWarning(text);
        if (self)
            messageOpen_ = false;
    });
}

void TfmMMvari::SoundInput(int open) {
    if (open == 0) {
        // The message just shown tells of the recording device.
        inputMessage_ = StatusBar.Message();
        return;
    }
    // Back: its message goes, unless another has taken its place.
    if (!inputMessage_.isEmpty() && StatusBar.Message() == inputMessage_)
        StatusBar.ShowMessage(QString());
    inputMessage_.clear();
}

void TfmMMvari::ApplyColors() {
    const QColor grid = host_.GridColor();
    const QColor text = host_.GridFontColor();
    for (QPlainTextEdit* window : RxWindow) {
        QPalette palette = window->palette();
        if (grid.isValid())
            palette.setColor(QPalette::Base, grid);
        if (text.isValid())
            palette.setColor(QPalette::Text, text);
        window->setPalette(palette);
    }
    QPalette gridPalette = LogGrid.palette();
    if (grid.isValid()) {
        gridPalette.setColor(QPalette::Base, grid);
        gridPalette.setColor(QPalette::Button, grid);
    }
    if (text.isValid())
        gridPalette.setColor(QPalette::Text, text);
    LogGrid.setPalette(gridPalette);
    const QColor title = host_.GridTitleFontColor();
    if (title.isValid()) {
        QPalette bar = StatusBar.palette();
        bar.setColor(QPalette::WindowText, title);
        StatusBar.setPalette(bar);
    }
}

void TfmMMvari::FormResize() {
    const QStringList lines = host_.LastQsoLines();
    const QStringList cells = LastQsoGrid::Cells(lines);
    const QFontMetrics metrics(font());
    const QList<int> widths = LastQsoGrid::ColumnWidths(
        lines, [&metrics](const QString& text) { return metrics.horizontalAdvance(text); }, width());
    for (int c = 0; c < LastQsoGrid::kColumns; ++c) {
        LogGrid.setItem(0, c, new QTableWidgetItem(cells.value(c)));
        LogGrid.setColumnWidth(c, widths.value(c));
    }
}

void TfmMMvari::resizeEvent(QResizeEvent* event) {
    QMainWindow::resizeEvent(event);
    FormResize();
}

void TfmMMvari::closeEvent(QCloseEvent* event) {
    if (!closing_) {
        closing_ = true;
        FormCloseQuery();
        emit Closed();
    }
    event->accept();
}

void TfmMMvari::FormCloseQuery() {
    // The master volume is kept as the window leaves it, before the card gets its own levels back.
    const std::optional<double> masterVolume = host_.MasterVolumeScalar();
    // The transmitter goes back to receive before anything else: the rest of
    // the close (speech, storage, the rig's power) takes a noticeable time.
    transmit_->Closing();
    StopSpeech();
    Timer10.stop();
    hide();
    // Nothing the engine reports from here on reaches the closing window.
    engine_->disconnect(this);
    host_.SetIcomPower(settings_->ReadMain(QStringLiteral("RFPowerCW_SSB"), 0).toInt());
    // One sink may serve several channels: it hears of the close once.
    std::vector<RxTextSink*> told;
    for (RxTextSink* sink : sinks_) {
        if (std::find(told.begin(), told.end(), sink) != told.end())
            continue;
        told.push_back(sink);
        sink->Closing();
    }
    const QString contest = contest_->ContestCond();
    if (!contest.isEmpty())
        host_.MainIni().WriteString(QStringLiteral("Contest"), QStringLiteral("ContestCond"), contest);
    contest_->LockEntryPanel(false);
    contest_->Closing();
    settings_->Save(*engine_, XMMVView0.Picture(), mode_->RigModeText());

    FormStorage& storage = host_.Storage();
    storage.SaveGeometry(*this);
    storage.SaveProperties(*this, StoredProperties);
    const QList<int> sizes = Splitter.sizes();
    storage.SaveValue(FormStorage::WindowName(*this), QStringLiteral("Splitter1.Sizes"),
                      QStringLiteral("%1,%2").arg(sizes.value(0)).arg(sizes.value(1)));
    if (masterVolume)
        storage.SaveValue(EngineSettings::MainWindow, QStringLiteral("MasterVolumeLevelScaler"),
                          qRound(*masterVolume * 65535));
    if (settings_->PttPort().contains(QLatin1String("LPT")))
        host_.LptPttOff();
    host_.WindowClosed();
}
