#include "../station/FakeLines.h"
#include "GtestQtWait.h"
#include "window/FakeDigitalHost.h"

#include "digimode/ScriptedEngine.h"
#include "digimode/transmit/DigitalTransmitter.h"
#include "digimode/transmit/TxWindowMenu.h"
#include "digimode/window/ReceiveSide.h"
#include "digimode/window/TfmMMvari.h"
#include "station/lines/PttSwitch.h"

#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QDialog>
#include <QFile>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QToolButton>
#include <QMenu>
#include <QPointer>
#include <QTest>
#include <gtest/gtest.h>

#include <cmath>

namespace {

// The transmit side in the digital-mode window, driven by keys and clicks as
// the operator does.
class DigitalTransmitterTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The test's card is never touched.
        host_.storage.SaveValue("TfmEditNewQso", "AutoSetVolumeControl", false);
        host_.storage.SaveValue("MMvari1", "MMVARIstrPTTPort", "LPT1");
        host_.storage.SaveValue("TfmEditNewQso", "LPT_PTT", 2);
        lines_.Apply(PttSettings::Read(host_.storage));
        main_.show();
        Open();
    }
    void Open() {
        auto scripted = std::make_unique<ScriptedEngine>();
        engine_ = scripted.get();
        if (!mainEntry_)
            mainEntry_ = new QLineEdit(&main_);
        window_ = new TfmMMvari(std::move(scripted), host_, &main_);
        TransmitLinks links;
        links.Lines = &lines_;
        links.Lpt = lpt_.get();
        links.StartFrequencyStep = [this](int hz) { steps_ << hz; };
        transmitter_ = std::make_unique<DigitalTransmitter>(*window_, links);
        window_->StartEngine();
        window_->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(window_, kEventWaitMs));
    }
    void TearDown() override { Close(); }
    void Close() {
        if (window_) {
            window_->close();
            transmitter_.reset();
            delete window_.data();
        }
    }
    QString Shown(int panel) { return window_->StatusBar.Text(panel); }

    FakeDigitalHost host_;
    QWidget main_; // the main window
    QLineEdit* mainEntry_ = nullptr;
    FakeLptPorts fake_;
    std::unique_ptr<TLptPortConnection> lpt_ = fake_.Connect();
    PttSwitch lines_{*lpt_};
    ScriptedEngine* engine_ = nullptr;
    QPointer<TfmMMvari> window_;
    std::unique_ptr<DigitalTransmitter> transmitter_;
    QList<int> steps_;
};

TEST_F(DigitalTransmitterTest, TypedTextGoesWithInsAndEscStops) {
    QPlainTextEdit& tx = *transmitter_->TxWindow;
    tx.setFocus();
    QTest::keyClicks(&tx, "CQ TEST");
    QTest::keyClick(&tx, Qt::Key_Insert);
    QTRY_VERIFY(engine_->bTX());
    QTRY_COMPARE(Shown(0), QStringLiteral("RX"));
    for (int i = 0; i < 10; ++i)
        engine_->ScriptGetTxChar();
    QTRY_COMPARE(engine_->TxText, QStringLiteral("CQ TEST"));
    // Sent text cannot be changed; typing at the end goes on.
    QTextCursor inside = tx.textCursor();
    inside.setPosition(2);
    tx.setTextCursor(inside);
    QTest::keyClick(&tx, Qt::Key_X);
    EXPECT_EQ(tx.toPlainText(), "CQ TEST");
    tx.moveCursor(QTextCursor::End);
    QTest::keyClicks(&tx, " K");
    // The engine had found nothing waiting: the first new character goes at
    // once, the next when the engine asks again.
    QTRY_COMPARE(engine_->TxText, QStringLiteral("CQ TEST "));
    engine_->ScriptGetTxChar();
    QTRY_COMPARE(engine_->TxText, QStringLiteral("CQ TEST K"));
    // The printer port keys with the engine's PTT while CAT is on.
    EXPECT_EQ(fake_.Ports[0].Value[0], 0) << "no CAT, no printer-port PTT";

    QTest::keyClick(&tx, Qt::Key_Escape);
    QTRY_COMPARE(Shown(0), QStringLiteral("TX"));
    EXPECT_FALSE(engine_->bTX());
    EXPECT_TRUE(tx.toPlainText().isEmpty());
}

