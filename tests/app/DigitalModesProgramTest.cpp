// The digital-mode window in the running program: opened from "Digital modes"
// of the Modules menu (one window however often the item is chosen), over the
// scripted engine, following a rigctld rig and retuning it with "Shift RX freq. here".
#include "ProgramFixture.h"
#include "ReplayHttpServer.h"
#include "RigctldServer.h"
#include "app/AuxiliaryWindows.h"
#include "app/DigitalModeCommands.h"
#include "app/LayoutMenuItems.h"
#include "app/MainWindowArranger.h"
#include "app/TerminationClose.h"
#include "app/TfmGlobalSetup.h"
#include "cluster/weather/TfmAccuWeather.h"
#include "app/NewQsoPanel.h"
#include "data/sql/SqlExecutor.h"
#include "data/TAdm.h"
#include "digimode/ScriptedEngine.h"
#include "digimode/macros/DigitalMacros.h"
#include "digimode/macros/MacroButtonBar.h"
#include "digimode/macros/MacroFile.h"
#include "digimode/transmit/DigitalTransmitter.h"
#include "digimode/window/TfmMMvari.h"
#include "platform/TerminationSignals.h"
#include "station/StationModule.h"
#include "station/keyer/TCWtype.h"
#include "station/lines/PttSwitch.h"
#include "station/rig/OmniRigParams.h"

#include <QCheckBox>
#include <QComboBox>
#include <QPlainTextEdit>
#include <QPointer>
#include <QTest>
#include <QToolButton>

#include <atomic>
#include <csignal>

namespace {

// What a save from the digital window writes.
const QString kSavedColumns = QStringLiteral("CallSign, QSOMode, QSOBand");

class DigitalModesProgramTest : public ProgramFixture {
protected:
    DigitalModeCommands& Commands() { return *window_->findChild<DigitalModeCommands*>(); }
    // The next window works over a scripted engine; its pointer lands in engine.
    void UseScriptedEngine(ScriptedEngine*& engine) {
        Commands().CreateEngine = [&engine] {
            auto scripted = std::make_unique<ScriptedEngine>();
            engine = scripted.get();
            return scripted;
        };
    }
    // "Digital modes" from the menu, over a scripted engine.
    TfmMMvari* OpenOverScriptedEngine(ScriptedEngine*& engine) {
        UseScriptedEngine(engine);
        MenuItem("MMVari1")->trigger();
        return Commands().Window();
    }
};

TEST_F(DigitalModesProgramTest, TheMenuItemOpensOneWindowAndItsCloseGivesTheEntryItsModeBack) {
    StartProgram();
    ScriptedEngine* engine = nullptr;
    UseScriptedEngine(engine);
    QAction* item = MenuItem("MMVari1");
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->text(), "Digital modes");
    window_->NewQSOPanel->SetMode(QStringLiteral("CW"));
    // The many-windows interface gives way to the standard one while the window is open.
    QAction& standard = window_->Standartscreensize;
    QAction& many = window_->Arranger().Items().Action(PanelPlacement::ManyWindows);
    ASSERT_TRUE(window_->Arranger().Items().UseStandartinterfaceinDigimode1.isChecked());
    if (standard.isChecked())
        standard.trigger();
    if (!many.isChecked())
        many.trigger();
    ASSERT_TRUE(many.isChecked());
    ASSERT_FALSE(standard.isChecked());
    item->trigger();
    TfmMMvari* digital = Commands().Window();
    ASSERT_NE(digital, nullptr);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(digital, kEventWaitMs));
    QTRY_COMPARE(window_->NewQSOPanel->Mode.currentText(), QStringLiteral("BPSK31"));
    EXPECT_TRUE(standard.isChecked());
    EXPECT_FALSE(many.isChecked());
    item->trigger();
    EXPECT_EQ(Commands().Window(), digital);
    EXPECT_EQ(window_->findChildren<TfmMMvari*>().size(), 1);

    digital->close();
    EXPECT_EQ(window_->NewQSOPanel->Mode.currentText(), "CW");
    EXPECT_TRUE(many.isChecked());
    EXPECT_FALSE(standard.isChecked());
    QTRY_VERIFY(Commands().Window() == nullptr);
    EXPECT_EQ(FormStorage().ReadValue(QStringLiteral("MMvari1"), QStringLiteral("RxCarrier"), 0).toInt(), 1750);
}

