/*
 * Drives a complete digital-mode window from a scripted engine and checks what arrives in the
 * receive windows, the log files, the waterfall picture and the host. A test first stores the
 * settings it needs in the host, then calls Open, then feeds text or carriers through the engine
 * pointer or triggers the window's own actions. Scripted text is waited for with the QTRY macros
 * before results that depend on it are checked. The fixture keeps the host alive until the window
 * has been closed and deleted.
 */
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

#include <QDesktopServices>
#include <QDir>
#include <QFileDialog>
#include <QFontDatabase>
#include <QFontInfo>
#include <QImage>
#include <QPixmap>
#include <QPointer>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// Adds a record of band changes, which the shared fake host does not keep.
class BandHost : public FakeDigitalHost {
public:
    QStringList bands;
    void SetBand(const QString& band) override { bands << band; }
};

// The pixels of a text view that differ from its background.
int InkedPixels(QPlainTextEdit& view) {
    // Grabbing the viewport renders the widget as it would be painted, so this catches text that
    // is in the document but never drawn, which toPlainText cannot show.
    const QImage drawn = view.viewport()->grab().toImage();
    const QRgb background = view.palette().color(QPalette::Base).rgb();
    int inked = 0;
    for (int y = 0; y < drawn.height(); ++y)
        for (int x = 0; x < drawn.width(); ++x)
            inked += drawn.pixel(x, y) != background;
    return inked;
}

class DigitalWindowParts : public ::testing::Test {
protected:
    TestEnvironment env;
    BandHost host;
    // Not owned: the window takes the engine over in Open, so this pointer is valid only as long
    // as the window lives.
    ScriptedEngine* engine = nullptr;
    // Turns null by itself when the window is deleted, which TearDown relies on.
    QPointer<TfmMMvari> window;

    // Settings the window reads while it is built must be in the host before this call. The raw
    // engine pointer is taken before the move, as the unique_ptr is empty afterwards.
    void Open() {
        auto scripted = std::make_unique<ScriptedEngine>();
        engine = scripted.get();
        window = new TfmMMvari(std::move(scripted), host);
        window->StartEngine();
    }
    // Dereferences the lookup unchecked, so Open must have run. The same holds for Waterfall and
    // Rx.
    ReceiveSide& Receive() { return *window->findChild<ReceiveSide*>(); }
    WaterfallSide& Waterfall() { return *window->findChild<WaterfallSide*>(); }
    QString Rx(int n) { return window->RxWindow[size_t(n)]->toPlainText(); }
    // Every receive log file, oldest hour first.
    QString ReceiveLog() const {
        // The files are read back as raw bytes, so the CR LF line ends stay visible to the
        // comparisons.
        QDir folder(env.Home() + "Rxlog");
        QString text;
        for (const QString& name :
             folder.entryList({QStringLiteral("RxLog*.log")}, QDir::Files, QDir::Name)) {
            QFile file(folder.filePath(name));
            if (file.open(QIODevice::ReadOnly))
                text += QString::fromUtf8(file.readAll());
        }
        return text;
    }
    // Runs before the fixture's members are destroyed, so the window can still use the host while
    // it closes.
    void TearDown() override {
        if (window) {
            window->close();
            delete window.data();
        }
    }
};

