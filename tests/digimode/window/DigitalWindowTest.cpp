#include "GtestQtWait.h"
#include "window/FakeDigitalHost.h"

#include "digimode/MmvariModem.h"
#include "digimode/ScriptedEngine.h"
#include "digimode/sound/FileSoundPorts.h"
#include "digimode/TfmMMVariSetup.h"
#include "digimode/window/EngineSettings.h"
#include "digimode/window/TfmMMvari.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPointer>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QWheelEvent>

#include <gtest/gtest.h>

#include <atomic>
#include <cmath>

namespace {

const QString kSection = QStringLiteral("MMvari1");
const QString kMain = QStringLiteral("TfmEditNewQso");
const QString kIni = QStringLiteral("fmMMvari");

// The window as the main window opens it, over the scripted engine.
struct OpenWindow {
    ScriptedEngine* engine = nullptr;
    QPointer<TfmMMvari> window;

    explicit OpenWindow(FakeDigitalHost& host) {
        auto scripted = std::make_unique<ScriptedEngine>();
        engine = scripted.get();
        window = new TfmMMvari(std::move(scripted), host);
        window->StartEngine();
    }
    ~OpenWindow() { Close(); }
    void Close() {
        if (!window)
            return;
        window->close();
        delete window.data();
    }
    // The engine's answers to the start have all arrived.
    bool Settled() const {
        return window && !window->StatusBar.Text(4).isEmpty() && window->Panel5.CBSpeed.currentText() != "0";
    }
    int PanelCentre(int panel) const {
        int left = 0;
        for (int k = 0; k < panel; ++k)
            left += window->StatusBar.Widths()[k];
        return left + window->StatusBar.Widths()[panel] / 2;
    }
    int PanelEnd(int panel) const {
        int left = 0;
        for (int k = 0; k <= panel; ++k)
            left += window->StatusBar.Widths()[k];
        return left;
    }
    // A click where the user clicks: on the panel under the pointer, which hands it to the bar.
    void ClickPanel(int x, Qt::MouseButton button = Qt::LeftButton) const {
        const QPoint at(x, window->StatusBar.height() / 2);
        QWidget* under = window->StatusBar.childAt(at);
        QWidget* target = under ? under : &window->StatusBar;
        QTest::mouseClick(target, button, {}, target->mapFrom(&window->StatusBar, at));
    }
    QAction* ModeItem(const QString& caption) const {
        for (QAction* item : window->Mode1.actions())
            if (item->text() == caption)
                return item;
        return nullptr;
    }
};

void Store(FakeDigitalHost& host, const QString& name, const QVariant& value) {
    host.storage.SaveValue(kSection, name, value);
}

// Every stored setting comes back into the engine, the pictures and the
// window at start, and the window tells the audio recorder it opened.
TEST(DigitalWindow, OpensOverTheEngineWithTheStoredSettings) {
    FakeDigitalHost host;
    Store(host, "RxCarrier", 1200);
    Store(host, "TXCarrier", 1300);
    Store(host, "MMVARInBPF", 2);
    Store(host, "bAFC", 0);
    Store(host, "bNET", false);
    Store(host, "Soundinputchannel", 2);
    Store(host, "dblSampleFreq", 11100.5);
    Store(host, "dblTxOffset", 1.25);
    Store(host, "MMVariWaterNoiseH", 50);
    Store(host, "XMMVView0wType", 0);
    Store(host, "MMVARIstrPTTPort", QStringLiteral("COM3"));
    Store(host, "MMVARIbPTTLinesRTS", 0);
    Store(host, "MMVARIbPTTLinesDTR", 1);
    Store(host, "MMVARIbPTTLinesTXD", 1);
    Store(host, "MMFontSize", 13);
    host.storage.SaveValue(kMain, QStringLiteral("SoundDriver"), QStringLiteral("1,2"));
    host.storage.SaveValue(kMain, QStringLiteral("bLoopExternal"), true);
    host.ini.WriteString(kIni, QStringLiteral("StrMode0"), QStringLiteral("qpsk-L"));
    host.ini.WriteString(kIni, QStringLiteral("dblSpeed"), QStringLiteral("62.5"));
    host.ini.WriteInteger(kIni, QStringLiteral("SwWaterLevel0"), 20);
    host.ini.WriteInteger(kIni, QStringLiteral("ColorWater6"), 0x00FF00);

    OpenWindow open(host);
    TfmMMvari& w = *open.window;
    ScriptedEngine& e = *open.engine;
    QTRY_VERIFY(open.Settled());
    EXPECT_TRUE(w.isVisible());
    EXPECT_TRUE(e.bActive());
    EXPECT_EQ(e.ChannelRxCarrier(0), 1200);
    EXPECT_EQ(e.wTxCarrier(), 1300);
    EXPECT_EQ(e.nBPF(), 2);
    EXPECT_TRUE(w.Panel5.BtnBPF[2].isChecked());
    for (int ch = 0; ch <= 8; ++ch)
        EXPECT_EQ(e.ChannelAFC(ch), 0) << ch;
    EXPECT_FALSE(w.StatusBar.Lowered(5));
    EXPECT_FALSE(e.bNET());
    EXPECT_FALSE(w.StatusBar.Lowered(6));
    EXPECT_EQ(e.wSoundCH(), 2);
    EXPECT_EQ(e.strSoundID(), "1,2");
    EXPECT_DOUBLE_EQ(e.dblSampleFreq(), 11100.5);
    EXPECT_DOUBLE_EQ(e.dblTxOffset(), 1.25);
    EXPECT_TRUE(e.bLoopExternal());
    EXPECT_EQ(w.XMMVView0.Picture().wWaterNoiseH, 50);
    EXPECT_EQ(w.XMMVView0.Picture().wType, 0);
    EXPECT_EQ(w.XMMVView0.Picture().Palette.WaterLevel[0], 20);
    EXPECT_EQ(w.XMMVView0.Picture().Palette.WaterColor[6], 0x00FF00);
    EXPECT_EQ(e.strPTTPort(), "COM3");
    EXPECT_EQ(e.PTTLine(0), 0);
    EXPECT_EQ(e.PTTLine(1), 1);
    EXPECT_EQ(e.PTTLine(2), 1);
    EXPECT_EQ(e.ChannelActive(0), 1);
    for (int ch = 0; ch < e.wModeMax(); ++ch)
        EXPECT_EQ(e.ChannelMode(ch), "qpsk-L") << ch;
    EXPECT_DOUBLE_EQ(e.ChannelSpeed(0), 62.5);
    EXPECT_EQ(w.StatusBar.Text(4), "QPSK62");
    EXPECT_EQ(w.Panel5.Mode3.text(), "QPSK62");
    EXPECT_EQ(w.windowTitle(), "QPSK62");
    EXPECT_EQ(host.mode, "QPSK62");
    EXPECT_TRUE(open.ModeItem("qpsk-L")->isChecked());
    EXPECT_EQ(w.RxWindow[4]->font().pointSize(), 13);
    EXPECT_EQ(host.recorderMessages, QList<int>{9999});
    EXPECT_EQ(host.opened, 1);
    EXPECT_GE(host.lptOff, 1);
}

// Closing writes every value back to its store under its own name: the
// registry section, the main window's key and the settings file.
TEST(DigitalWindow, CloseStoresEachValueUnderItsName) {
    FakeDigitalHost host;
    Store(host, "MMVARIstrPTTPort", QStringLiteral("COM7"));
    host.masterVolume = 0.4;
    OpenWindow open(host);
    TfmMMvari& w = *open.window;
    ScriptedEngine& e = *open.engine;
    QTRY_VERIFY(open.Settled());
    e.SetChannelRxCarrier(0, 1555);
    e.SetwTxCarrier(1444);
    QTest::mouseClick(&w.Panel5.BtnBPF[1], Qt::LeftButton);
    open.ClickPanel(open.PanelCentre(5)); // AFC off
    w.MMVARI_BNET.trigger();              // NET off
    e.SetdblSampleFreq(11030);
    e.SetdblTxOffset(-2.5);
    e.SetbCOMFSK(true);
    e.SetbLoopExternal(true);
    w.XMMVView0.Picture().wWaterNoiseH = 71;
    w.XMMVView0.Picture().wType = 0;
    w.XMMVView0.Picture().Palette.WaterLevel[3] = 111;
    w.XMMVView0.Picture().Palette.WaterColor[11] = 0x123456;
    e.SetChannelMode(3, QStringLiteral("rtty-L"));
    open.Close();

    struct Value {
        const char* name;
        QVariant expected;
    };
    const Value section[] = {{"RxCarrier", 1555},        {"TXCarrier", 1444},       {"MMVARInBPF", 1},
                             {"bAFC", 0},                {"bNET", false},           {"dblSampleFreq", 11030.0},
                             {"dblTxOffset", -2.5},      {"MMVariWaterNoiseH", 71}, {"XMMVView0wType", 0},
                             {"COMFSK", true}};
    for (const Value& v : section)
        EXPECT_EQ(host.storage.ReadValue(kSection, QString::fromLatin1(v.name), QVariant(v.expected.metaType())),
                  v.expected)
            << v.name;
    EXPECT_EQ(host.storage.ReadValue(kMain, QStringLiteral("MMVARIstrPTTPort"), QString()).toString(), "COM7");
    EXPECT_TRUE(host.storage.ReadValue(kMain, QStringLiteral("bLoopExternal"), false).toBool());
    EXPECT_EQ(host.storage.ReadValue(kMain, QStringLiteral("MasterVolumeLevelScaler"), -1).toInt(), 26214);

    const std::pair<const char*, const char*> ini[] = {
        {"StrMode0", "bpsk"},      {"StrMode1", "bpsk"},      {"StrMode3", "rtty-L"},    {"StrMode8", "bpsk"},
        {"dblSpeed", "31"},     {"SwWaterLevel0", "10"},   {"SwWaterLevel3", "111"},  {"SwWaterLevel5", "240"},
        {"ColorWater1", "16711680"}, {"ColorWater6", "16776960"}, {"ColorWater11", "1193046"}};
    for (const auto& [key, expected] : ini)
        EXPECT_EQ(host.ini.ReadString(kIni, QString::fromLatin1(key), QStringLiteral("?")),
                  QString::fromLatin1(expected))
            << key;
    EXPECT_EQ(host.closed, 1);
}

// A system without a master volume: the close leaves the stored one as it was.
TEST(DigitalWindow, CloseWithoutAMasterVolumeKeepsTheStoredOne) {
    FakeDigitalHost host;
    host.storage.SaveValue(kMain, QStringLiteral("MasterVolumeLevelScaler"), 1234);
    OpenWindow open(host);
    open.Close();
    EXPECT_EQ(host.closed, 1);
    EXPECT_EQ(host.storage.ReadValue(kMain, QStringLiteral("MasterVolumeLevelScaler"), -1).toInt(), 1234);
}

// The engine keys only real serial ports: the rig's own PTT and the printer
// ports become "NONE"; FSK keying by port makes it "EXTFSK" and puts RTTY's
// carrier at the stored correction less 85 Hz. A fresh install keys no port.
TEST(DigitalWindow, StartGivesTheEngineItsPttPort) {
    struct Case {
        const char* stored;
        bool comfsk;
        const char* mode;
        const char* port;
        int carrier;
    };
    const Case cases[] = {{nullptr, false, "bpsk", "NONE", 1750},
                          {nullptr, false, "rtty-L", "NONE", 1750},
                          {"Omni-rig Rig2", false, "bpsk", "NONE", 1750},
                          {"Omni-rig Rig1", false, "rtty-U", "NONE", 1750},
                          {"LPT1", false, "bpsk", "NONE", 1750},
                          {"COM5", false, "bpsk", "COM5", 1750},
                          {"COM5", true, "rtty-U", "EXTFSK", 2040},
                          {"LPT2", true, "rtty-L", "EXTFSK", 2040}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored ? c.stored : "(fresh install)");
        FakeDigitalHost host;
        if (c.stored)
            Store(host, "MMVARIstrPTTPort", QString::fromLatin1(c.stored));
        Store(host, "COMFSK", c.comfsk);
        host.ini.WriteString(kIni, QStringLiteral("StrMode0"), QString::fromLatin1(c.mode));
        OpenWindow open(host);
        QTRY_VERIFY(open.Settled());
        EXPECT_EQ(open.engine->strPTTPort(), QString::fromLatin1(c.port));
        EXPECT_EQ(open.engine->ChannelRxCarrier(0), c.carrier);
        // With FSK keying the start names the port "EXTFSK" whatever the mode.
        EXPECT_EQ(open.engine->Calls.contains(QStringLiteral("SetstrPTTPort(EXTFSK)")), c.comfsk);
        EXPECT_FALSE(open.engine->Calls.contains(QStringLiteral("SetstrPTTPort(COM2)")));
        open.Close();
        EXPECT_EQ(host.storage.ReadValue(kMain, QStringLiteral("MMVARIstrPTTPort"), QString()).toString(),
                  c.stored ? QString::fromLatin1(c.stored) : QStringLiteral("NONE"));
    }
}