// On upper side band the rig goes down by the shift, on lower side band up;
// the signal keeps its radio frequency, which the entry and the log take.
TEST_F(DigitalModesProgramTest, ShiftRxRetunesTheRigOnUpperAndLowerSideBand) {
    RigctldServer server;
    ASSERT_TRUE(server.Start());
    StartProgramWithRigOnline(server.Address());
    TfmOmniRig& rigPanel = program_->Station()->Panel();
    ScriptedEngine* engine = nullptr;
    UseScriptedEngine(engine);

    struct Case {
        const char* mode;
        int modeBit;
        int dial;
        int retuned;
        int signal;
    };
    const Case cases[] = {{"USB", OmniRigParam::USB, 14070000, 14069500, 14071000},
                          {"LSB", OmniRigParam::LSB, 7070000, 7070500, 7069000}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode);
        rigPanel.SetRigMode(QString::fromLatin1(c.mode));
        rigPanel.SetRigFrequency(OmniRigParam::FREQ, c.dial);
        ASSERT_TRUE(QTest::qWaitFor(
            [&] { return adm_->RigFrequency == c.dial && adm_->RigMode == c.modeBit; }, 10000));
        MenuItem("MMVari1")->trigger();
        TfmMMvari* digital = Commands().Window();
        ASSERT_NE(digital, nullptr);
        ASSERT_NE(engine, nullptr);
        const ViewPicture& waterfall = digital->XMMVView0.Picture();
        ASSERT_TRUE(QTest::qWaitFor(
            [&] { return waterfall.dwFreqHz == c.dial && waterfall.bLSB == (c.modeBit == OmniRigParam::LSB); },
            10000));
        engine->SetChannelRxCarrier(0, 1000);
        emit digital->XMMVView0.OnRMouseDown(1500);
        digital->ShiftRxHere1.trigger();
        digital->XMMVView0PopupMenu.hide();
        EXPECT_EQ(engine->ChannelRxCarrier(0), 1500);
        ASSERT_TRUE(QTest::qWaitFor([&] { return adm_->RigFrequency == c.retuned; }, 10000));
        ASSERT_TRUE(QTest::qWaitFor([&] { return waterfall.dwFreqHz == c.retuned; }, 10000));
        ASSERT_TRUE(QTest::qWaitFor(
            [&] { return adm_->LastRigFrequency == c.signal && adm_->LogFrequency == c.signal / 100; }, 10000));
    }
}

// A contact saved by a macro's <SAVEQSO> when the transmission ends gets the
// log mode text of the engine mode and speed, and with a rig the radio
// frequency of the tuned signal (USB dial 14.070 MHz, carrier 1000 Hz).
TEST_F(DigitalModesProgramTest, SaveQsoMacroLogsTheModeTextAndTheSignalFrequency) {
    RigctldServer server;
    ASSERT_TRUE(server.Start());
    StartProgramWithRigOnline(server.Address());
    TfmOmniRig& rigPanel = program_->Station()->Panel();
    rigPanel.SetRigMode(QStringLiteral("USB"));
    rigPanel.SetRigFrequency(OmniRigParam::FREQ, 14070000);
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return adm_->RigFrequency == 14070000 && adm_->RigMode == OmniRigParam::USB; }, 10000));
    ScriptedEngine* engine = nullptr;
    TfmMMvari* digital = OpenOverScriptedEngine(engine);
    ASSERT_NE(digital, nullptr);
    ASSERT_NE(engine, nullptr);
    ASSERT_TRUE(QTest::qWaitFor([&] { return digital->XMMVView0.Picture().dwFreqHz == 14070000; }, 10000));
    DigitalMacros* macros = Commands().Macros();
    ASSERT_NE(macros, nullptr);

    struct Case {
        const char* engineMode;
        double speed;
        const char* call;
        const char* logged;
    };
    const Case cases[] = {{"bpsk", 31.25, "Q1AAA", "BPSK31"},
                          {"rtty-L", 45.45, "Q1BBB", "RTTY"},
                          {"mfsk-L", 15.625, "Q1CCC", "MFSK16"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.engineMode);
        digital->SetModeByName(QString::fromLatin1(c.engineMode));
        engine->SetChannelSpeed(0, c.speed);
        QTRY_COMPARE(digital->StatusBar.Text(4), QString::fromLatin1(c.logged));
        // The rig panel's next reading gives the signal's frequency to the entry.
        engine->SetChannelRxCarrier(0, 1000);
        ASSERT_TRUE(QTest::qWaitFor([&] { return adm_->LogFrequency == 140710; }, 10000));
        window_->NewQSOPanel->Calling.setText(QString::fromLatin1(c.call));
        macros->RunMacro(QStringLiteral("<TX>tu 73 <SAVEQSO>"));
        QTRY_VERIFY(engine->bTX());
        engine->SetbTX(false);
        QTRY_COMPARE(LastRow(kSavedColumns).value(QStringLiteral("CallSign")).toString(), QString::fromLatin1(c.call));
        const QVariantMap row = LastRow(kSavedColumns);
        EXPECT_EQ(row.value(QStringLiteral("QSOMode")).toString(), QString::fromLatin1(c.logged));
        EXPECT_EQ(row.value(QStringLiteral("QSOBand")).toString(), QStringLiteral("14.071.00"));
    }
}