// "Stop tuning" stops the tuning tone: it is offered while the tone is sent,
// not while text is.
TEST_F(DigitalTransmitterTest, StopTuningIsOfferedOnlyWithTheTone) {
    EXPECT_FALSE(transmitter_->StoptuningAction.isEnabled());
    QPlainTextEdit& tx = *transmitter_->TxWindow;
    tx.setFocus();
    QTest::keyClicks(&tx, "CQ");
    QTest::keyClick(&tx, Qt::Key_Insert);
    QTRY_COMPARE(Shown(0), QStringLiteral("RX"));
    EXPECT_FALSE(transmitter_->StoptuningAction.isEnabled());
    EXPECT_FALSE(transmitter_->TunetransmitterAction.isEnabled());
    QTest::keyClick(&tx, Qt::Key_Escape);
    QTRY_COMPARE(Shown(0), QStringLiteral("TX"));
    EXPECT_TRUE(transmitter_->TunetransmitterAction.isEnabled());

    transmitter_->TunetransmitterAction.trigger();
    QTRY_COMPARE(Shown(0), QStringLiteral("Tone"));
    EXPECT_TRUE(transmitter_->StoptuningAction.isEnabled());
    transmitter_->StoptuningAction.trigger();
    EXPECT_TRUE(engine_->bReqRX());
}

// A transmission gives the entry the mode its choice gave it, the mode label:
// another text there would reset the entry's reports, and a received contest
// exchange typed before "Exch" would be logged as the bare report.
TEST_F(DigitalTransmitterTest, TransmittingKeepsTheEntrysMode) {
    const QString label = window_->Panel5.Mode3.text();
    ASSERT_FALSE(label.isEmpty());
    ASSERT_EQ(host_.mode, label);
    host_.modes.clear();
    QPlainTextEdit& tx = *transmitter_->TxWindow;
    tx.setFocus();
    QTest::keyClicks(&tx, "Q1ABC 599 001");
    QTest::keyClick(&tx, Qt::Key_Insert);
    QTRY_VERIFY(engine_->bTX());
    EXPECT_EQ(host_.modes, QStringList{label});
    QTest::keyClick(&tx, Qt::Key_Escape);
    QTRY_COMPARE(Shown(0), QStringLiteral("TX"));
}

