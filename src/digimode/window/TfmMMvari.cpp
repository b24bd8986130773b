#include "digimode/window/TfmMMvari.h"

#include "digimode/window/DigitalWindowHost.h"
#include "digimode/window/EngineSettings.h"

#include <QCloseEvent>
#include <QHBoxLayout>
#include <QMenuBar>
#include <QStatusBar>

#include <algorithm>
#include <vector>

// A channel's received text shown as it comes, until the receive panel takes the channel.
class TfmMMvari::PlainRxText : public RxTextSink {
public:
    explicit PlainRxText(QPlainTextEdit* window) : window_(window) {}
    void RxChar(int, const QString& strChar, int) override {
        if (!window_)
            return;
        window_->moveCursor(QTextCursor::End);
        window_->insertPlainText(QString(strChar).replace(QLatin1Char('\r'), QString()));
    }

private:
    QPlainTextEdit* window_;
};

TfmMMvari::TfmMMvari(std::unique_ptr<MmvariEngine> engine, DigitalWindowHost& host, QWidget* parent)
    : QMainWindow(parent), engine_(std::move(engine)), host_(host),
      settings_(std::make_unique<EngineSettings>(host.Storage(), host.MainIni())) {
    setObjectName(QStringLiteral("fmMMvari"));
    setWindowFlag(Qt::Window);
    setAttribute(Qt::WA_DeleteOnClose);
    setMinimumWidth(590);
    BuildLayout();
    BuildStatusBar();
    for (int ch = 0; ch < MmvariEngine::kChannels; ++ch) {
        plain_[ch] = std::make_unique<PlainRxText>(ch < kRxWindows ? RxWindow[ch] : nullptr);
        sinks_[ch] = plain_[ch].get();
    }
    BindEngine();
}

TfmMMvari::~TfmMMvari() = default;