// The window works with the open log: choosing another log closes it. The
// global setup's "Digital modes" opens it when checked and closes it when cleared.
TEST_F(DigitalModesProgramTest, AnotherLogAndTheSetupsDigitalModesCloseTheWindow) {
    StartProgram();
    dialogs_.modal = CreateLog("Contest", "DL0XYZ");
    window_->Createnewlog2.trigger();
    ASSERT_EQ(window_->LogName->currentText(), "Contest");
    ScriptedEngine* engine = nullptr;
    UseScriptedEngine(engine);
    MenuItem("MMVari1")->trigger();
    ASSERT_NE(Commands().Window(), nullptr);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(Commands().Window(), kEventWaitMs));

    window_->LogName->setCurrentIndex(window_->LogName->findText("Home"));
    emit window_->LogName->activated(window_->LogName->currentIndex());
    ASSERT_EQ(adm_->CurrentLog.LogName, "Home");
    QTRY_VERIFY(Commands().Window() == nullptr);

    auto digitalModesInSetup = [this](bool checked) {
        dialogs_.modal = [checked](QDialog& dialog) {
            auto& setup = dynamic_cast<TfmGlobalSetup&>(dialog);
            setup.Box("IfShowMMari")->setChecked(checked);
            setup.ToolButton1->click();
            return setup.result();
        };
        MenuItem("Setup1")->trigger();
    };
    digitalModesInSetup(true);
    ASSERT_NE(Commands().Window(), nullptr);
    EXPECT_TRUE(Commands().Window()->isVisible());
    digitalModesInSetup(false);
    QTRY_VERIFY(Commands().Window() == nullptr);
    EXPECT_FALSE(FormStorage().ReadValue(QStringLiteral("TfmEditNewQso"), QStringLiteral("IfShowMMari"), true).toBool());
}

// "Digital modes" chosen for the start opens the window once the log is open.
TEST_F(DigitalModesProgramTest, TheStartOpensTheWindowWhenChosen) {
    FormStorage().SaveValue(QStringLiteral("TfmEditNewQso"), QStringLiteral("IfShowMMari"), true);
    StartProgram();
    TfmMMvari* digital = Commands().Window();
    ASSERT_NE(digital, nullptr);
    EXPECT_TRUE(QTest::qWaitForWindowExposed(digital, kEventWaitMs));
    EXPECT_EQ(window_->findChildren<TfmMMvari*>().size(), 1);
}