// Engine failures reach the operator: always in the status bar, and in a
// message when they answer what the operator did (here: opening the window,
// before any sound came). A receive that fails on its own is shown in the
// status bar only, without its stale S/N, until sound flows again.
TEST(DigitalWindow, EngineFailuresReachTheOperator) {
    FakeDigitalHost host;
    OpenWindow open(host);
    TfmMMvari& w = *open.window;
    QTRY_VERIFY(open.Settled());
    const auto* message = w.StatusBar.findChild<QLabel*>(QStringLiteral("StatusMessage"));
    ASSERT_NE(message, nullptr);
    const QString noPlayback = QStringLiteral("Sound output: the playback device could not be opened");
    emit open.engine->OnError(noPlayback);
    EXPECT_EQ(message->text(), noPlayback);
    QTRY_COMPARE(host.dialogs.warnings, QStringList{noPlayback});

    emit open.engine->OnDrawFFT(0);
    EXPECT_FALSE(w.StatusBar.Text(3).isEmpty());
    const QString lost = QStringLiteral("Sound input: the recording device stopped; receive resumes when it is back");
    emit open.engine->OnError(lost);
    EXPECT_EQ(message->text(), lost);
    EXPECT_TRUE(w.StatusBar.Text(3).isEmpty());
    QTest::qWait(50);
    EXPECT_EQ(host.dialogs.warnings.size(), 1);
    QTest::qWait(1000);
    emit open.engine->OnDrawFFT(0);
    EXPECT_TRUE(message->text().isEmpty());
    EXPECT_FALSE(w.StatusBar.Text(3).isEmpty());
}