// With the receive log on, every line of channel 0 is written once, the first
// line too, and the line still open is written once when the window closes.
TEST_F(DigitalWindowParts, ReceiveLogGetsEveryLineOfChannelZeroOnce) {
    host.storage.SaveValue(QStringLiteral("MMvari1"), QStringLiteral("SaveToRxLog"), true);
    Open();
    // Three finished lines, the last one empty: the blank line has to reach the log as well. The
    // text for channel 3 must not.
    engine->ScriptRxText(0, QStringLiteral("CQ DE RA3AAA\r\nRA3AAA DE DL1ABC\r\n\r\n"));
    engine->ScriptRxText(3, QStringLiteral("other channel\r\n"));
    engine->ScriptRxText(0, QStringLiteral("73 TU"));
    QTRY_COMPARE(Rx(0), QStringLiteral("CQ DE RA3AAA\nRA3AAA DE DL1ABC\n\n73 TU"));
    // "73 TU" is already on screen but has no line end yet, so it is still absent from the log.
    // Closing the window adds it together with a line end.
    EXPECT_EQ(ReceiveLog(), QStringLiteral("CQ DE RA3AAA\r\nRA3AAA DE DL1ABC\r\n\r\n"));
    window->close();
    EXPECT_EQ(ReceiveLog(), QStringLiteral("CQ DE RA3AAA\r\nRA3AAA DE DL1ABC\r\n\r\n73 TU\r\n"));
}

// The twelve-channel mode from its tool button: carriers in their slots,
// channels 1..12 in the rows, a double click carries a row into channel 0
// once, however often the mode is switched afterwards.
TEST_F(DigitalWindowParts, TwelveChannelModeCarriesARowIntoChannelZeroOnce) {
    Open();
    ReceiveSide& receive = Receive();
    EXPECT_TRUE(window->XMMVView0PopupMenu.actions().contains(&receive.ShowHideChannelsAction));
    EXPECT_TRUE(window->XMMVView0PopupMenu.actions().contains(&Waterfall().ShowFreqMonitorAction));
    receive.ShowMultiModeAction.trigger();
    EXPECT_EQ(window->XMMVView0.Picture().wWidthFreq, 3000);
    EXPECT_FALSE(window->Panel5.GroupBox8.isEnabled());
    ASSERT_TRUE(receive.MultiMode());
    EXPECT_TRUE(receive.MultiMode()->isVisible());
    // The slots are 208 apart: channel 1 sits at 354, channel 12 at 354 + 208 * 11 = 2642, inside
    // the 3000 wide picture checked above.
    for (int p = 1; p <= 12; ++p) {
        EXPECT_EQ(engine->ChannelActive(p), 1) << p;
        EXPECT_EQ(engine->ChannelRxCarrier(p), 354 + 208 * (p - 1)) << p;
    }
    // AFC drifts channel 5 out of its slot: it is put back.
    engine->SetChannelRxCarrier(5, 1500);
    engine->ScriptRxCarrier(5, 1500);
    QTRY_COMPARE(engine->ChannelRxCarrier(5), 1290);

    engine->ScriptRxText(5, QStringLiteral("CQ DE UA9XYZ K"));
    // Channel 0 keeps writing to the main window in this mode, while channel 5 goes to its row and
    // leaves the RX 5 tab empty.
    engine->ScriptRxText(0, QStringLiteral("main"));
    QTRY_COMPARE(receive.MultiMode()->RxWindow(5).toPlainText(), QStringLiteral("CQ DE UA9XYZ K"));
    QTRY_COMPARE(Rx(0), QStringLiteral("main"));
    EXPECT_EQ(Rx(5), QString());
    EXPECT_GT(InkedPixels(receive.MultiMode()->RxWindow(5)), 30) << "row 5 shows nothing";

    // The double click ends the mode: the rows hide, channel 5 is switched off, and channel 0
    // takes over the limited carrier, 1290, and the row's text after an empty line.
    QTest::mouseDClick(receive.MultiMode()->RxWindow(5).viewport(), Qt::LeftButton);
    EXPECT_FALSE(receive.MultiMode()->isVisible());
    EXPECT_EQ(engine->ChannelRxCarrier(0), 1290);
    EXPECT_EQ(engine->ChannelActive(5), 0);
    EXPECT_EQ(Rx(0), QStringLiteral("main\n\nCQ DE UA9XYZ K"));

    // On and off once more without a double click: a row still remembered from before would be
    // appended a second time here.
    receive.ShowMultiModeAction.trigger();
    receive.ShowMultiModeAction.trigger();
    EXPECT_EQ(Rx(0), QStringLiteral("main\n\nCQ DE UA9XYZ K"));
}