// The rig mode CW loads the Morse macros into the buttons; a digital mode brings the others back.
TEST_F(DigitalModesProgramTest, TheMacroButtonsFollowTheRigModeCw) {
    StartProgram();
    ScriptedEngine* engine = nullptr;
    TfmMMvari* digital = OpenOverScriptedEngine(engine);
    ASSERT_NE(digital, nullptr);
    ASSERT_NE(Commands().Macros(), nullptr);
    const auto buttonsFile = [this] { return Commands().Macros()->Buttons().Macros().FileName(); };
    QTRY_COMPARE(buttonsFile(), MacroFile::EngineFile());
    const auto choose = [digital](const QString& text) {
        for (QAction* action : digital->Mode1.actions())
            if (action->text() == text)
                return action->trigger(), true;
        return false;
    };
    ASSERT_TRUE(choose(QStringLiteral("CW")));
    QTRY_COMPARE(buttonsFile(), MacroFile::MorseFile());
    ASSERT_TRUE(choose(QStringLiteral("bpsk")));
    QTRY_COMPARE(buttonsFile(), MacroFile::EngineFile());
}

// At the window's first size the TX panel's level strip gets all the height
// it asks for, between the TX window and the step buttons, and the receive
// windows are not squeezed below theirs to make room for it.
TEST_F(DigitalModesProgramTest, TheLevelStripShowsWholeAtTheFirstSize) {
    StartProgram();
    ScriptedEngine* engine = nullptr;
    TfmMMvari* digital = OpenOverScriptedEngine(engine);
    ASSERT_NE(digital, nullptr);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(digital, kEventWaitMs));
    ASSERT_NE(Commands().Transmitter(), nullptr);
    QWidget& strip = *Commands().Transmitter()->Levels;
    auto* steps = digital->findChild<QWidget*>(QStringLiteral("Panel23"));
    ASSERT_NE(steps, nullptr);
    const auto in = [&](const QWidget& w) { return QRect(w.mapTo(&digital->Panel11, QPoint(0, 0)), w.size()); };
    QTRY_VERIFY(strip.isVisible());
    EXPECT_GE(strip.height(), strip.sizeHint().height());
    EXPECT_GE(strip.width(), strip.sizeHint().width());
    for (const QWidget* part : strip.findChildren<QWidget*>())
        EXPECT_GE(part->height(), part->minimumSizeHint().height()) << part->objectName().toStdString();
    EXPECT_FALSE(in(strip).intersects(in(*steps)));
    EXPECT_TRUE(digital->Panel11.rect().contains(in(strip)));
    EXPECT_TRUE(digital->Panel11.rect().contains(in(*steps)));
    EXPECT_GE(digital->PageControl.height(), digital->PageControl.minimumSizeHint().height());
}

// "Get forecast" fetches the weather without leaving the weather window on
// screen; its hint shows the new weather and place, also when the weather
// window fetched on its own.
TEST_F(DigitalModesProgramTest, GetForecastsHintShowsTheNewWeather) {
    QByteArray temperature = "5";
    ReplayHttpServer server([&](const QByteArray&) {
        return ReplayHttpServer::Reply{
            200, "<?xml version=\"1.0\"?>\n<adc_database>\n<units temp=\"C\"/>\n"
                 "<local state=\"Moscow\" time=\"10:00 AM\"/>\n<currentconditions daylight=\"True\">\n"
                 "<wxc icon=\"01\" temp=\"" + temperature + "\" text=\"Sunny\"/>\n"
                 "<url>http://example.invalid/moscow</url>\n</currentconditions>\n</adc_database>\n"};
    });
    FormStorage().SaveValue(QStringLiteral("TfmEditNewQso"), QStringLiteral("WeatherURL"),
                            server.Url() + QStringLiteral("/widget/vista4/weather_data_v2.asp?location="));
    FormStorage().SaveValue(QStringLiteral("TfmEditNewQso"), QStringLiteral("WeatherWX"), QStringLiteral("old"));
    StartProgram();
    ScriptedEngine* engine = nullptr;
    TfmMMvari* digital = OpenOverScriptedEngine(engine);
    ASSERT_NE(digital, nullptr);
    EXPECT_EQ(digital->tbGet_forecast.toolTip(), "old");

    digital->tbGet_forecast.trigger();
    QTRY_COMPARE_WITH_TIMEOUT(digital->tbGet_forecast.toolTip(),
                              QStringLiteral("WX temp. about 5C Sunny (Moscow at 10:00 AM)"), 10000);
    AuxiliaryWindows& windows = *window_->findChild<AuxiliaryWindows*>();
    QTRY_VERIFY(windows.Weather() == nullptr);

    temperature = "7";
    windows.AccuWeather1.trigger();
    QTRY_COMPARE_WITH_TIMEOUT(digital->tbGet_forecast.toolTip(),
                              QStringLiteral("WX temp. about 7C Sunny (Moscow at 10:00 AM)"), 10000);
    ASSERT_NE(windows.Weather(), nullptr);
    EXPECT_TRUE(windows.Weather()->isVisible()) << "a window the operator opened stays";
    temperature = "9";
    digital->tbGet_forecast.trigger();
    QTRY_COMPARE_WITH_TIMEOUT(digital->tbGet_forecast.toolTip(),
                              QStringLiteral("WX temp. about 9C Sunny (Moscow at 10:00 AM)"), 10000);
    EXPECT_TRUE(windows.Weather() && windows.Weather()->isVisible());
}

} // namespace