// Over the program's own modem: a recording device missing when the window
// opens is told in a message and in the status bar; the status bar keeps it
// only until the modem has opened the device again by itself.
TEST(DigitalWindow, TheSoundInputsMessageGoesWhenTheDeviceIsBack) {
    QTemporaryDir dir;
    const QString wav = dir.filePath(QStringLiteral("silence.wav"));
    ASSERT_TRUE(WavFile::Write(wav, std::vector<float>(11025 * 120, 0.0f), 11025));
    auto opens = std::make_shared<std::atomic<int>>(0);
    SoundPortFactory files;
    files.OpenInput = [wav, opens](const QString&, QString* error) -> std::unique_ptr<SoundInput> {
        if ((*opens)++ == 0) {
            *error = QStringLiteral("the recording device could not be opened");
            return nullptr;
        }
        return WavFileInput::Open(wav, 1, error);
    };
    files.OpenOutput = [](const QString&, QString*) -> std::unique_ptr<SoundOutput> {
        return std::make_unique<RecordedOutput>(48000, std::make_shared<RecordedOutput::Tape>());
    };
    FakeDigitalHost host;
    QPointer<TfmMMvari> w = new TfmMMvari(std::make_unique<MmvariModem>(files), host);
    w->StartEngine();
    const auto* message = w->StatusBar.findChild<QLabel*>(QStringLiteral("StatusMessage"));
    ASSERT_NE(message, nullptr);
    const QString missing = QStringLiteral("Sound input: the recording device could not be opened");
    QTRY_COMPARE(message->text(), missing);
    QTRY_COMPARE(host.dialogs.warnings, QStringList{missing});
    QTRY_VERIFY_WITH_TIMEOUT(*opens >= 2, 30000);
    QTRY_VERIFY_WITH_TIMEOUT(message->text().isEmpty(), 30000);
    QTRY_VERIFY_WITH_TIMEOUT(!w->StatusBar.Text(3).isEmpty(), 30000);
    w->close();
    delete w.data();
}