// Nimbus Mono PS, which a desktop's fontconfig gives for "Courier New", in its
// Type 1 form has a negative line gap: a line is laid out taller than the line
// spacing. The receive windows and the one-line rows show its text all the same.
TEST_F(DigitalWindowParts, TextsShowInAFontWithANegativeLineGap) {
    const QString file = QStringLiteral("/usr/share/fonts/type1/urw-base35/NimbusMonoPS-Regular.t1");
    ASSERT_TRUE(QFile::exists(file)) << "fonts-urw-base35 is not installed";
    // Static, so the font is registered once per process even when the test is repeated.
    static const int id = QFontDatabase::addApplicationFont(file);
    ASSERT_GE(id, 0);
    const QString family = QFontDatabase::applicationFontFamilies(id).value(0);
    const QFontMetrics metrics{QFont(family, 10)};
    // Line spacing is height plus leading, so a smaller spacing means negative leading. Without
    // that the test would pass while proving nothing.
    ASSERT_LT(metrics.lineSpacing(), metrics.height()) << "the font no longer shows the fault";
    host.storage.SaveValue(QStringLiteral("MMvari1"), QStringLiteral("MMFontName"), family);
    Open();
    // Makes sure the view really uses this font and Qt has not substituted another one.
    ASSERT_EQ(QFontInfo(window->RxWindow[0]->font()).family(), family);
    window->resize(900, 700);
    window->show();

    ReceiveSide& receive = Receive();
    engine->ScriptRxText(0, QStringLiteral("CQ DE RA3AAA K"));
    QTRY_COMPARE(Rx(0), QStringLiteral("CQ DE RA3AAA K"));
    EXPECT_GT(InkedPixels(*window->RxWindow[0]), 30) << "the receive window shows nothing";

    receive.ShowMultiModeAction.trigger();
    ASSERT_TRUE(receive.MultiMode());
    // The first, a middle and the last row.
    for (int p : {1, 5, 12}) {
        engine->ScriptRxText(p, QStringLiteral("CQ DE UA9XYZ K"));
        RxTextView& row = receive.MultiMode()->RxWindow(p);
        QTRY_COMPARE(row.toPlainText(), QStringLiteral("CQ DE UA9XYZ K"));
        EXPECT_GT(InkedPixels(row), 30) << "row " << p << " shows nothing";
    }
}

// The twelve-channel window opens beside the digital window, as the program's
// other windows do, not over it.
TEST_F(DigitalWindowParts, TwelveChannelWindowOpensBesideTheDigitalWindow) {
    Open();
    // As narrow as the window allows, at the screen's left edge, so that there is room beside it.
    window->setGeometry(0, 0, window->minimumSizeHint().width(), 300);
    Receive().ShowMultiModeAction.trigger();
    TfmMultiMode* rows = Receive().MultiMode();
    ASSERT_NE(rows, nullptr);
    QTRY_VERIFY(rows->isVisible());
    EXPECT_FALSE(rows->frameGeometry().intersects(window->frameGeometry()))
        << rows->frameGeometry().x() << "," << rows->frameGeometry().y();
}