// Ctrl+A switches AFC and Ctrl+X NET while the operator types in the TX
// window or reads in a receive window; the text stays as it was. Keys the
// window does not take still edit.
TEST_F(DigitalTransmitterTest, CtrlAAndCtrlXSwitchAfcAndNetFromTheEditors) {
    QPlainTextEdit& tx = *transmitter_->TxWindow;
    tx.setFocus();
    QTest::keyClicks(&tx, "CQ DE");
    ASSERT_EQ(engine_->ChannelAFC(0), 1);
    const bool net = engine_->bNET();
    QTest::keyClick(&tx, Qt::Key_A, Qt::ControlModifier);
    EXPECT_EQ(engine_->ChannelAFC(0), 0);
    EXPECT_FALSE(tx.textCursor().hasSelection());
    QTest::keyClick(&tx, Qt::Key_X, Qt::ControlModifier);
    EXPECT_EQ(engine_->bNET(), !net);
    EXPECT_EQ(tx.toPlainText(), "CQ DE");
    QTest::keyClick(&tx, Qt::Key_Home, Qt::ShiftModifier);
    QTest::keyClick(&tx, Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(QApplication::clipboard()->text(), "CQ DE");

    QPlainTextEdit& rx = *window_->RxWindow[0];
    rx.setPlainText("RX TEXT");
    rx.setFocus();
    QTest::keyClick(&rx, Qt::Key_A, Qt::ControlModifier);
    EXPECT_EQ(engine_->ChannelAFC(0), 1);
    EXPECT_FALSE(rx.textCursor().hasSelection());
    QTest::keyClick(&rx, Qt::Key_X, Qt::ControlModifier);
    EXPECT_EQ(engine_->bNET(), net);
    EXPECT_EQ(rx.toPlainText(), "RX TEXT");
}

// The TX window's popup copies, cuts, pastes and clears; text the engine has
// already taken is not cut, cleared or pasted into.
TEST_F(DigitalTransmitterTest, TheTxPopupsClipboardCommands) {
    QPlainTextEdit& tx = *transmitter_->TxWindow;
    QMenu& menu = transmitter_->TxMenu()->TxWindowsPopupMenu;
    const auto popUp = [&tx, &menu]() -> QMenu& {
        const QPoint at = tx.viewport()->rect().center();
        QContextMenuEvent event(QContextMenuEvent::Mouse, at, tx.viewport()->mapToGlobal(at));
        QApplication::sendEvent(tx.viewport(), &event);
        EXPECT_TRUE(QTest::qWaitFor([&menu] { return menu.isVisible(); }, kEventWaitMs));
        return menu;
    };
    const auto select = [&tx](int from, int to) {
        QTextCursor cursor = tx.textCursor();
        cursor.setPosition(from);
        cursor.setPosition(to, QTextCursor::KeepAnchor);
        tx.setTextCursor(cursor);
    };
    const auto offered = [](QMenu& menu) {
        QStringList items;
        for (QAction* item : menu.actions())
            items << (item->isSeparator() ? "-" : item->text() + (item->isEnabled() ? "" : " (off)"));
        menu.hide();
        return items;
    };
    const auto choose = [](QMenu& menu, const QString& caption) {
        for (QAction* item : menu.actions())
            if (item->text() == caption)
                item->trigger();
        menu.hide();
    };

    QApplication::clipboard()->clear();
    tx.setPlainText("CQ TEST DE N0CALL");
    tx.moveCursor(QTextCursor::End);
    EXPECT_EQ(offered(popUp()), (QStringList{"Copy (off)", "Cut  selection (off)", "Paste (off)",
                                            "Clear selection (off)", "-", "Clear"}));
    select(3, 8);
    choose(popUp(), "Copy");
    EXPECT_EQ(QApplication::clipboard()->text(), "TEST ");
    choose(popUp(), "Cut  selection");
    EXPECT_EQ(tx.toPlainText(), "CQ DE N0CALL");
    tx.moveCursor(QTextCursor::End);
    choose(popUp(), "Paste");
    EXPECT_EQ(tx.toPlainText(), "CQ DE N0CALLTEST ");
    select(0, 3);
    choose(popUp(), "Clear selection");
    EXPECT_EQ(tx.toPlainText(), "DE N0CALLTEST ");

    // Transmitting: the engine has taken "DE N0".
    tx.moveCursor(QTextCursor::End);
    QTest::mouseClick(transmitter_->BtnTX, Qt::LeftButton);
    QTRY_VERIFY(engine_->bTX());
    for (int i = 0; i < 5; ++i)
        engine_->ScriptGetTxChar();
    QTRY_COMPARE(engine_->TxText, QStringLiteral("DE N0"));
    select(1, 7);
    EXPECT_EQ(offered(popUp()), (QStringList{"Copy", "Cut  selection (off)", "Paste (off)",
                                            "Clear selection (off)", "-", "Clear"}));
    select(5, 9);
    EXPECT_EQ(offered(popUp()), (QStringList{"Copy", "Cut  selection", "Paste", "Clear selection", "-", "Clear"}));
    choose(popUp(), "Clear");
    EXPECT_TRUE(tx.toPlainText().isEmpty());
}

TEST_F(DigitalTransmitterTest, PttKeysThePrinterPortWithCat) {
    host_.cat = true;
    QTest::mouseClick(transmitter_->BtnTX, Qt::LeftButton);
    QTRY_COMPARE(fake_.Ports[0].Value[0], quint8(2));
    EXPECT_TRUE(transmitter_->BtnTX->isChecked());
    QTest::mouseClick(transmitter_->BtnTXOFF, Qt::LeftButton);
    QTRY_COMPARE(fake_.Ports[0].Value[0], quint8(0));
    QTRY_VERIFY(!transmitter_->BtnTX->isChecked());
}

// Esc in the main window stops a transmission while the digital window shows.
TEST_F(DigitalTransmitterTest, EscInTheMainWindowStops) {
    QTest::mouseClick(transmitter_->BtnTX, Qt::LeftButton);
    QTRY_VERIFY(engine_->bTX());
    main_.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&main_, kEventWaitMs));
    mainEntry_->setFocus();
    QTest::keyClick(mainEntry_, Qt::Key_Escape);
    EXPECT_FALSE(engine_->bTX());
    QTRY_COMPARE(Shown(0), QStringLiteral("TX"));
}