// Over the program's own modem: RTTY and then BPSK gives BPSK's speed back to
// the speed box, the mode label and the entry, and AFC stays on.
TEST(DigitalWindow, BpskAfterRttyShowsItsOwnSpeed) {
    QTemporaryDir dir;
    const QString wav = dir.filePath(QStringLiteral("silence.wav"));
    ASSERT_TRUE(WavFile::Write(wav, std::vector<float>(11025 * 120, 0.0f), 11025));
    SoundPortFactory files;
    files.OpenInput = [wav](const QString&, QString* error) -> std::unique_ptr<SoundInput> {
        return WavFileInput::Open(wav, 1, error);
    };
    files.OpenOutput = [](const QString&, QString*) -> std::unique_ptr<SoundOutput> {
        return std::make_unique<RecordedOutput>(48000, std::make_shared<RecordedOutput::Tape>());
    };
    FakeDigitalHost host;
    auto modem = std::make_unique<MmvariModem>(files);
    MmvariModem& engine = *modem;
    QPointer<TfmMMvari> w = new TfmMMvari(std::move(modem), host);
    w->StartEngine();
    QTRY_COMPARE(w->StatusBar.Text(4), QStringLiteral("BPSK31"));
    const auto pick = [&](const QString& caption) {
        for (QAction* item : w->Mode1.actions())
            if (item->text() == caption)
                item->trigger();
    };
    pick(QStringLiteral("rtty-L"));
    QTRY_COMPARE(w->Panel5.CBSpeed.currentText(), QStringLiteral("45"));
    EXPECT_EQ(w->StatusBar.Text(4), QStringLiteral("RTTY"));
    pick(QStringLiteral("bpsk"));
    QTRY_COMPARE(engine.ChannelMode(0), QStringLiteral("bpsk"));
    QTRY_COMPARE(w->Panel5.CBSpeed.currentText(), QStringLiteral("31"));
    EXPECT_DOUBLE_EQ(engine.ChannelSpeed(0), 31.25);
    EXPECT_EQ(w->StatusBar.Text(4), QStringLiteral("BPSK31"));
    EXPECT_EQ(w->Panel5.Mode3.text(), QStringLiteral("BPSK31"));
    EXPECT_EQ(host.mode, QStringLiteral("BPSK31"));
    EXPECT_EQ(engine.ChannelAFC(0), 1);
    EXPECT_TRUE(w->StatusBar.Lowered(5));
    w->close();
    delete w.data();
}

// Closing while the rig is worked in CW writes "CW" for every channel, and
// the next start works the rig in CW again.
TEST(DigitalWindow, ClosingInCwStartsInCwAgain) {
    FakeDigitalHost host;
    {
        OpenWindow open(host);
        QTRY_VERIFY(open.Settled());
        open.ModeItem(QStringLiteral("CW"))->trigger();
        EXPECT_EQ(open.window->RigModeText(), "CW");
        EXPECT_EQ(open.window->StatusBar.Text(4), "CW");
        EXPECT_EQ(host.mode, "CW");
    }
    for (int n = 0; n <= 8; ++n)
        EXPECT_EQ(host.ini.ReadString(kIni, QStringLiteral("StrMode%1").arg(n), QString()), "CW") << n;
    host.mode.clear();
    OpenWindow again(host);
    QTRY_VERIFY(again.Settled());
    EXPECT_EQ(again.window->RigModeText(), "CW");
    EXPECT_TRUE(again.ModeItem(QStringLiteral("CW"))->isChecked());
    EXPECT_EQ(host.mode, "CW");
    EXPECT_EQ(again.engine->ChannelMode(0), "bpsk");
}

// Received text of a channel without a receive panel of its own shows on its
// tab; the window closes once and goes.
TEST(DigitalWindow, ShowsReceivedTextAndClosesCleanly) {
    FakeDigitalHost host;
    OpenWindow open(host);
    QTRY_VERIFY(open.Settled());
    EXPECT_TRUE(open.window->Timer10.isActive());
    open.engine->ScriptRxText(0, QStringLiteral("CQ DE RA3AAA\r\n"));
    QTRY_COMPARE(open.window->RxWindow[0]->toPlainText(), QStringLiteral("CQ DE RA3AAA\n"));
    QSignalSpy closed(open.window.data(), &TfmMMvari::Closed);
    open.window->close();
    open.window->close();
    EXPECT_EQ(closed.count(), 1);
    EXPECT_EQ(host.closed, 1);
    QTRY_VERIFY(open.window.isNull());
}