// The operator selects in RX 1: its text waits until the focus leaves.
TEST_F(DigitalWindowParts, SubChannelFromTheWaterfallHoldsItsTextWhileSelected) {
    Open();
    ReceiveSide& receive = Receive();
    // With no sub-channel in use, the click at 1200 takes channel 1 and brings its tab to the
    // front.
    receive.ShowHideChannels(1200);
    ASSERT_EQ(engine->ChannelActive(1), 1);
    EXPECT_EQ(engine->ChannelRxCarrier(1), 1200);
    EXPECT_EQ(window->PageControl.currentIndex(), 1);
    // The label combines the mode of channel 0 with the sub-channel's own speed.
    engine->SetChannelSpeed(1, 62.5);
    QTRY_COMPARE(receive.ChannelsLabel[1]->text(),
                 QStringLiteral("RX(1) ") + engine->ChannelMode(0) + " 62.5");
    // A widget reports focus only inside the active window, so the window is activated first.
    QApplication::setActiveWindow(window);
    window->RxWindow[1]->setFocus();
    QTRY_VERIFY(window->RxWindow[1]->hasFocus());
    engine->ScriptRxText(1, QStringLiteral("held"));
    QTRY_COMPARE(receive.Router().PendingText(1), QStringLiteral("held"));
    EXPECT_EQ(Rx(1), QString());
    window->PageControl.setFocus();
    QTRY_VERIFY(!window->RxWindow[1]->hasFocus());
    // New text after the focus has left must come behind the held text, not overtake it.
    engine->ScriptRxText(1, QStringLiteral("!"));
    QTRY_COMPARE(Rx(1), QStringLiteral("held!"));

    // "Hide Channel" on its tab switches it off.
    receive.HideChannelAction.trigger();
    EXPECT_EQ(engine->ChannelActive(1), 0);
    EXPECT_FALSE(window->PageControl.isTabVisible(1));
}

// "Clear RX window" empties the active tab and lets go of held text; a saved
// receive log opens into RX 0.
TEST_F(DigitalWindowParts, ClearsTheActiveWindowAndOpensASavedLog) {
    Open();
    ReceiveSide& receive = Receive();
    engine->ScriptRxText(0, QStringLiteral("old text"));
    QTRY_COMPARE(Rx(0), QStringLiteral("old text"));
    // Holds the channel directly through the router, so no focus change is needed here.
    receive.Router().HoldChannel(0);
    engine->ScriptRxText(0, QStringLiteral("held"));
    QTRY_COMPARE(receive.Router().PendingText(0), QStringLiteral("held"));
    // Clearing drops the shown text, the pending text and the hold itself. If the hold stayed,
    // later text would keep piling up unseen.
    receive.ClearRXwindowAction.trigger();
    EXPECT_EQ(Rx(0), QString());
    EXPECT_EQ(receive.Router().PendingText(0), QString());
    EXPECT_FALSE(receive.Router().Held(0));

    const QString saved = env.Home() + "RxLog15122026_10.log";
    QFile file(saved);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("CQ DE UA3ABC\r\nUA3ABC DE DL1ABC\r\n");
    // Closed first so that the buffered bytes are on disk when the window reads the file.
    file.close();
    receive.OpenRxLogAction.trigger();
    // The action returns with the dialog still open, so the test can emit the operator's choice
    // itself. The QPointer copes with a dialog that is deleted on closing.
    QPointer<QFileDialog> dialog = window->findChild<QFileDialog*>();
    ASSERT_TRUE(dialog);
    emit dialog->fileSelected(saved);
    dialog->close();
    // Each CR LF becomes a single line break in the view.
    EXPECT_EQ(Rx(0), QStringLiteral("CQ DE UA3ABC\nUA3ABC DE DL1ABC\n"));
    EXPECT_EQ(window->PageControl.currentIndex(), 0);
}

// A handler for every scheme records what reaches the desktop.
class UrlRecorder : public QObject {
    Q_OBJECT
public:
    QStringList opened;
public slots:
    // Has to be a slot: QDesktopServices finds the handler by its name, "Open".
    void Open(const QUrl& url) { opened << url.toString(); }
};

