#include "GtestQtWait.h"
#include "digimode/ScriptedEngine.h"
#include "digimode/transmit/TransmitFlow.h"
#include "digimode/transmit/TransmitHost.h"
#include "widgets/FormStorage.h"

#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTextCursor>
#include <QTextDocument>
#include <gtest/gtest.h>

namespace {

// The window around the transmit side: the caret is set by the test, every
// action is recorded.
class FakeTransmitHost : public TransmitHost {
public:
    int Caret = 0;
    QString Family = QStringLiteral("BPSK");
    QString RigMode;
    QStringList Actions;

    int TxCaret() const override { return Caret; }
    void ResetTypingFormat() override {}
    QString ModeFamily() const override { return Family; }
    QString RigModeText() const override { return RigMode; }
    void ShowModeInEntry() override { Actions << QStringLiteral("mode"); }
    void SelectMainChannelPage() override { Actions << QStringLiteral("page0"); }
    void SwapActiveChannelIntoMain() override {}
    void RefreshControls() override {}
    void SaveQso() override { Actions << QStringLiteral("SaveQso"); }
    void ClearRxWindow() override { Actions << QStringLiteral("ClearRx"); }
    void RunMacro(const QString& text) override { Actions << QStringLiteral("macro ") + text; }
    bool CwKeyerReady() override { return true; }
    void StartCwSending() override {
        Actions << QStringLiteral("cw");
        CwBusy = true;
    }
    bool CwSending() const override { return CwBusy; }
    void StopCwSending() override {
        if (CwBusy)
            Actions << QStringLiteral("cw stop");
        CwBusy = false;
    }
    bool CwBusy = false;
    void TxStateChanged(int) override {}
};

class TransmitFlowTest : public ::testing::Test {
protected:
    TransmitFlowTest() {
        QObject::connect(&engine_, &MmvariEngine::OnTxState, &flow_, &TransmitFlow::MMVARITxState);
        storage_.SaveValue("MMvari1", "AUTOCQTime", 3);
    }

    // The operator's text with the caret at its end (or at caret).
    void Type(const QString& text, int caret = -1) {
        QTextCursor(&document_).insertText(text);
        host_.Caret = caret < 0 ? int(document_.toPlainText().size()) : caret;
    }
    // The engine asks for characters as often as it can take them.
    void Feed(int times) {
        for (int i = 0; i < times; ++i)
            flow_.MMVARIGetTxChar();
    }
    void StartAndWait() {
        flow_.BtnTXClick(true);
        ASSERT_TRUE(QTest::qWaitFor([&] { return engine_.bTX(); }, kEventWaitMs));
    }