// The mode menu and the speed menus as the operator uses them.
TEST(DigitalWindow, ModeMenuItemsSpeedsAndModeTexts) {
    FakeDigitalHost host;
    OpenWindow open(host);
    TfmMMvari& w = *open.window;
    ScriptedEngine& e = *open.engine;
    QTRY_VERIFY(open.Settled());
    QStringList captions;
    for (QAction* item : w.Mode1.actions())
        captions << (item->isSeparator() ? QStringLiteral("-") : item->text());
    // The engine's modes in its order (the contest counters go by the position).
    EXPECT_EQ(captions, (QStringList{"GMSK", "FSK", "FSK-W", "BPSK-J", "bpsk", "rtty-L", "rtty-U", "mfsk-L", "mfsk-U",
                                     "qpsk-L", "qpsk-U", "-", "SSB", "CW", "FM"}));
    ASSERT_NE(open.ModeItem("BPSK-J"), nullptr);

    open.ModeItem("BPSK-J")->trigger();
    EXPECT_TRUE(e.Calls.contains(QStringLiteral("SetChannelMode(0,BPSK)")));
    QTRY_VERIFY(!open.ModeItem("bpsk")->isChecked());
    EXPECT_TRUE(open.ModeItem("BPSK-J")->isChecked());
    EXPECT_EQ(w.StatusBar.Text(4), "BPSK31");

    open.ModeItem("rtty-U")->trigger();
    QTRY_COMPARE(w.StatusBar.Text(4), QStringLiteral("RTTY"));
    EXPECT_EQ(host.mode, "RTTY");
    EXPECT_EQ(w.ModeFamily(), "RTTY");

    open.ModeItem("qpsk-L")->trigger();
    QAction* speed = nullptr;
    for (QAction* item : w.SpeedPopupMenu.actions())
        if (item->text() == "62.5")
            speed = item;
    ASSERT_NE(speed, nullptr);
    speed->trigger();
    QTRY_COMPARE(w.StatusBar.Text(4), QStringLiteral("QPSK62"));
    EXPECT_EQ(host.mode, "QPSK62");
    EXPECT_DOUBLE_EQ(e.ChannelSpeed(0), 62.5);
    EXPECT_TRUE(speed->isChecked());
    for (QAction* item : w.XMMVView0PopupMenu.actions()) {
        if (item->property("speedItem").toBool()) {
            EXPECT_EQ(item->isChecked(), item->text() == "62.5") << item->text().toStdString();
        }
    }

    // A speed typed that is no number gives the engine 0.
    QSignalSpy applied(&w, &TfmMMvari::ModeApplied);
    w.Panel5.CBSpeed.setEditText(QStringLiteral("fast"));
    emit w.Panel5.CBSpeed.activated(0);
    EXPECT_EQ(w.Panel5.CBSpeed.currentText(), "0");
    EXPECT_TRUE(e.Calls.contains(QStringLiteral("SetChannelSpeed(0,0)")));
    QTRY_COMPARE(applied.count(), 1);
    applied.clear();

    // A rig mode puts the engine on "bpsk", whose answer applies the mode once more.
    w.SetModeByName(QStringLiteral("SSB"));
    EXPECT_EQ(w.RigModeText(), "SSB");
    EXPECT_EQ(w.StatusBar.Text(4), "SSB");
    QTRY_COMPARE(applied.count(), 2);
    EXPECT_EQ(e.ChannelMode(0), "bpsk");
    EXPECT_EQ(applied.last().value(0).toString(), "SSB");
    // An empty name only leaves the rig mode.
    const int calls = e.Calls.size();
    w.SetModeByName(QString());
    EXPECT_EQ(w.RigModeText(), "");
    EXPECT_EQ(w.StatusBar.Text(4), "SSB");
    QCoreApplication::processEvents();
    EXPECT_EQ(e.Calls.size(), calls);
    EXPECT_EQ(applied.count(), 2);
}

// A speed typed into the box and Return goes to the engine once; the box
// keeps offering its own eleven speeds, never what was typed.
TEST(DigitalWindow, TypedSpeedsGoToTheEngineAndTheOfferedSpeedsStay) {
    FakeDigitalHost host;
    OpenWindow open(host);
    TfmMMvari& w = *open.window;
    ScriptedEngine& e = *open.engine;
    QTRY_VERIFY(open.Settled());
    open.ModeItem("FSK-W")->trigger();
    QTRY_VERIFY(w.StatusBar.Text(4).startsWith(QStringLiteral("FSK-W")));
    QComboBox& box = w.Panel5.CBSpeed;
    const auto offered = [&box] {
        QStringList items;
        for (int i = 0; i < box.count(); ++i)
            items << box.itemText(i);
        return items.join(QLatin1Char(' ')).toStdString();
    };
    const std::string speeds = "15.625 31.25 45.45 62.5 75 93.75 100 110 125 150 200";
    ASSERT_EQ(offered(), speeds);
    for (const QString typed : {"77", "31001", "211000", "75", "110"}) {
        const QString call = QStringLiteral("SetChannelSpeed(0,%1)").arg(typed);
        // Keys go to the box, which hands them to its edit, as typing does.
        box.lineEdit()->selectAll();
        QTest::keyClicks(&box, typed);
        QTest::keyClick(&box, Qt::Key_Return);
        QTRY_COMPARE(w.StatusBar.Text(4), QStringLiteral("FSK-W") + typed);
        EXPECT_EQ(e.Calls.count(call), 1) << typed.toStdString();
        EXPECT_EQ(box.currentText(), typed);
        EXPECT_EQ(offered(), speeds) << typed.toStdString();
    }
}