void TfmMMvari::BuildLayout() {
    menuBar()->addMenu(&Mode1);
    menuBar()->addMenu(&Configure1);
    menuBar()->addMenu(&Options1);
    menuBar()->addMenu(&View1);
    menuBar()->addMenu(&Voice1);
    Mode1.setObjectName(QStringLiteral("Mode1"));
    Voice1.setObjectName(QStringLiteral("Voice1"));
    ToolBar1.setObjectName(QStringLiteral("ToolBar1"));
    ToolBar1.setMovable(false);
    addToolBar(&ToolBar1);

    auto* central = new QWidget(this);
    auto* column = new QVBoxLayout(central);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(2);
    Panel5.setObjectName(QStringLiteral("Panel5"));
    column->addWidget(&Panel5);

    Panel1.setObjectName(QStringLiteral("Panel1"));
    auto* receive = new QVBoxLayout(&Panel1);
    receive->setContentsMargins(0, 0, 0, 0);
    PageControl.setObjectName(QStringLiteral("PageControl1"));
    for (int n = 0; n < kRxWindows; ++n) {
        auto* sheet = new QWidget;
        sheet->setObjectName(QStringLiteral("TabSheet%1").arg(n + 1));
        auto* row = new QHBoxLayout(sheet);
        row->setContentsMargins(0, 0, 0, 0);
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
    receive->addWidget(&PageControl, 1);
    auto* strip = new QHBoxLayout;
    AFCLvl.setObjectName(QStringLiteral("AFCLvl"));
    AFCLvl.setFixedSize(60, 30);
    AFCLvl.Picture().wType = ViewPicture::Afc;
    XMMVView1.setObjectName(QStringLiteral("XMMVView1"));
    XMMVView1.Picture().wType = ViewPicture::Spectrum;
    XMMVView1.setMinimumHeight(40);
    strip->addWidget(&AFCLvl);
    strip->addWidget(&XMMVView1, 1);
    receive->addLayout(strip);

    Panel7.setObjectName(QStringLiteral("Panel7"));
    auto* waterfall = new QVBoxLayout(&Panel7);
    waterfall->setContentsMargins(0, 0, 0, 0);
    XMMVView0.setObjectName(QStringLiteral("XMMVView0"));
    XMMVView0.setMinimumHeight(50);
    waterfall->addWidget(&XMMVView0);

    Panel11.setObjectName(QStringLiteral("Panel11"));
    auto* lower = new QHBoxLayout(&Panel11);
    lower->setContentsMargins(0, 0, 0, 0);
    ContestPanel.setObjectName(QStringLiteral("ContestPanel"));
    contestPlace_ = new QVBoxLayout(&ContestPanel);
    contestPlace_->setContentsMargins(0, 0, 0, 0);
    ContestPanel.hide();
    TxWindowPanel.setObjectName(QStringLiteral("TxWindowPanel"));
    txPlace_ = new QVBoxLayout(&TxWindowPanel);
    txPlace_->setContentsMargins(0, 0, 0, 0);
    lower->addWidget(&ContestPanel);
    lower->addWidget(&TxWindowPanel, 1);

    auto* panel2 = new QWidget;
    panel2->setObjectName(QStringLiteral("Panel2"));
    auto* panel2Column = new QVBoxLayout(panel2);
    panel2Column->setContentsMargins(0, 0, 0, 0);
    panel2Column->addWidget(&Panel7, 1);
    panel2Column->addWidget(&Panel11);

    Splitter.addWidget(&Panel1);
    Splitter.addWidget(panel2);
    column->addWidget(&Splitter, 1);

    MacroPanel.setObjectName(QStringLiteral("MacroPanel"));
    macroPlace_ = new QVBoxLayout(&MacroPanel);
    macroPlace_->setContentsMargins(0, 0, 0, 0);
    column->addWidget(&MacroPanel);
    setCentralWidget(central);
    resize(800, 640);
}

void TfmMMvari::BuildStatusBar() {
    const int widths[] = {50, 70, 70, 100, 50, 25, 25, 60, 50};
    for (int k = 0; k < 9; ++k) {
        StatusPanel[k] = new QLabel(this);
        StatusPanel[k]->setObjectName(QStringLiteral("StatusPanel%1").arg(k));
        StatusPanel[k]->setFixedWidth(widths[k]);
        StatusPanel[k]->setFrameShape(QFrame::Panel);
        StatusPanel[k]->setFrameShadow(QFrame::Sunken);
        statusBar()->addWidget(StatusPanel[k]);
    }
    StatusPanel[0]->setText(QStringLiteral("TX"));
    StatusPanel[5]->setText(QStringLiteral("AFC"));
    StatusPanel[6]->setText(QStringLiteral("NET"));
}

void TfmMMvari::BindEngine() {
    MmvariEngine* engine = engine_.get();
    connect(engine, &MmvariEngine::OnDrawFFT, this, [this] { DrawFFT(); });
    connect(engine, &MmvariEngine::OnRxChar, this, &TfmMMvari::RxChar);
    connect(engine, &MmvariEngine::OnRxCarrier, this, &TfmMMvari::RxCarrier);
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

void TfmMMvari::StartEngine() {
    MmvariEngine& engine = *engine_;
    engine.SetbActive(false);
    engine.SetbNET(true);
    settings_->RestoreEngine(engine, XMMVView0.Picture());
    settings_->RestorePalette(XMMVView0.Picture().Palette);
    settings_->RestorePtt(engine);
    const QString mode = settings_->StartMode().trimmed();
    if (!mode.isEmpty())
        engine.SetChannelMode(0, mode);
    engine.SetbPTTLock(false);
    XMMVView0.ResetView();
    show();
    engine.SetbActive(true);
    engine.SetChannelActive(0, 1);
    engine.SetbNET(settings_->ReadBool(QStringLiteral("bNET"), true));
    engine.SetChannelSpeed(0, settings_->StartSpeed().toDouble());
    Timer10.start();
    host_.WindowOpened();
}

void TfmMMvari::DrawFFT() {
    WaterfallTick();
    XMMVView1.DrawFFT(*engine_);
    if (PageControl.currentIndex() == 0)
        AFCLvl.DrawAFC(*engine_, 0);
    const int k = PageControl.currentIndex();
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
    sinks_[channel]->RxCarrier(channel, hz);
}

void TfmMMvari::closeEvent(QCloseEvent* event) {
    if (!closing_) {
        closing_ = true;
        Timer10.stop();
        hide();
        StoreAtClose();
        emit Closed();
    }
    event->accept();
}

void TfmMMvari::StoreAtClose() {
    // One sink may serve several channels: it hears of the close once.
    std::vector<RxTextSink*> told;
    for (RxTextSink* sink : sinks_) {
        if (std::find(told.begin(), told.end(), sink) != told.end())
            continue;
        told.push_back(sink);
        sink->Closing();
    }
    transmit_->Closing();
    contest_->Closing();
    settings_->Save(*engine_, XMMVView0.Picture(), QString());
    host_.WindowClosed();
}