    QTemporaryDir folder_;
    FormStorage storage_{folder_.filePath("registry.ini")};
    ScriptedEngine engine_;
    QTextDocument document_;
    FakeTransmitHost host_;
    TransmitFlow flow_{engine_, document_, host_, storage_};
};

TEST_F(TransmitFlowTest, SendsOnlyTextLeftOfTheCaretAndKeepsSentTextFixed) {
    StartAndWait();
    Type("CQ DE R1ABC", 2);
    Feed(20);
    EXPECT_EQ(engine_.TxText, "CQ") << "nothing right of the caret goes";
    EXPECT_EQ(flow_.FTxSentPos(), 2);
    host_.Caret = 5;
    Feed(20);
    EXPECT_EQ(engine_.TxText, "CQ DE");
    // The sent characters take the sent colour (red by default), the rest not.
    QTextCursor sent(&document_);
    sent.setPosition(1);
    EXPECT_EQ(sent.charFormat().foreground().color(), QColor(Qt::red));
    QTextCursor waiting(&document_);
    waiting.setPosition(7);
    EXPECT_NE(waiting.charFormat().foreground().color(), QColor(Qt::red));

    // A letter typed into sent text is dropped; typed at the caret it passes.
    EXPECT_TRUE(flow_.TxWindowKeyPress('X', 3));
    EXPECT_FALSE(flow_.TxWindowKeyPress('X', 5));
    // Backspace behind sent text takes the last sent character back.
    EXPECT_FALSE(flow_.TxWindowKeyPress('\b', 5));
    EXPECT_EQ(engine_.TxText, "CQ DE\b");
    EXPECT_EQ(flow_.FTxSentPos(), 4);
    // Backspace in unsent text sends nothing.
    EXPECT_FALSE(flow_.TxWindowKeyPress('\b', 8));
    EXPECT_EQ(engine_.TxText, "CQ DE\b");

    // Without transmitting, keys are not filtered.
    engine_.SetbTX(false);
    EXPECT_FALSE(flow_.TxWindowKeyPress('X', 0));
}

// The engine asks once and waits for an answer: text typed after it found
// nothing waiting still goes.
TEST_F(TransmitFlowTest, TextTypedAfterTheEngineFoundNoneStillGoes) {
    StartAndWait();
    Feed(1);
    EXPECT_TRUE(engine_.TxText.isEmpty());
    Type("K");
    flow_.TxWindowChanged();
    QTRY_COMPARE(engine_.TxText, QStringLiteral("K"));
    // Once answered, the engine asks again itself: a change alone hands nothing twice.
    Type("N");
    flow_.TxWindowChanged();
    QCoreApplication::processEvents();
    EXPECT_EQ(engine_.TxText, "K");
}

TEST_F(TransmitFlowTest, EndSignEndsTheTransmissionAndDropsTheRest) {
    StartAndWait();
    flow_.FCwIdPending = true;
    flow_.FCwIdText = "R1ABC";
    Type("TNX 73(RX&C)NOT SENT");
    Feed(40);
    EXPECT_EQ(engine_.TxText, "TNX 73\r\n");
    EXPECT_TRUE(engine_.bReqRX());
    EXPECT_TRUE(document_.isEmpty());
    EXPECT_EQ(flow_.FTxSentPos(), 0);
    // The CW ID follows the text, at speed 20.
    EXPECT_EQ(engine_.CwText, "R1ABC");
    const qsizetype speed = engine_.Calls.indexOf("SetwCWSpeed(20)");
    ASSERT_GE(speed, 0);
    EXPECT_LT(speed, engine_.Calls.indexOf("QueueCWText(R1ABC)"));
    EXPECT_FALSE(flow_.FCwIdPending);
}

// Breaks go as CR LF and a no-break space as a space; a part of the end sign
// at the end of the text is text like any other.
TEST_F(TransmitFlowTest, BreaksSpacesAndAPartialEndSignGoAsText) {
    StartAndWait();
    Type(QStringLiteral("A") + QChar(QChar::Nbsp) + QStringLiteral("B\nC") + QChar(QChar::LineSeparator) +
         QStringLiteral("(RX&"));
    Feed(20);
    EXPECT_EQ(engine_.TxText, "A B\r\nC\r\n(RX&");
    EXPECT_FALSE(engine_.bReqRX());
    EXPECT_EQ(flow_.FTxSentPos(), 10);
}

TEST_F(TransmitFlowTest, RttyTransliteratesOneCharacterAtATime) {
    host_.Family = "RTTY";
    StartAndWait();
    Type("Zaж\n");
    Feed(10);
    EXPECT_EQ(engine_.TxText, "Zazh\r\n");
    EXPECT_TRUE(engine_.Calls.contains("QueueTxText(z)"));
    EXPECT_TRUE(engine_.Calls.contains("QueueTxText(h)"));
}

// The deferred actions run when the engine reports receive again.
TEST_F(TransmitFlowTest, EndOfTransmissionRunsPendingActions) {
    QSignalSpy shown(&flow_, &TransmitFlow::TxStateShown);
    StartAndWait();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !shown.isEmpty(); }, kEventWaitMs));
    EXPECT_EQ(shown.last().at(0).toString(), "RX");
    EXPECT_FALSE(flow_.FStopTx());
    flow_.FSaveQsoPending = true;
    flow_.FClearRxPending = true;
    Type("QSL");
    engine_.SetbTX(false);
    ASSERT_TRUE(QTest::qWaitFor([&] { return host_.Actions.contains("SaveQso"); }, kEventWaitMs));
    EXPECT_TRUE(host_.Actions.contains("ClearRx"));
    EXPECT_EQ(shown.last().at(0).toString(), "TX");
    EXPECT_TRUE(flow_.FStopTx());
    EXPECT_TRUE(document_.isEmpty());
}

TEST_F(TransmitFlowTest, AutoCqCountsOnlyQuietSeconds) {
    const QString macro = "CQ CQ DE R1ABC <AUTOCQ>";
    flow_.ArmAutoCQ(macro);
    StartAndWait();
    Type("CQ(RX&C)");
    Feed(10);
    ASSERT_TRUE(flow_.AUTOCQTimer.isActive()) << "the pause starts when the text is used up";
    EXPECT_EQ(flow_.FAutoCQCountdown(), 3);
    // A reply being received holds the count.
    for (int second = 0; second < 5; ++second) {
        flow_.RxCharReceived();
        flow_.AUTOCQTimerTimer();
    }
    EXPECT_EQ(flow_.FAutoCQCountdown(), 3);
    EXPECT_FALSE(host_.Actions.contains("macro " + macro));
    // Three quiet seconds call again.
    flow_.AUTOCQTimerTimer();
    flow_.AUTOCQTimerTimer();
    EXPECT_FALSE(host_.Actions.contains("macro " + macro));
    flow_.AUTOCQTimerTimer();
    EXPECT_TRUE(host_.Actions.contains("macro " + macro));
    EXPECT_FALSE(flow_.AUTOCQTimer.isActive());
}