// RTTY keyed by port: the carrier and the custom filter's pass band sit at
// the stored correction; a pressed filter button switches the ones before it off.
TEST(DigitalWindow, CustomFilterPassBands) {
    struct Case {
        bool comfsk;
        const char* mode;
        int button;
        QStringList calls;
    };
    const Case cases[] = {
        {true, "rtty-U", 1, {"CustomFilterOff", "SetCustomFilter(1,120,1955,2125,60)"}},
        {false, "rtty-U", 0, {"SetCustomFilter(0,120,1450,1550,60)"}},
        {false, "bpsk", 2, {"CustomFilterOff", "CustomFilterOff", "SetCustomFilter(2,120,1450,1550,60)"}},
        {false, "bpsk", 3, {"CustomFilterOff", "CustomFilterOff", "CustomFilterOff", "CustomFilterOff"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.button);
        FakeDigitalHost host;
        Store(host, "COMFSK", c.comfsk);
        host.ini.WriteString(kIni, QStringLiteral("StrMode0"), QString::fromLatin1(c.mode));
        OpenWindow open(host);
        QTRY_VERIFY(open.Settled());
        open.engine->SetChannelHalfWidth(0, 85);
        open.engine->SetChannelCenter(0, 1500);
        if (!c.comfsk)
            open.engine->SetChannelHalfWidth(0, 50);
        open.engine->Calls.clear();
        QTest::mouseClick(&open.window->Panel5.KFbtn[c.button], Qt::LeftButton);
        EXPECT_EQ(open.engine->Calls, c.calls);
    }
}

// Clicks on the status bar: only strictly inside a panel, AFC toggles only 0
// and 1, NET is inverted and stored, the S/N panel sets the waterfall's
// noise range, the right button on the mode panel offers the speeds.
TEST(DigitalWindow, StatusBarClicksAndMeters) {
    FakeDigitalHost host;
    OpenWindow open(host);
    TfmMMvari& w = *open.window;
    ScriptedEngine& e = *open.engine;
    QTRY_VERIFY(open.Settled());
    ASSERT_EQ(e.ChannelAFC(0), 1);
    ASSERT_EQ(w.StatusBar.childAt(QPoint(open.PanelCentre(5), w.StatusBar.height() / 2)), w.StatusPanel[5]);
    EXPECT_EQ(w.StatusPanel[5]->text(), "AFC");
    open.ClickPanel(open.PanelEnd(4)); // the border of panels 4 and 5
    EXPECT_EQ(e.ChannelAFC(0), 1);
    open.ClickPanel(open.PanelCentre(5));
    EXPECT_EQ(e.ChannelAFC(0), 0);
    EXPECT_EQ(e.ChannelAFC(8), 0);
    EXPECT_FALSE(w.StatusBar.Lowered(5));
    EXPECT_FALSE(w.Panel5.AFCGoupBox.isEnabled());
    e.SetChannelAFC(0, 2);
    open.ClickPanel(open.PanelCentre(5));
    EXPECT_EQ(e.ChannelAFC(0), 2);

    const bool net = e.bNET();
    open.ClickPanel(open.PanelCentre(6));
    EXPECT_EQ(e.bNET(), !net);
    EXPECT_EQ(host.storage.ReadValue(kSection, QStringLiteral("bNET"), net).toBool(), !net);
    EXPECT_EQ(w.StatusBar.Lowered(6), !net);

    e.SetChannelSN(0, 20);
    open.ClickPanel(open.PanelCentre(3));
    EXPECT_EQ(w.XMMVView0.Picture().wWaterNoiseH, 50);

    e.SetbTX(true);
    open.ClickPanel(open.PanelCentre(7));
    EXPECT_FALSE(e.bTX());

    open.ClickPanel(open.PanelCentre(4), Qt::RightButton);
    QTRY_VERIFY(w.SpeedPopupMenu.isVisible());
    w.SpeedPopupMenu.hide();

    const std::pair<int, const char*> meters[] = {{54, "S/N=54dB S9"}, {64, "S/N=64dB S9+10"}, {0, "S/N=0dB S1"}};
    for (const auto& [sn, text] : meters) {
        e.SetChannelSN(0, sn);
        e.ScriptSpectrum(std::vector<float>(512, -90.0f));
        QTRY_COMPARE(w.StatusBar.Text(3), QString::fromLatin1(text));
    }
}

// A left click on the mode panel pops up a copy of the Mode menu as it is
// now; its items choose the mode as the menu's own do.
TEST(DigitalWindow, TheModePanelPopsUpTheModeMenu) {
    FakeDigitalHost host;
    OpenWindow open(host);
    TfmMMvari& w = *open.window;
    QTRY_VERIFY(open.Settled());
    QAction* fm = open.ModeItem(QStringLiteral("FM"));
    ASSERT_NE(fm, nullptr);
    fm->setEnabled(false);
    open.ClickPanel(open.PanelCentre(4));
    QTRY_VERIFY(w.Mode1PopupMenuItem.isVisible());
    const QList<QAction*> copies = w.Mode1PopupMenuItem.actions();
    ASSERT_EQ(copies.size(), w.Mode1.actions().size());
    QStringList captions, checked;
    QAction* cw = nullptr;
    for (QAction* copy : copies) {
        captions << copy->text();
        if (copy->isChecked())
            checked << copy->text();
        if (copy->text() == "FM") {
            EXPECT_FALSE(copy->isEnabled());
        }
        if (copy->text() == "CW")
            cw = copy;
    }
    QStringList menuCaptions;
    for (QAction* item : w.Mode1.actions())
        menuCaptions << item->text();
    EXPECT_EQ(captions, menuCaptions);
    EXPECT_EQ(checked, QStringList{"bpsk"});
    ASSERT_NE(cw, nullptr);
    cw->trigger();
    w.Mode1PopupMenuItem.hide();
    EXPECT_EQ(w.StatusBar.Text(4), "CW");
    EXPECT_TRUE(open.ModeItem(QStringLiteral("CW"))->isChecked());

    // The next pop-up shows the menu's new state.
    open.ClickPanel(open.PanelCentre(4));
    QTRY_VERIFY(w.Mode1PopupMenuItem.isVisible());
    checked.clear();
    for (QAction* copy : w.Mode1PopupMenuItem.actions())
        if (copy->isChecked())
            checked << copy->text();
    EXPECT_EQ(checked, QStringList{"CW"});
    EXPECT_EQ(w.Mode1PopupMenuItem.actions().size(), copies.size());
    w.Mode1PopupMenuItem.hide();
}

// The wheel over the waterfall moves channel 0's carrier a hertz per notch;
// elsewhere it does not.
TEST(DigitalWindow, WheelOverTheWaterfallMovesTheCarrier) {
    FakeDigitalHost host;
    OpenWindow open(host);
    TfmMMvari& w = *open.window;
    QTRY_VERIFY(open.Settled());
    const auto turn = [&](QWidget& over, int delta) {
        const QPoint at = over.mapTo(&w, over.rect().center());
        QWheelEvent event(at, w.mapToGlobal(at), {}, QPoint(0, delta), Qt::NoButton, Qt::NoModifier,
                          Qt::NoScrollPhase, false);
        QApplication::sendEvent(&w, &event);
    };
    const int start = open.engine->ChannelRxCarrier(0);
    turn(w.XMMVView0, 240);
    EXPECT_EQ(open.engine->ChannelRxCarrier(0), start + 2);
    turn(w.XMMVView0, -60);
    EXPECT_EQ(open.engine->ChannelRxCarrier(0), start + 2);
    turn(w.XMMVView0, -120);
    EXPECT_EQ(open.engine->ChannelRxCarrier(0), start + 1);
    turn(*w.RxWindow[0], 240);
    EXPECT_EQ(open.engine->ChannelRxCarrier(0), start + 1);
}

// "Shift RX freq. here" retunes the rig so that the signal keeps its radio
// frequency and now sounds at the click; the other channels keep theirs. With
// the audio scale it does nothing.
TEST(DigitalWindow, ShiftRxMovesTheRigAndEveryActiveChannel) {
    FakeDigitalHost host;
    host.cat = true;
    host.rigFrequency = 14070000;
    host.rigMode = 0x02000000; // USB
    OpenWindow open(host);
    TfmMMvari& w = *open.window;
    ScriptedEngine& e = *open.engine;
    QTRY_VERIFY(open.Settled());
    ASSERT_EQ(w.XMMVView0.Picture().dwFreqHz, 14070000);
    e.SetChannelRxCarrier(0, 1000);
    e.SetChannelActive(2, 1);
    e.SetChannelRxCarrier(2, 2200);
    e.SetChannelRxCarrier(3, 900); // not receiving
    emit w.XMMVView0.OnRMouseDown(1500);
    EXPECT_EQ(w.FClickFreq, 1500);
    EXPECT_EQ(w.XMMVView0.Picture().wCursorFreq, 1500);
    QTRY_VERIFY(w.XMMVView0PopupMenu.isVisible());
    w.ShiftRxHere1.trigger();
    w.XMMVView0PopupMenu.hide();
    EXPECT_EQ(host.tunedTo, QList<int>{14069500});
    EXPECT_EQ(e.ChannelRxCarrier(0), 1500);
    EXPECT_EQ(e.ChannelRxCarrier(2), 2700);
    EXPECT_EQ(e.ChannelRxCarrier(3), 900);
    EXPECT_EQ(w.XMMVView0.Picture().wCursorFreq, 0);

    w.ToneAF1.trigger();
    EXPECT_EQ(w.XMMVView0.Picture().dwFreqHz, 0);
    w.FClickFreq = 1800;
    w.ShiftRxFreqHere();
    EXPECT_EQ(host.tunedTo.size(), 1);
    EXPECT_EQ(e.ChannelRxCarrier(0), 1500);
}

// The Voice menu lists the speech library's voices, keeps the chosen one and
// speaks through it; "Enabled" off takes the voices away.
TEST(DigitalWindow, VoiceMenuOffersTheSpeechVoices) {
    FakeDigitalHost host;
    host.storage.SaveValue(kMain, QStringLiteral("SpeechEngine"), QStringLiteral("English (Great Britain)"));
    OpenWindow open(host);
    TfmMMvari& w = *open.window;
    QTRY_VERIFY(open.Settled());
    const QList<QAction*> voices = w.VoiceEngines.actions();
    ASSERT_FALSE(voices.isEmpty());
    EXPECT_TRUE(w.Speakreceivedcallsign1.isEnabled());
    QAction* chosen = nullptr;
    for (QAction* voice : voices) {
        EXPECT_TRUE(w.Voice1.actions().contains(voice));
        if (voice->isChecked())
            chosen = voice;
    }
    ASSERT_NE(chosen, nullptr);
    EXPECT_EQ(chosen->text(), "English (Great Britain)");
    QAction* other = voices.back() == chosen ? voices.front() : voices.back();
    other->trigger();
    EXPECT_TRUE(other->isChecked());
    EXPECT_FALSE(chosen->isChecked());
    EXPECT_EQ(host.storage.ReadValue(kMain, QStringLiteral("SpeechEngine"), QString()).toString(), other->text());

    host.speech.SelectEngine(QStringLiteral("English (Great Britain)"));
    host.speech.Speak(QStringLiteral("CQ test"));
    QTRY_VERIFY(host.speech.SpokenWords().contains(QStringLiteral("test")));

    w.SpeakVisible.trigger();
    EXPECT_FALSE(w.SpeakVisible.isChecked());
    EXPECT_TRUE(w.VoiceEngines.actions().isEmpty());
    EXPECT_FALSE(w.Speakreceivedcallsign1.isEnabled());
    EXPECT_FALSE(w.Speakreceivedtext1.isEnabled());
}

// The control panel's buttons and boxes set the engine and the pictures;
// what they were set to comes back at the next opening.
TEST(DigitalWindow, ControlPanelSetsTheEngineAndIsKeptForTheNextOpening) {
    FakeDigitalHost host;
    {
        OpenWindow open(host);
        TfmMMvari& w = *open.window;
        ScriptedEngine& e = *open.engine;
        QTRY_VERIFY(open.Settled());
        QTest::mouseClick(&w.Panel5.BtnBPF[3], Qt::LeftButton);
        EXPECT_EQ(e.nBPF(), 3);
        const bool atc = e.bATC();
        QTest::mouseClick(&w.Panel5.ATCbtn, Qt::LeftButton);
        EXPECT_EQ(e.bATC(), !atc);
        EXPECT_EQ(w.Panel5.ATCbtn.isChecked(), !atc);
        e.SetdwATC(-17);
        e.ScriptEvent([&e] { emit e.OnTiming(0, 5, 0); });
        QTRY_COMPARE(w.Panel5.LTiming.text(), QStringLiteral("-17"));
        w.Panel5.AFCWidth.setValue(120);
        EXPECT_EQ(e.wAFCWidth(), 120);
        w.Panel5.AFCLevel.setValue(30);
        EXPECT_EQ(e.wAFCLevel(), 30);
        QTest::mouseClick(&w.Panel5.FreqWith[1], Qt::LeftButton);
        EXPECT_EQ(w.XMMVView0.Picture().wWidthFreq, 1000);
        EXPECT_EQ(w.XMMVView1.Picture().wWidthFreq, 1000);
        w.Panel5.RxSpinEdit1.setValue(7);
        QTest::mouseClick(&w.Panel5.ModeGroup, Qt::LeftButton, {}, QPoint(2, 2));
        EXPECT_EQ(w.windowTitle(), "12:34:56");
        w.ToneAF1.trigger();
    }
    host.cat = true;
    host.rigFrequency = 14070000;
    OpenWindow again(host);
    TfmMMvari& w = *again.window;
    QTRY_VERIFY(again.Settled());
    EXPECT_TRUE(w.Panel5.FreqWith[1].isChecked());
    EXPECT_EQ(w.XMMVView0.Picture().wWidthFreq, 1000);
    EXPECT_EQ(w.Panel5.RxSpinEdit1.value(), 7);
    EXPECT_EQ(w.Panel5.AFCWidth.value(), 120);
    EXPECT_EQ(again.engine->wAFCWidth(), 120);
    EXPECT_TRUE(w.ToneAF1.isChecked());
    EXPECT_FALSE(w.RigRF1.isChecked());
    EXPECT_EQ(w.XMMVView0.Picture().dwFreqHz, 0);
    EXPECT_EQ(again.engine->nBPF(), 3);
}

// Clicks on the waterfall: the left button puts channel 0 on the signal; the
// right button over a notch deletes it, elsewhere it offers the popup whose
// notch items set and clear notches.
TEST(DigitalWindow, WaterfallClicksTuneAndSetNotches) {
    FakeDigitalHost host;
    OpenWindow open(host);
    TfmMMvari& w = *open.window;
    ScriptedEngine& e = *open.engine;
    QTRY_VERIFY(open.Settled());
    TXMMVView& view = w.XMMVView0;
    const int x = view.Picture().XAt(1234);
    const int hz = int(std::lround(view.Picture().FrequencyAt(x)));
    QTest::mouseClick(&view, Qt::LeftButton, {}, QPoint(x, view.height() / 2));
    EXPECT_EQ(e.ChannelRxCarrier(0), hz);

    QTest::mouseClick(&view, Qt::RightButton, {}, QPoint(x, view.height() / 2));
    QTRY_VERIFY(w.XMMVView0PopupMenu.isVisible());
    EXPECT_FALSE(w.DeleteAllNotches1.isEnabled());
    w.SetNotchHere1.trigger();
    w.XMMVView0PopupMenu.hide();
    EXPECT_TRUE(e.Calls.contains(QStringLiteral("SetNotch(%1)").arg(hz)));
    ASSERT_EQ(e.wNumNotches(), 1);

    // The notch is drawn with the next spectrum; the pointer over it finds it.
    e.ScriptSpectrum(std::vector<float>(512, -90.0f));
    QTRY_VERIFY(!view.Picture().Image().isNull());
    QTest::mouseMove(&view, QPoint(x, view.height() / 2));
    QTRY_COMPARE(view.wMouseNotch(), 1);
    e.Calls.clear();
    QTest::mouseClick(&view, Qt::RightButton, {}, QPoint(x, view.height() / 2));
    EXPECT_EQ(e.Calls, QStringList{QStringLiteral("DeleteNotch(0)")});
    EXPECT_FALSE(w.XMMVView0PopupMenu.isVisible());
}

// The line under the receive windows shows the newest contact, a field a column.
TEST(DigitalWindow, LastContactLine) {
    FakeDigitalHost host;
    host.lastQsos = {QStringLiteral("DL1ABC|20M|BPSK31|2026-12-15|10:00|599|579|Hans|Berlin"),
                     QStringLiteral("F5XYZ|40M|RTTY|2026-12-14|09:00|599|599|Jean|Paris")};
    OpenWindow open(host);
    TfmMMvari& w = *open.window;
    QTRY_VERIFY(open.Settled());
    w.FormResize();
    QStringList shown;
    for (int c = 0; c < 9; ++c)
        shown << w.LogGrid.item(0, c)->text();
    EXPECT_EQ(shown.join(QLatin1Char('|')), host.lastQsos.front());
    EXPECT_EQ(w.LogGrid.columnWidth(9), 0);
    int sum = 0;
    for (int c = 0; c < 8; ++c) {
        EXPECT_GT(w.LogGrid.columnWidth(c), 10) << c;
        sum += w.LogGrid.columnWidth(c);
    }
    EXPECT_EQ(w.LogGrid.columnWidth(8), w.width() - sum);
}

// "Sound device settings" of the Configure menu opens the sound dialog over
// the window's engine and returns at once; the devices chosen go to the engine
// after OK, and the engine runs again.
TEST(DigitalWindow, ConfigureMenuOpensTheSoundDialog) {
    FakeDigitalHost host;
    OpenWindow open(host);
    TfmMMvari& w = *open.window;
    QTRY_VERIFY(open.Settled());
    ASSERT_TRUE(w.Configure1.actions().contains(&w.Setup1));
    EXPECT_EQ(w.Setup1.text(), "Sound device settings");
    w.Setup1.trigger();
    QPointer<TfmMMVariSetup> setup = w.findChild<TfmMMVariSetup*>();
    ASSERT_TRUE(setup) << "the dialog stays open after the menu item returned";
    EXPECT_TRUE(setup->isVisible());
    EXPECT_EQ(setup->windowModality(), Qt::WindowModal);
    setup->bLoopExternal.setChecked(true);
    QTest::mouseClick(&setup->OkButton, Qt::LeftButton);
    EXPECT_TRUE(open.engine->bLoopExternal());
    EXPECT_TRUE(open.engine->bActive());
    QTRY_VERIFY(setup.isNull());
}

} // namespace
