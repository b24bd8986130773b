#include "../station/FakeLines.h"
#include "GtestQtWait.h"
#include "window/FakeDigitalHost.h"

#include "digimode/ScriptedEngine.h"
#include "digimode/transmit/DigitalTransmitter.h"
#include "digimode/window/TfmMMvari.h"
#include "station/lines/PttSwitch.h"

#include <QLineEdit>
#include <QPointer>
#include <QTest>
#include <gtest/gtest.h>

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
        auto scripted = std::make_unique<ScriptedEngine>();
        engine_ = scripted.get();
        mainEntry_ = new QLineEdit(&main_);
        main_.show();
        window_ = new TfmMMvari(std::move(scripted), host_, &main_);
        TransmitLinks links;
        links.Lines = &lines_;
        links.Lpt = lpt_.get();
        links.StartFrequencyStep = [this](int hz) { steps_ << hz; };
        transmitter_ = std::make_unique<DigitalTransmitter>(*window_, links);
        window_->StartEngine();
        window_->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(window_));
    }
    void TearDown() override {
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
    ASSERT_TRUE(QTest::qWaitForWindowActive(&main_));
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

} // namespace