// Every way the operator stops: AutoCQ ends, a pending CW ID is dropped with
// the cut text, and the engine stops transmitting.
TEST_F(TransmitFlowTest, EveryStopPathEndsAutoCqAndTheCwId) {
    struct Case {
        const char* what;
        std::function<void(TransmitFlow&)> stop;
        bool cutsAtOnce;
        bool dropsSave;
        bool dropsCwId;
    };
    const Case cases[] = {
        {"TX off", [](TransmitFlow& f) { f.BtnTXOFFClick(); }, true, true, true},
        {"Esc", [](TransmitFlow& f) { f.EscapePressed(); }, true, true, true},
        {"TX button released", [](TransmitFlow& f) { f.BtnTXClick(false); }, false, false, true},
        {"AutoCQ panel", [](TransmitFlow& f) { f.AutoCqPanelClick(); }, true, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        flow_.ArmAutoCQ("CQ <AUTOCQ>");
        flow_.StartAutoCQCountdown();
        flow_.FCwIdPending = true;
        flow_.FSaveQsoPending = true;
        StartAndWait();
        c.stop(flow_);
        EXPECT_FALSE(flow_.FAutoCQ());
        EXPECT_FALSE(flow_.AUTOCQTimer.isActive());
        EXPECT_EQ(flow_.FCwIdPending, !c.dropsCwId);
        EXPECT_EQ(flow_.FSaveQsoPending, !c.dropsSave);
        EXPECT_EQ(c.cutsAtOnce ? !engine_.bTX() : engine_.bReqRX(), true);
        engine_.SetbTX(false);
        ASSERT_TRUE(QTest::qWaitFor([&] { return flow_.FStopTx(); }, kEventWaitMs));
        host_.Actions.clear();
    }
    // The TX toggle off cuts the text and its CW ID too.
    StartAndWait();
    flow_.FCwIdPending = true;
    flow_.OnTx();
    EXPECT_FALSE(engine_.bTX());
    EXPECT_FALSE(flow_.FCwIdPending);
    EXPECT_TRUE(flow_.FStopTx());
}

// In the rig mode CW every way back to receive ends the keying at once: a
// transmitter left keyed waiting for text is the fault this guards.
TEST_F(TransmitFlowTest, EveryStopPathEndsCwKeying) {
    host_.RigMode = QStringLiteral("CW");
    const std::pair<const char*, std::function<void(TransmitFlow&)>> cases[] = {
        {"TX off", [](TransmitFlow& f) { f.BtnTXOFFClick(); }},
        {"TX toggle", [](TransmitFlow& f) { f.OnTx(); }},
        {"TX button showing RX", [](TransmitFlow& f) { f.BtnTXClick(false); }},
        {"Esc", [](TransmitFlow& f) { f.EscapePressed(); }},
        {"AutoCQ panel", [](TransmitFlow& f) { f.AutoCqPanelClick(); }},
    };
    for (const auto& [what, stop] : cases) {
        SCOPED_TRACE(what);
        host_.Actions.clear();
        flow_.BtnTXClick(true);
        ASSERT_TRUE(flow_.IsTransmitting());
        stop(flow_);
        EXPECT_FALSE(flow_.IsTransmitting());
        EXPECT_EQ(host_.Actions, (QStringList{"cw", "cw stop"}));
    }
}

// NET on: the TX carrier is the RX carrier plus the stored offset.
TEST_F(TransmitFlowTest, StartPutsTheTxCarrierOnTheRxCarrier) {
    storage_.SaveValue("MMvari1", "DeltaTxCarrier", 15);
    engine_.SetChannelRxCarrier(0, 1500);
    flow_.ArmAutoCQ("CQ");
    StartAndWait();
    EXPECT_EQ(engine_.wTxCarrier(), 1515);
    EXPECT_EQ(host_.Actions.mid(0, 2), (QStringList{"mode", "page0"}));
}

} // namespace

#include "digimode/transmit/RigModulation.h"
#include "station/rig/OmniRigParams.h"

namespace {

TEST(RigModulation, SetsTheBandPlansModeOnlyOutsideItsGroup) {
    EXPECT_EQ(RigModulation::FrequencyText(14074000), "14.074");
    EXPECT_EQ(RigModulation::FrequencyText(1838150), "1.838");
    EXPECT_EQ(RigModulation::FrequencyText(500000), "0.500");
    struct Case {
        int rigHz;
        int rigMode;
        QString planned;
        QString expected;
    };
    const Case cases[] = {
        {14074000, OmniRigParam::USB, "USB", ""},
        {14074000, OmniRigParam::CW_U, "USB", "USB"},
        {14080000, OmniRigParam::USB, "", ""},
        {0, OmniRigParam::CW_U, "USB", ""},
    };
    for (const Case& c : cases) {
        QString askedBand;
        const QString wanted = RigModulation::ModeToSet(
            c.rigHz, c.rigMode, "bpsk",
            [&](const QString& band, const QString&) {
                askedBand = band;
                return c.planned;
            },
            [](const QString& name) { return name == "USB" ? OmniRigParam::USB : 0; });
        EXPECT_EQ(wanted, c.expected) << c.rigHz;
        if (c.rigHz == 14074000) {
            EXPECT_EQ(askedBand, "14") << "the band plan's band of the rig frequency";
        }
    }
}

} // namespace