// A signal moves up the waterfall when the dial goes down on the upper
// sideband, up on the lower one.
TEST_F(DigitalTransmitterTest, StepButtonsFollowTheSideband) {
    auto* up = window_->findChild<QToolButton*>("sbFreqUp100");
    auto* down = window_->findChild<QToolButton*>("sbFreqDown1000");
    ASSERT_TRUE(up && down);
    QTest::mouseClick(up, Qt::LeftButton);
    QTest::mouseClick(down, Qt::LeftButton);
    window_->XMMVView0.Picture().bLSB = true;
    QTest::mouseClick(up, Qt::LeftButton);
    QTest::mouseClick(down, Qt::LeftButton);
    EXPECT_EQ(steps_, (QList<int>{-100, 1000, 100, -1000}));
}

// The Icom RF power follows the mode a second after each change: the rig
// modes' power for SSB and CW, the digital power for an engine mode.
TEST_F(DigitalTransmitterTest, RfPowerFollowsTheMode) {
    host_.storage.SaveValue("TfmEditNewQso", "RFPowerCW_SSB", 100);
    host_.storage.SaveValue("MMvari1", "RFPower", 40);
    auto item = [this](const QString& caption) {
        for (QAction* action : window_->Mode1.actions())
            if (action->text() == caption)
                return action;
        return static_cast<QAction*>(nullptr);
    };
    ASSERT_TRUE(item("CW") && item("bpsk"));
    host_.icomPowers.clear();
    item("CW")->trigger();
    QTRY_COMPARE(host_.icomPowers, QList<int>{100});
    EXPECT_EQ(transmitter_->Levels->RFPower.value(), 100);
    item("bpsk")->trigger();
    QTRY_COMPARE(host_.icomPowers, (QList<int>{100, 40}));
    EXPECT_EQ(transmitter_->Levels->RFPower.value(), 40);
}

// "Set TX freq. here" in the waterfall's popup: the transmit carrier leaves
// NET for the clicked frequency, and NET stays off in the store.
TEST_F(DigitalTransmitterTest, SetTxFreqHereTakesTheClickedFrequency) {
    TXMMVView& view = window_->XMMVView0;
    const int x = view.Picture().XAt(1800);
    const int hz = int(std::lround(view.Picture().FrequencyAt(x)));
    engine_->SetwTxCarrier(1000);
    ASSERT_TRUE(engine_->bNET());
    QTest::mouseClick(&view, Qt::RightButton, {}, QPoint(x, view.height() / 2));
    QMenu& popup = window_->XMMVView0PopupMenu;
    QTRY_VERIFY(popup.isVisible());
    QAction* item = nullptr;
    for (QAction* action : popup.actions())
        if (action->text() == QLatin1String("Set TX freq. here"))
            item = action;
    ASSERT_TRUE(item) << "the popup offers the item";
    QTest::mouseClick(&popup, Qt::LeftButton, {}, popup.actionGeometry(item).center());
    QTRY_VERIFY(!popup.isVisible());
    EXPECT_EQ(engine_->wTxCarrier(), hz);
    EXPECT_FALSE(engine_->bNET());
    EXPECT_FALSE(host_.storage.ReadValue("MMvari1", "bNET", true).toBool());
    EXPECT_FALSE(window_->StatusBar.Lowered(6));
}

// Received text held back for a selection shows as soon as the operator
// goes to the TX window to answer.
TEST_F(DigitalTransmitterTest, TheTxWindowTakingTheFocusShowsHeldText) {
    auto* receive = window_->findChild<ReceiveSide*>();
    ASSERT_TRUE(receive);
    window_->PageControl.setFocus();
    receive->Router().HoldChannel(0);
    receive->Router().HoldChannel(2);
    engine_->ScriptRxText(0, QStringLiteral("UA9XYZ"));
    QTRY_COMPARE(receive->Router().PendingText(0), QStringLiteral("UA9XYZ"));
    EXPECT_EQ(window_->RxWindow[0]->toPlainText(), QString());
    QTest::mouseClick(transmitter_->TxWindow->viewport(), Qt::LeftButton);
    QTRY_VERIFY(transmitter_->TxWindow->hasFocus());
    EXPECT_EQ(window_->RxWindow[0]->toPlainText(), QStringLiteral("UA9XYZ"));
    EXPECT_FALSE(receive->Router().Held(0));
    EXPECT_FALSE(receive->Router().Held(2));
}