namespace {

class CwWayOutTest;

// CW keyed from the digital window in the running program, stopped one way.
struct CwWayOut {
    const char* name;
    // The text keyed, and where the operator's caret stands in it.
    const char* text;
    int caret;
    // Stops the keying (nothing for the end of the text).
    std::function<void(CwWayOutTest&, TfmMMvari&)> stop;
    // The stop runs at once in the window: the keyer keys no element after
    // the one it is in.
    bool atOnce = false;
};

class CwWayOutTest : public DigitalModesProgramTest, public ::testing::WithParamInterface<CwWayOut> {
public:
    using DigitalModesProgramTest::Commands;
    DigitalTransmitter& Transmitter() { return *Commands().Transmitter(); }
    // What main() runs once the event loop ends; the station stays to be read.
    void Exit() {
        program_->AboutToShutdown();
        exited_ = true;
    }
    // A termination signal, handled as main() handles it.
    void Terminate() {
        signals_ = std::make_unique<TerminationSignals>();
        close_ = std::make_unique<TerminationClose>(*signals_, *window_, *window_);
        ASSERT_EQ(std::raise(SIGTERM), 0);
        ASSERT_TRUE(QTest::qWaitFor([&] { return signals_->Received() == SIGTERM; }, 10000));
    }

protected:
    void TearDown() override {
        if (exited_) {
            // The shut-down ran: the rest of what StopProgram does.
            progress_.reset();
            window_.reset();
            program_.reset();
            SetAdm(nullptr);
            adm_.reset();
        }
        DigitalModesProgramTest::TearDown();
        close_.reset();
        signals_.reset();
    }

