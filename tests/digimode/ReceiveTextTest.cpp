/*
 * Follows received text from single characters to what the operator sees and what the log keeps.
 * ReceiveTextRouter takes one character at a time per channel, settles line ends, backspaces,
 * holds and echo, and passes the result to a target: here either a map of strings or real
 * RxTextView widgets behind RxPanes. It also hands out finished words and completed lines, the
 * latter feeding the hourly log. Further tests cover the carrier plan and window of the
 * twelve-channel mode, the line limit of a receive view and the web addresses that may be opened.
 */
#include "TestEnvironment.h"

#include "digimode/ScriptedEngine.h"
#include "digimode/window/MultiModePlan.h"
#include "digimode/window/ReceiveLogWriter.h"
#include "digimode/window/ReceiveTextRouter.h"
#include "digimode/window/RxLink.h"
#include "digimode/window/RxPanes.h"
#include "digimode/window/RxTextView.h"
#include "digimode/window/TfmMultiMode.h"

#include <QFile>
#include <QLineEdit>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>
#include <QTextBlock>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include <vector>

namespace {

// The text each receive window would show, with echo marked by [brackets].
class TextModel : public RxTextTarget {
public:
    // Of creates an empty entry on first use, so asking for a pane that never got text gives an
    // empty string.
    std::map<std::pair<Pane, int>, QString> text;
    QString& Of(Pane pane, int channel) { return text[{pane, channel}]; }
    QString Tab(int channel) { return Of(Pane::Tabs, channel); }
    QString Row(int channel) { return Of(Pane::MultiMode, channel); }