// A stand-in for the desktop's mixer in a folder of its own on PATH: it writes
// the arguments it was started with into a file beside it.
class FakeMixerFolder {
public:
    FakeMixerFolder() : oldPath_(qgetenv("PATH")) { qputenv("PATH", dir_.path().toLocal8Bit()); }
    ~FakeMixerFolder() { qputenv("PATH", oldPath_); }
    void Install() {
        const QString script = dir_.filePath(QStringLiteral("pavucontrol"));
        QFile file(script);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(QStringLiteral("#!/bin/sh\necho \"$@\" >> '%1'\n").arg(Started()).toLocal8Bit());
        file.close();
        file.setPermissions(file.permissions() | QFileDevice::ExeOwner);
    }
    QString Started() const { return dir_.filePath(QStringLiteral("started.txt")); }
    QString StartedText() const {
        QFile file(Started());
        return file.open(QIODevice::ReadOnly) ? QString::fromLocal8Bit(file.readAll()) : QString();
    }

private:
    QTemporaryDir dir_;
    QByteArray oldPath_;
};

// While the window leaves the card's levels alone, "Input volume..." in the
// level strip and "Output volume..." on the tool bar open the desktop's mixer
// on its recording and playback pages, or say that none is installed; with the
// sound panel active "Output volume..." opens the sound device settings and
// the strip's button goes.
TEST_F(DigitalTransmitterTest, VolumeCommandsOpenTheMixerOrTheSoundSettings) {
    VolumeCommands& volume = transmitter_->Volume();
    auto* inputButton = window_->findChild<QToolButton*>(QStringLiteral("InputValumeBitBtn"));
    auto* outputButton = window_->findChild<QToolButton*>(QStringLiteral("ToolButton8"));
    ASSERT_NE(inputButton, nullptr);
    ASSERT_NE(outputButton, nullptr);
    EXPECT_NE(window_->findChild<QToolButton*>(QStringLiteral("ToolButton9")), nullptr);
    EXPECT_EQ(inputButton->text(), QStringLiteral("Input volume..."));
    EXPECT_TRUE(inputButton->isVisible()) << "the window sets no recording level";
    EXPECT_FALSE(volume.Activatedsoundpanel1.isChecked());

    FakeMixerFolder mixer;
    QTest::mouseClick(inputButton, Qt::LeftButton);
    ASSERT_EQ(host_.dialogs.warnings.size(), 1);
    EXPECT_TRUE(host_.dialogs.warnings.front().startsWith(QStringLiteral("No sound mixer program is installed")));
    mixer.Install();
    QTest::mouseClick(inputButton, Qt::LeftButton);
    QTRY_COMPARE(mixer.StartedText(), QStringLiteral("--tab=4\n"));
    QTest::mouseClick(outputButton, Qt::LeftButton);
    QTRY_COMPARE(mixer.StartedText(), QStringLiteral("--tab=4\n--tab=3\n"));
    EXPECT_EQ(host_.dialogs.warnings.size(), 1);

    volume.Activatedsoundpanel1.trigger();
    EXPECT_TRUE(host_.storage.ReadValue("TfmEditNewQso", "AutoSetVolumeControl", false).toBool());
    EXPECT_FALSE(inputButton->isVisible()) << "the window sets the recording line now";
    QTest::mouseClick(outputButton, Qt::LeftButton);
    auto* settings = window_->findChild<QDialog*>(QStringLiteral("TfmMMVariSetup"));
    ASSERT_NE(settings, nullptr);
    QTRY_VERIFY(settings->isVisible());
    settings->reject();
    EXPECT_EQ(mixer.StartedText().count(QLatin1Char('\n')), 2) << "no mixer for the output now";
    volume.Activatedsoundpanel1.trigger();
    EXPECT_FALSE(host_.storage.ReadValue("TfmEditNewQso", "AutoSetVolumeControl", true).toBool());
    EXPECT_TRUE(inputButton->isVisible());
}

// "Show a control panel" hides the control panel, also in the next window.
TEST_F(DigitalTransmitterTest, TheControlPanelCheckIsKept) {
    EXPECT_TRUE(transmitter_->Setuppanel1.isChecked());
    EXPECT_TRUE(window_->Panel5.isVisible());
    transmitter_->Setuppanel1.trigger();
    EXPECT_FALSE(window_->Panel5.isVisible());
    Close();
    Open();
    EXPECT_FALSE(transmitter_->Setuppanel1.isChecked());
    EXPECT_FALSE(window_->Panel5.isVisible());
    transmitter_->Setuppanel1.trigger();
    EXPECT_TRUE(window_->Panel5.isVisible());
}

} // namespace