    bool exited_ = false;
    std::unique_ptr<TerminationSignals> signals_;
    std::unique_ptr<TerminationClose> close_;
};

// Every way out of CW sending drops PTT and the key line: a transmitter left
// keyed is the worst fault a station program can have.
TEST_P(CwWayOutTest, DropsPttAndTheKeyLine) {
    const CwWayOut& way = GetParam();
    StartProgram();
    ScriptedEngine* engine = nullptr;
    TfmMMvari* digital = OpenOverScriptedEngine(engine);
    ASSERT_NE(digital, nullptr);
    EXPECT_TRUE(digital->StatusBar.Text(8).isEmpty());
    for (QAction* action : digital->Mode1.actions())
        if (action->text() == QLatin1String("CW"))
            action->trigger();
    ASSERT_EQ(digital->RigModeText(), QStringLiteral("CW"));
    EXPECT_TRUE(digital->StatusBar.Text(8).contains(QStringLiteral(" LPM ")));
    DigitalTransmitter& transmitter = Transmitter();
    // Closing the window takes the transmitter with it.
    const QPointer<DigitalTransmitter> transmitterLeft(&transmitter);
    QPlainTextEdit& tx = *transmitter.TxWindow;
    tx.setPlainText(QString::fromLatin1(way.text));
    QTextCursor caret = tx.textCursor();
    caret.setPosition(way.caret);
    tx.setTextCursor(caret);
    PttSwitch& lines = program_->Station()->Ptt();
    TCWtype& keyer = program_->Station()->Keyer();
    // Counted on the keying thread as each element goes down, while the test runs.
    std::atomic<int> elements{0};
    QObject counting;
    QObject::connect(
        &keyer, &TCWtype::OnKey, &counting, [&elements](bool down) { elements += down ? 1 : 0; },
        Qt::DirectConnection);
    transmitter.OnTx1.trigger();
    ASSERT_TRUE(QTest::qWaitFor([&] { return lines.KeyDown(); }, 10000));
    EXPECT_TRUE(lines.Transmitting());
    EXPECT_EQ(transmitter.BtnTX->text(), QStringLiteral("RX"));

    const int elementsBefore = elements;
    if (way.stop)
        way.stop(*this, *digital);
    if (way.atOnce) {
        EXPECT_LE(elements - elementsBefore, 1) << "elements keyed after the stop began";
    }
    EXPECT_TRUE(QTest::qWaitFor([&] { return !lines.Transmitting() && !lines.KeyDown(); }, 20000))
        << "PTT " << lines.Transmitting() << " key " << lines.KeyDown();
    EXPECT_TRUE(QTest::qWaitFor([&] { return !keyer.IsSending() && !keyer.IsKeying(); }, kEventWaitMs));
    if (Commands().Window() && transmitterLeft) {
        EXPECT_EQ(transmitter.BtnTX->text(), QStringLiteral("TX"));
        EXPECT_TRUE(tx.toPlainText().isEmpty());
        // What was keyed shows in receive window 0 as sent text.
        EXPECT_TRUE(digital->RxWindow[0]->toPlainText().contains(QString::fromLatin1(way.text).left(1)));
    }
}

const CwWayOut kCwWaysOut[] = {
    // Texts of a few seconds: the key line is seen down before the end comes.
    {"EndOfTextWithTheCaretAtTheStart", "TEST", 0, {}},
    {"EndOfTextWithTheCaretAtTheEnd", "TEST TEST", 9, {}},
    {"TxOff", "PARIS PARIS PARIS", 17, [](CwWayOutTest& t, TfmMMvari&) { t.Transmitter().BtnTXOFF->click(); },
     true},
    {"TxToggle", "PARIS PARIS PARIS", 17, [](CwWayOutTest& t, TfmMMvari&) { t.Transmitter().OnTx1.trigger(); },
     true},
    {"TxButtonShowingRx", "PARIS PARIS PARIS", 17,
     [](CwWayOutTest& t, TfmMMvari&) { t.Transmitter().BtnTX->click(); }, true},
    {"Esc", "PARIS PARIS PARIS", 17,
     [](CwWayOutTest& t, TfmMMvari& digital) {
         digital.activateWindow();
         ASSERT_TRUE(QTest::qWaitForWindowActive(&digital, kEventWaitMs));
         QTest::keyClick(t.Transmitter().TxWindow, Qt::Key_Escape);
     }},
    {"ChangeOfMode", "PARIS PARIS PARIS", 17,
     [](CwWayOutTest&, TfmMMvari& digital) {
         for (QAction* action : digital.Mode1.actions())
             if (action->text() == QLatin1String("bpsk"))
                 action->trigger();
         // The speed belongs to CW: it leaves the status bar with it.
         EXPECT_TRUE(QTest::qWaitFor([&] { return digital.StatusBar.Text(8).isEmpty(); }, kEventWaitMs));
     }},
    {"ClosingTheWindow", "PARIS PARIS PARIS", 17, [](CwWayOutTest&, TfmMMvari& digital) { digital.close(); },
     true},
    {"ProgramExit", "PARIS PARIS PARIS", 17, [](CwWayOutTest& t, TfmMMvari&) { t.Exit(); }},
    {"TerminationSignal", "PARIS PARIS PARIS", 17, [](CwWayOutTest& t, TfmMMvari&) { t.Terminate(); }},
};

INSTANTIATE_TEST_SUITE_P(Cw, CwWayOutTest, ::testing::ValuesIn(kCwWaysOut),
                         [](const ::testing::TestParamInfo<CwWayOut>& info) { return std::string(info.param.name); });

} // namespace
