#include "GtestQtWait.h"
#include "TestEnvironment.h"
#include "window/FakeDigitalHost.h"

#include "digimode/ScriptedEngine.h"
#include "digimode/window/ReceiveSide.h"
#include "digimode/window/RxTextView.h"
#include "digimode/window/TFrequencyDisplay.h"
#include "digimode/window/TfmMMVariWaterfal.h"
#include "digimode/window/TfmMMvari.h"
#include "digimode/window/TfmMultiMode.h"
#include "digimode/window/WaterfallSide.h"

#include <QDir>
#include <QPointer>
#include <QTest>

#include <gtest/gtest.h>

namespace {

class BandHost : public FakeDigitalHost {
public:
    QStringList bands;
    void SetBand(const QString& band) override { bands << band; }
};

class DigitalWindowParts : public ::testing::Test {
protected:
    TestEnvironment env;
    BandHost host;
    ScriptedEngine* engine = nullptr;
    QPointer<TfmMMvari> window;

    void Open()
    {
        auto scripted = std::make_unique<ScriptedEngine>();
        engine = scripted.get();
        window = new TfmMMvari(std::move(scripted), host);
        window->StartEngine();
    }
    ReceiveSide& Receive() { return *window->findChild<ReceiveSide*>(); }
    WaterfallSide& Waterfall() { return *window->findChild<WaterfallSide*>(); }
    QString Rx(int n) { return window->RxWindow[size_t(n)]->toPlainText(); }
    // Every receive log file, oldest hour first.
    QString ReceiveLog() const
    {
        QDir folder(env.Home() + "Rxlog");
        QString text;
        for (const QString& name : folder.entryList({QStringLiteral("RxLog*.log")}, QDir::Files, QDir::Name)) {
            QFile file(folder.filePath(name));
            if (file.open(QIODevice::ReadOnly))
                text += QString::fromUtf8(file.readAll());
        }
        return text;
    }
    void TearDown() override
    {
        if (window) {
            window->close();
            delete window.data();
        }
    }
};

// With the receive log on, every line of channel 0 is written once, the first
// line too, and the line still open is written once when the window closes.
TEST_F(DigitalWindowParts, ReceiveLogGetsEveryLineOfChannelZeroOnce)
{
    host.storage.SaveValue(QStringLiteral("MMvari1"), QStringLiteral("SaveToRxLog"), true);
    Open();
    engine->ScriptRxText(0, QStringLiteral("CQ DE RA3AAA\r\nRA3AAA DE DL1ABC\r\n\r\n"));
    engine->ScriptRxText(3, QStringLiteral("other channel\r\n"));
    engine->ScriptRxText(0, QStringLiteral("73 TU"));
    QTRY_COMPARE(Rx(0), QStringLiteral("CQ DE RA3AAA\nRA3AAA DE DL1ABC\n\n73 TU"));
    EXPECT_EQ(ReceiveLog(), QStringLiteral("CQ DE RA3AAA\r\nRA3AAA DE DL1ABC\r\n\r\n"));
    window->close();
    EXPECT_EQ(ReceiveLog(), QStringLiteral("CQ DE RA3AAA\r\nRA3AAA DE DL1ABC\r\n\r\n73 TU\r\n"));
}

// The twelve-channel mode from its tool button: carriers in their slots,
// channels 1..12 in the rows, a double click carries a row into channel 0
// once, however often the mode is switched afterwards.
TEST_F(DigitalWindowParts, TwelveChannelModeCarriesARowIntoChannelZeroOnce)
{
    Open();
    ReceiveSide& receive = Receive();
    receive.ShowMultiModeAction.trigger();
    ASSERT_TRUE(receive.MultiMode());
    EXPECT_TRUE(receive.MultiMode()->isVisible());
    for (int p = 1; p <= 12; ++p) {
        EXPECT_EQ(engine->ChannelActive(p), 1) << p;
        EXPECT_EQ(engine->ChannelRxCarrier(p), 354 + 208 * (p - 1)) << p;
    }
    // AFC drifts channel 5 out of its slot: it is put back.
    engine->SetChannelRxCarrier(5, 1500);
    engine->ScriptRxCarrier(5, 1500);
    QTRY_COMPARE(engine->ChannelRxCarrier(5), 1290);

    engine->ScriptRxText(5, QStringLiteral("CQ DE UA9XYZ K"));
    engine->ScriptRxText(0, QStringLiteral("main"));
    QTRY_COMPARE(receive.MultiMode()->RxWindow(5).toPlainText(), QStringLiteral("CQ DE UA9XYZ K"));
    QTRY_COMPARE(Rx(0), QStringLiteral("main"));
    EXPECT_EQ(Rx(5), QString());

    QTest::mouseDClick(receive.MultiMode()->RxWindow(5).viewport(), Qt::LeftButton);
    EXPECT_FALSE(receive.MultiMode()->isVisible());
    EXPECT_EQ(engine->ChannelRxCarrier(0), 1290);
    EXPECT_EQ(engine->ChannelActive(5), 0);
    EXPECT_EQ(Rx(0), QStringLiteral("main\n\nCQ DE UA9XYZ K"));

    receive.ShowMultiModeAction.trigger();
    receive.ShowMultiModeAction.trigger();
    EXPECT_EQ(Rx(0), QStringLiteral("main\n\nCQ DE UA9XYZ K"));
}

// The operator selects in RX 1: its text waits until the focus leaves.
TEST_F(DigitalWindowParts, SubChannelFromTheWaterfallHoldsItsTextWhileSelected)
{
    Open();
    ReceiveSide& receive = Receive();
    receive.ShowHideChannels(1200);
    ASSERT_EQ(engine->ChannelActive(1), 1);
    EXPECT_EQ(engine->ChannelRxCarrier(1), 1200);
    EXPECT_EQ(window->PageControl.currentIndex(), 1);
    engine->SetChannelSpeed(1, 62.5);
    QTRY_COMPARE(receive.ChannelsLabel[1]->text(), QStringLiteral("RX(1) ") + engine->ChannelMode(0) + " 62.5");
    QApplication::setActiveWindow(window);
    window->RxWindow[1]->setFocus();
    QTRY_VERIFY(window->RxWindow[1]->hasFocus());
    engine->ScriptRxText(1, QStringLiteral("held"));
    QTRY_COMPARE(receive.Router().PendingText(1), QStringLiteral("held"));
    EXPECT_EQ(Rx(1), QString());
    window->PageControl.setFocus();
    QTRY_VERIFY(!window->RxWindow[1]->hasFocus());
    engine->ScriptRxText(1, QStringLiteral("!"));
    QTRY_COMPARE(Rx(1), QStringLiteral("held!"));

    // "Hide Channel" on its tab switches it off.
    receive.HideChannelAction.trigger();
    EXPECT_EQ(engine->ChannelActive(1), 0);
    EXPECT_FALSE(window->PageControl.isTabVisible(1));
}

TEST_F(DigitalWindowParts, WaterfallSetupCancelAndFrequencyMonitorBand)
{
    host.ini.WriteInteger(QStringLiteral("fmMMvari"), QStringLiteral("SwWaterLevel2"), 77);
    Open();
    WaterfallSide& waterfall = Waterfall();
    waterfall.DefaultWaterFall1.trigger();
    EXPECT_EQ(window->XMMVView0.Picture().Palette.WaterLevel[2], 134);
    waterfall.SetupWaterfall1.trigger();
    QPointer<TfmMMVariWaterfal> dialog = window->findChild<TfmMMVariWaterfal*>();
    ASSERT_TRUE(dialog);
    dialog->RxSlider[2].setValue(200);
    EXPECT_EQ(window->XMMVView0.Picture().Palette.WaterLevel[2], 200);
    dialog->CancelBtn.click();
    EXPECT_EQ(window->XMMVView0.Picture().Palette.WaterLevel[2], 77);

    waterfall.ShowFreqMonitorAction.trigger();
    TFrequencyDisplay& monitor = waterfall.FrequencyDisplay();
    ASSERT_TRUE(monitor.isVisible());
    monitor.SpeedButton[4].click();
    EXPECT_EQ(window->XMMVView0.Picture().dwFreqHz, 14070000);
    EXPECT_FALSE(window->XMMVView0.Picture().bLSB);
    waterfall.ShowFreqMonitorAction.trigger();
    EXPECT_FALSE(monitor.isVisible());
    EXPECT_EQ(host.bands, QStringList({"14"}));
    EXPECT_EQ(window->XMMVView0.Picture().dwFreqHz, 0);
}

} // namespace