// Clicks on addresses received in RX 0: only the web address is opened.
TEST_F(DigitalWindowParts, OnlyWebAddressesInReceivedTextReachTheUrlHandler) {
    Open();
    UrlRecorder recorder;
    // Covers the scheme of each address in the line below, so an address opened wrongly is
    // recorded instead of being passed to the desktop.
    const char* schemes[] = {"http", "https", "file", "javascript", "ftp"};
    for (const char* scheme : schemes)
        QDesktopServices::setUrlHandler(QString::fromLatin1(scheme), &recorder, "Open");
    const QString line =
        QStringLiteral("see http://example.org/qsl file:///etc/passwd javascript:alert(1) ftp://h/x plain");
    engine->ScriptRxText(0, line);
    QTRY_COMPARE(Rx(0), line);
    QPlainTextEdit& rx0 = *window->RxWindow[0];
    for (const char* word : {"http://", "file:", "javascript:", "ftp:", "plain"}) {
        QTextCursor at(rx0.document());
        // Two characters into the word, so the click lands inside the address and not on its
        // border.
        at.setPosition(int(line.indexOf(QString::fromLatin1(word))) + 2);
        QTest::mouseClick(rx0.viewport(), Qt::LeftButton, {}, rx0.cursorRect(at).center());
    }
    // Unregistered while the recorder, a local object, still exists.
    for (const char* scheme : schemes)
        QDesktopServices::unsetUrlHandler(QString::fromLatin1(scheme));
    EXPECT_EQ(recorder.opened, QStringList({"http://example.org/qsl"}));
}

TEST_F(DigitalWindowParts, WaterfallSetupCancelAndFrequencyMonitorBand) {
    // Stored before Open and different from the default level, 134, so the two can be told apart
    // after Cancel.
    host.ini.WriteInteger(QStringLiteral("fmMMvari"), QStringLiteral("SwWaterLevel2"), 77);
    Open();
    WaterfallSide& waterfall = Waterfall();
    waterfall.DefaultWaterFall1.trigger();
    EXPECT_EQ(window->XMMVView0.Picture().Palette.WaterLevel[2], 134);
    // "Setup Waterfall" from the View menu's "WaterFall" submenu.
    QAction* setup = nullptr;
    // The submenu and its command are found by their texts, so renaming either one makes the
    // ASSERT below fail.
    for (QAction* item : window->View1.actions())
        if (item->menu() && item->menu()->title() == QStringLiteral("WaterFall"))
            for (QAction* command : item->menu()->actions())
                if (command->text() == QStringLiteral("Setup Waterfall"))
                    setup = command;
    ASSERT_TRUE(setup);
    setup->trigger();
    QPointer<TfmMMVariWaterfal> dialog = window->findChild<TfmMMVariWaterfal*>();
    ASSERT_TRUE(dialog);
    // Moving a slider changes the picture at once, before the dialog is confirmed.
    dialog->RxSlider[2].setValue(200);
    EXPECT_EQ(window->XMMVView0.Picture().Palette.WaterLevel[2], 200);
    dialog->CancelBtn.click();
    // Cancel brings back the level stored in the ini file, 77, not the 134 that was in effect when
    // the dialog opened.
    EXPECT_EQ(window->XMMVView0.Picture().Palette.WaterLevel[2], 77);

    waterfall.ShowFreqMonitorAction.trigger();
    TFrequencyDisplay& monitor = waterfall.FrequencyDisplay();
    ASSERT_TRUE(monitor.isVisible());
    // This button stands for 14070000 Hz on the upper sideband and passes band "14" to the host.
    monitor.SpeedButton[4].click();
    EXPECT_EQ(window->XMMVView0.Picture().dwFreqHz, 14070000);
    EXPECT_FALSE(window->XMMVView0.Picture().bLSB);
    // The same action hides the monitor again. The picture's frequency falls back to 0, but no
    // second band change reaches the host.
    waterfall.ShowFreqMonitorAction.trigger();
    EXPECT_FALSE(monitor.isVisible());
    EXPECT_EQ(host.bands, QStringList({"14"}));
    EXPECT_EQ(window->XMMVView0.Picture().dwFreqHz, 0);
}

} // namespace

#include "ReceiveSideTest.moc"