    // The router sends single characters, so echo shows one pair of brackets for each: "tx"
    // becomes "[t][x]".
    void InsertRxText(Pane pane, int channel, const QString& inserted, bool echo) override {
        Of(pane, channel) += echo ? '[' + inserted + ']' : inserted;
    }
    // Takes one character off the string, which for echo would be the closing bracket; the
    // backspace tests therefore use received text only. On an empty string chop does nothing.
    void RemoveLastRxChar(Pane pane, int channel) override { Of(pane, channel).chop(1); }
    // Tells whether the pane's text stops in the middle of a line. An echoed line end is stored as
    // "[\n]", hence the second ending to look for; a pane without an entry counts as being at a
    // line start.
    bool LineOpen(Pane pane, int channel) const override {
        const auto it = text.find({pane, channel});
        return it != text.end() && !it->second.isEmpty() && !it->second.endsWith('\n') && !it->second.endsWith("\n]");
    }
};

// CR and LF arrive in separate calls, as from the engine, so the router has to remember the
// previous character to treat them as one line end.
void ReceiveEach(ReceiveTextRouter& router, int channel, const QString& text) {
    for (const QChar c : text)
        router.MMVARIRxChar(channel, QString(c));
}

TEST(ReceiveText, LineEndsAndBackspaces) {
    struct Case {
        const char* received;
        const char* shown;
    };
    // CR breaks the line each time, while LF does so only if the character before it was neither
    // CR nor LF. Thus "a\r\n\nb" gives one break and "a\r\rb" gives two. A backspace can take back
    // a line break as well: in "a\r\b\bc" the first removes the break and the second the a.
    const Case cases[] = {
        {"a\r\nb", "a\nb"},       {"a\nb", "a\nb"},     {"a\r\rb", "a\n\nb"}, {"a\r\n\nb", "a\nb"},
        {"\n\nb", "\nb"},         {"\bab", "ab"},       {"ab\b", "a"},        {"a\r\b\bc", "c"},
        {"a\r\nx\nb", "a\nx\nb"}, {"\r\n\r\n", "\n\n"},
    };
    for (const Case& c : cases) {
        // A fresh router for each case, because the last character received would otherwise carry
        // over into the next.
        TextModel model;
        ReceiveTextRouter router(model);
        ReceiveEach(router, 0, QString::fromLatin1(c.received));
        EXPECT_EQ(model.Tab(0), QString::fromLatin1(c.shown)) << c.received;
    }
}

TEST(ReceiveText, RoutesChannelsToTabsOrTheTwelveChannelWindow) {
    TextModel model;
    ReceiveTextRouter router(model);
    // Each channel sends one digit of its own number. Outside the twelve-channel mode only 0 to 8
    // have a tab, and the text of 9 to 13 is dropped.
    for (int ch = 0; ch <= 13; ++ch)
        router.MMVARIRxChar(ch, QString::number(ch % 10));
    for (int ch = 0; ch <= 8; ++ch)
        EXPECT_EQ(model.Tab(ch), QString::number(ch));
    EXPECT_EQ(model.Tab(9), QString());
    EXPECT_TRUE(model.Row(3).isEmpty());

    // Channel 0 keeps its tab in this mode, so its x joins the earlier 0. Channels 1 to 12 move to
    // the rows while their tabs keep the old digit, and 13 has no place at all.
    router.SetMultiMode(true);
    for (int ch = 0; ch <= 13; ++ch)
        router.MMVARIRxChar(ch, QStringLiteral("x"));
    EXPECT_EQ(model.Tab(0), QStringLiteral("0x"));
    for (int ch = 1; ch <= 12; ++ch) {
        EXPECT_EQ(model.Row(ch), QStringLiteral("x")) << ch;
        EXPECT_EQ(model.Tab(ch), ch <= 8 ? QString::number(ch) : QString()) << ch;
    }
    EXPECT_EQ(model.Row(13), QString());
    // A backspace follows the same route as the text: it empties row 4 and leaves tab 4 alone.
    router.MMVARIRxChar(4, QStringLiteral("\b"));
    EXPECT_EQ(model.Row(4), QString());
}

// The operator selects in RX 2: channel 2 waits; leaving shows channel 0's
// held text at once and channel 2's with its next character.
TEST(ReceiveText, HoldsAChannelWhileItsWindowHasTheFocus) {
    TextModel model;
    ReceiveTextRouter router(model);
    router.HoldChannel(2);
    router.HoldChannel(0);
    ReceiveEach(router, 2, QStringLiteral("ab\bc"));
    ReceiveEach(router, 0, QStringLiteral("CQ\r\n"));
    EXPECT_EQ(model.Tab(2), QString());
    EXPECT_EQ(model.Tab(0), QString());
    // Held text is kept as received, with the backspace still in it. It is worked off on release:
    // "ab\bc" followed by d shows as "acd".
    EXPECT_EQ(router.PendingText(2), QStringLiteral("ab\bc"));

    router.ReleaseHolds();
    EXPECT_EQ(model.Tab(0), QStringLiteral("CQ\n"));
    EXPECT_EQ(model.Tab(2), QString());
    ReceiveEach(router, 2, QStringLiteral("d"));
    EXPECT_EQ(model.Tab(2), QStringLiteral("acd"));

    // Call recognition holds every channel while it asks the log.
    router.SetHoldAll(true);
    ReceiveEach(router, 0, QStringLiteral("x"));
    EXPECT_EQ(model.Tab(0), QStringLiteral("CQ\n"));
    router.SetHoldAll(false);
    // After Flush the held x is shown without a further character having come in on channel 0.
    router.Flush();
    EXPECT_EQ(model.Tab(0), QStringLiteral("CQ\nx"));
}

TEST(ReceiveText, TransmittedEchoFollowsTheTwoSettings) {
    struct Case {
        bool show;
        bool save;
        const char* shown;
    };
    // Either setting alone is enough to bring out the echo; it is dropped only when both are off.
    // No TransmissionStarted is called here, so the echo stays on the line of the received text.
    const Case cases[] = {
        {false, false, "rx"}, {true, false, "rx[t][x]"}, {false, true, "rx[t][x]"}, {true, true, "rx[t][x]"}};
    for (const Case& c : cases) {
        TextModel model;
        ReceiveTextRouter router(model);
        router.Settings = {c.show, c.save};
        bool transmitting = false;
        router.IsTransmitting = [&] { return transmitting; };
        ReceiveEach(router, 0, QStringLiteral("rx"));
        transmitting = true;
        ReceiveEach(router, 0, QStringLiteral("tx"));
        EXPECT_EQ(model.Tab(0), QString::fromLatin1(c.shown)) << c.show << c.save;
    }
}

// Each transmission's echo starts on a line of its own: after received text,
// after the echo of the transmission before, but with no empty line at a line
// start and none within one transmission.
TEST(ReceiveText, EachTransmissionsEchoStartsALine) {
    struct Step {
        char kind; // 'T' a transmission starts, 'C' it goes on, 'R' received
        const char* text;
    };
    struct Case {
        std::vector<Step> steps;
        const char* shown;
    };
    // A break is added only if the line is open when the transmission starts. After "CQ" a
    // transmission that itself begins with CR LF still gives a single break, not an empty line.
    const Case cases[] = {
        {{{'T', "PARIS PARIS PARIS"}, {'T', "PARIS P"}, {'T', "TEST"}}, "PARIS PARIS PARIS\nPARIS P\nTEST"},
        {{{'R', "CQ DE Q1A"}, {'T', "Q1A DE Q1B"}}, "CQ DE Q1A\nQ1A DE Q1B"},
        {{{'R', "CQ\r\n"}, {'T', "TEST"}}, "CQ\nTEST"},
        {{{'T', "TEST"}}, "TEST"},
        {{{'R', "CQ"}, {'T', "\r\nTEST"}}, "CQ\nTEST"},
        {{{'T', "AB"}, {'C', "CD"}}, "ABCD"},
    };
    for (const Case& c : cases) {
        TextModel model;
        ReceiveTextRouter router(model);
        bool transmitting = false;
        router.IsTransmitting = [&] { return transmitting; };
        for (const Step& step : c.steps) {
            // T and C both count as transmitting, but T alone announces a new transmission, so C
            // text goes on in the same line. Settings stays at its default, under which echo is
            // shown.
            transmitting = step.kind != 'R';
            if (step.kind == 'T')
                router.TransmissionStarted();
            ReceiveEach(router, 0, QString::fromLatin1(step.text));
        }
        // The echo brackets are taken out because only the line breaks matter here.
        EXPECT_EQ(model.Tab(0).remove('[').remove(']'), QString::fromLatin1(c.shown)) << c.shown;
    }
}

TEST(ReceiveText, HandsFinishedWordsToCallRecognition) {
    TextModel model;
    ReceiveTextRouter router(model);
    QStringList words;
    router.RecognizeRxWord = [&](int channel, const QString& word) {
        if (channel == 3)
            words << word;
    };
    ReceiveEach(router, 3, QStringLiteral("de UA3/DL1ABC, k\r\n"));
    // The first word of the channel comes with a blank before it. The comma ends the call, though
    // the slash inside it does not; the blank after the comma then ends an empty word. CR ends k,
    // and the LF after it adds nothing.
    EXPECT_EQ(words, QStringList({" de", "UA3/DL1ABC", "", "k"}));
    EXPECT_EQ(router.Word(3), QString());
}

TEST(TwelveChannelMode, CarriersSlotsAndAfcWidths) {
    const int spacing = MultiModePlan::Spacing(3000);
    EXPECT_EQ(spacing, 208);
    ScriptedEngine engine;
    // The mode and speed set on channel 0 are what the twelve channels must take over.
    engine.SetChannelMode(0, QStringLiteral("bpsk"));
    engine.SetChannelSpeed(0, 31.25);
    MultiModePlan::AfcWidths afc{100, 80};
    MultiModePlan::SwitchChannels(engine, true, spacing, afc);
    for (int p = 1; p <= 12; ++p) {
        // The carriers run from 354 Hz for channel 1 in steps of 208 to 354 + 11 * 208 = 2642 Hz
        // for channel 12.
        EXPECT_EQ(engine.ChannelRxCarrier(p), 354 + 208 * (p - 1)) << p;
        EXPECT_EQ(engine.ChannelActive(p), 1);
        EXPECT_EQ(engine.ChannelAFC(p), 1);
        EXPECT_EQ(engine.ChannelMode(p), QStringLiteral("bpsk"));
        EXPECT_DOUBLE_EQ(engine.ChannelSpeed(p), 31.25);
    }
    EXPECT_EQ(engine.ChannelRxCarrier(12), 2642);
    // The AFC width becomes half the spacing, 208 / 2 = 104, so that neighbouring channels meet
    // but do not overlap.
    EXPECT_EQ(engine.wAFCWidth(), 104);
    EXPECT_EQ(afc.Stored, 80);

    // A width of 100 kept before comes back as 50.
    afc = {100, 104};
    MultiModePlan::SwitchChannels(engine, false, spacing, afc);
    EXPECT_EQ(afc.Control, 50);
    EXPECT_EQ(afc.Stored, 50);
    EXPECT_EQ(engine.wAFCWidth(), 50);
    EXPECT_EQ(engine.ChannelActive(7), 0);
    EXPECT_EQ(engine.ChannelAFC(0), 1);

    // An empty moved means that the carrier may stay where it is.
    struct Slot {
        int p;
        int carrier;
        std::optional<int> moved;
    };
    // Channel 3's slot runs from 666 to 874 Hz.
    const Slot slotCases[] = {{3, 900, 874},          {3, 875, 874},          {3, 874, std::nullopt},
                              {3, 700, std::nullopt}, {3, 666, std::nullopt}, {3, 665, 716},
                              {1, 100, 300},          {12, 3000, 2746}};
    for (const Slot& s : slotCases)
        EXPECT_EQ(MultiModePlan::SlotCarrier(s.p, s.carrier, spacing), s.moved) << s.p << " " << s.carrier;
}

TEST(TwelveChannelMode, DoubleClickCarriesTheRowsLastThousandCharacters) {
    TfmMultiMode window;
    // The window has to be shown, since the checks below need laid-out rows with a real width and
    // scroll position.
    window.show();
    QString longRow;
    // The running alphabet makes a slice that is off by one differ from the expected text.
    for (int i = 0; i < 1500; ++i)
        longRow += QChar('a' + i % 26);
    const QString shortRow = longRow.left(300);
    window.RxWindow(4).AppendText(shortRow, Qt::black);
    window.RxWindow(9).AppendText(longRow, Qt::black);
    QSignalSpy clicks(&window, &TfmMultiMode::RowDoubleClicked);
    // A row shows its newest characters.
    RxTextView& row = window.RxWindow(9);
    QTextCursor end(row.document());
    end.movePosition(QTextCursor::End);
    EXPECT_GT(row.horizontalScrollBar()->value(), 0);
    EXPECT_LE(row.cursorRect(end).right(), row.viewport()->width());
    // The end of the text must lie in the right half of the row, which rules out scrolling far
    // past it into empty space.
    EXPECT_GE(row.cursorRect(end).left(), row.viewport()->width() / 2);

    QTest::mouseDClick(window.RxWindow(4).viewport(), Qt::LeftButton);
    // A row of 300 characters is handed over whole, after a line break written as LF CR, in that
    // order.
    EXPECT_EQ(window.FTransferText, QStringLiteral("\n\r") + shortRow);
    QTest::mouseDClick(window.RxWindow(9).viewport(), Qt::LeftButton);
    // Of the 1500 characters, those at 499 to 1498 counted from 0 are carried over, a thousand in
    // all.
    EXPECT_EQ(window.FTransferText, QStringLiteral("\n\r") + longRow.mid(499, 1000));
    ASSERT_EQ(clicks.size(), 2);
    EXPECT_EQ(clicks.at(1).at(0).toInt(), 9);

    // Its own close button only hides it; showing it again empties the rows.
    window.close();
    EXPECT_FALSE(window.isVisible());
    window.show();
    EXPECT_TRUE(window.RxWindow(9).toPlainText().isEmpty());
}

TEST(ReceiveWindow, KeepsAtMostFourHundredLinesCutBackToThreeHundred) {
    RxTextView view;
    for (int i = 0; i < 399; ++i)
        view.AppendText(QStringLiteral("line %1\n").arg(i), Qt::black);
    // Each line ends in a break, so an empty block follows the last one: 399 lines make 400
    // blocks, which is still allowed.
    EXPECT_EQ(view.blockCount(), 400);
    view.AppendText(QStringLiteral("line 399\n"), Qt::red);
    EXPECT_EQ(view.blockCount(), 300);
    EXPECT_EQ(view.document()->firstBlock().text(), QStringLiteral("line 101"));
    EXPECT_EQ(view.document()->lastBlock().previous().text(), QStringLiteral("line 399"));

    RxTextView empty;
    // Removing from an empty view does nothing, and after "ab\n" it takes away the line break
    // alone.
    empty.RemoveLastChar();
    empty.AppendText(QStringLiteral("ab\n"), Qt::black);
    empty.RemoveLastChar();
    EXPECT_EQ(empty.toPlainText(), QStringLiteral("ab"));
}

// Windows wired as the digital-mode window wires them: focus holds, leaving
// flushes, echo in the transmit colour.
class ReceiveWindows : public ::testing::Test {
protected:
    ReceiveWindows() {
        auto* layout = new QVBoxLayout(&window);
        for (int n = 0; n < 9; ++n) {
            views[size_t(n)] = std::make_unique<RxTextView>();
            // panes gets plain pointers; the views stay owned by the unique_ptrs.
            panes.Tabs[size_t(n)] = views[size_t(n)].get();
            layout->addWidget(views[size_t(n)].get());
            QObject::connect(views[size_t(n)].get(), &RxTextView::FocusTaken,
                             [this, n] { router.HoldChannel(n); });
            QObject::connect(views[size_t(n)].get(), &RxTextView::FocusLost,
                             [this] { router.ReleaseHolds(); });
        }
        layout->addWidget(&txWindow);
        panes.TxColour = QColor(255, 0, 0);
        panes.TextColour = QColor(0, 0, 0);
        window.show();
        // The focus is parked in the transmit window, since a receive view that took it would hold
        // its channel.
        txWindow.setFocus();
    }
    // window must stay above the views and txWindow. The layout makes them its children, and a
    // QWidget deletes the children it still has; destroyed first, they leave it in time.
    QWidget window;
    std::array<std::unique_ptr<RxTextView>, 9> views;
    QLineEdit txWindow;
    RxPanes panes;
    ReceiveTextRouter router{panes};
};

TEST_F(ReceiveWindows, FocusInRxTwoHoldsItsTextUntilTheTxWindowTakesTheFocus) {
    // Only the active window's widgets get the keyboard focus, and it comes through events, hence
    // the waiting check below.
    QApplication::setActiveWindow(&window);
    views[2]->setFocus();
    QTRY_VERIFY(views[2]->hasFocus());
    ReceiveEach(router, 2, QStringLiteral("held"));
    ReceiveEach(router, 0, QStringLiteral("main"));
    EXPECT_EQ(views[2]->toPlainText(), QString());
    EXPECT_EQ(views[0]->toPlainText(), QStringLiteral("main"));

    txWindow.setFocus();
    QTRY_VERIFY(txWindow.hasFocus());
    // Losing the focus lifts the hold, yet at that moment only channel 0 is brought up to date;
    // channel 2 shows its text with the next character.
    EXPECT_EQ(views[2]->toPlainText(), QString());
    ReceiveEach(router, 2, QStringLiteral("!"));
    EXPECT_EQ(views[2]->toPlainText(), QStringLiteral("held!"));
}

TEST_F(ReceiveWindows, EchoIsDrawnInTheTransmitColour) {
    bool transmitting = false;
    router.IsTransmitting = [&] { return transmitting; };
    ReceiveEach(router, 0, QStringLiteral("r"));
    transmitting = true;
    ReceiveEach(router, 0, QStringLiteral("t"));
    QTextCursor cursor(views[0]->document());
    // charFormat gives the format of the character before the cursor, so position 1 reads the r
    // and position 2 the t.
    cursor.setPosition(1);
    EXPECT_EQ(cursor.charFormat().foreground().color(), QColor(0, 0, 0));
    cursor.setPosition(2);
    EXPECT_EQ(cursor.charFormat().foreground().color(), QColor(255, 0, 0));
}

// The address under a click and which of them may open.
TEST(ReceivedLinks, OnlyWebAddressesAreOpened) {
    EXPECT_EQ(RxLink::WebUrl(QStringLiteral("www.qrz.com")).toString(), QStringLiteral("http://www.qrz.com"));
    EXPECT_FALSE(RxLink::WebUrl(QStringLiteral("http:relative")).isValid());
    EXPECT_FALSE(RxLink::WebUrl(QStringLiteral("file:///etc/passwd")).isValid());
    EXPECT_FALSE(RxLink::WebUrl(QStringLiteral("javascript:alert(1)")).isValid());
    // The position counts from 0 in the line: 2 is the first letter of the address, 4 lies within
    // it and 1 is the blank before it.
    EXPECT_EQ(RxLink::AddressAt(QStringLiteral("a https://x.org b"), 4), QStringLiteral("https://x.org"));
    EXPECT_EQ(RxLink::AddressAt(QStringLiteral("a https://x.org b"), 1), QString());
    EXPECT_EQ(RxLink::AddressAt(QStringLiteral("a https://x.org b"), 2), QStringLiteral("https://x.org"));
}

// The last line ends in CR LF too, which leaves an empty piece after the split; it is removed so
// that the list holds just the lines. A file that cannot be opened gives an empty list.
QStringList LogLines(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QStringList lines = QString::fromUtf8(file.readAll()).split(QStringLiteral("\r\n"));
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    return lines;
}

// 1,000 lines of channel 0 across an hour boundary while the window cuts its
// text: each line in the file of the hour it was completed in, none twice.
TEST_F(ReceiveWindows, ReceiveLogKeepsEveryLineOnceAcrossTheHour) {
    TestEnvironment env;
    ReceiveLogWriter log;
    log.Enabled = true;
    QDateTime now(QDate(2026, 12, 15), QTime(10, 51, 40), Qt::UTC);
    log.Clock = [&] { return now; };
    // The lambda uses locals of this test while router belongs to the fixture, so no line may be
    // completed after the test body returns.
    QObject::connect(&router, &ReceiveTextRouter::LineCompleted, [&](const QString& line) {
        log.WriteLine(line);
        now = now.addSecs(1);
    });

    QStringList sent;
    for (int i = 0; i < 1000; ++i) {
        const QString line = QStringLiteral("CQ DE UA3ABC %1").arg(i);
        sent << line;
        // Ten of the thousand lines go through a hold and a hundred others, those ending in 3,
        // through a backspace. The log must come out the same by each way.
        if (i % 100 == 7) {
            // Lines completed together, as held text comes out at once.
            router.HoldChannel(0);
            ReceiveEach(router, 0, line + QStringLiteral("\r\n"));
            router.ReleaseHolds();
        } else if (i % 10 == 3) {
            // A mistake taken back before the line ends.
            ReceiveEach(router, 0, line + QStringLiteral("X\b\r\n"));
        } else {
            ReceiveEach(router, 0, line + QStringLiteral("\r\n"));
        }
    }
    ReceiveEach(router, 0, QStringLiteral("unfinished"));
    // Taking the unfinished line also clears it, so that it cannot be logged twice.
    log.WriteLine(router.TakeUnfinishedLine());
    EXPECT_TRUE(router.TakeUnfinishedLine().isEmpty());

    const QStringList hour10 = LogLines(env.Home() + "Rxlog/RxLog15122026_10.log");
    const QStringList hour11 = LogLines(env.Home() + "Rxlog/RxLog15122026_11.log");
    EXPECT_EQ(hour10, sent.mid(0, 500));
    EXPECT_EQ(hour11, sent.mid(500) + QStringList{QStringLiteral("unfinished")});
    // The window has cut its text meanwhile, so the complete files show that the log does not
    // depend on what is still displayed.
    EXPECT_LE(views[0]->blockCount(), RxTextView::kMaxLines);
}

} // namespace
