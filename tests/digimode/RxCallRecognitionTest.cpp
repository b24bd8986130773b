#include "AdmLogFixture.h"
#include "data/log/UserLists.h"
#include "digimode/handover/DigitalQsoPanel.h"
#include "digimode/handover/EntryPanelLink.h"
#include "digimode/recognition/AdmCallCheckSources.h"
#include "digimode/recognition/RxCallRecognition.h"
#include "digimode/speech/SpeechOutput.h"
#include "widgets/FormStorage.h"

#include <QFile>
#include <QPlainTextEdit>
#include <QScopeGuard>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTextCursor>

#include <gtest/gtest.h>

namespace {

class RecordingEntry : public EntryPanelLink {
public:
    void HandOverCall(const QString& call) override { handed << call; }
    QString BandText() const override { return band; }
    QString ModeText() const override { return QStringLiteral("BPSK31"); }
    QString OwnCall() const override { return QStringLiteral("UA3AAA"); }
    bool PskReporterOn() const override { return true; }
    void ReportToPskReporter(const QString& call, const QString& mode, const QString& hz) override {
        reported << call + ' ' + mode + ' ' + hz;
    }
    QStringList handed, reported;
    QString band = QStringLiteral("14.0705");
};

class RecordingSpeech : public SpeechOutput {
public:
    bool Ready() const override { return true; }
    void Speak(const QString& text) override { spoken << text; }
    QStringList spoken;
};

// Received text typed into a receive window character by character, with the
// word end run before each non-word character as the receive text does.
class RxCallRecognitionTest : public ::testing::Test {
protected:
    // One tab for each receive channel, 0 to 2, since the recognizer writes its captions and icons
    // to the tab of the channel.
    RxCallRecognitionTest() {
        for (int i = 0; i < 3; ++i)
            tabs_.addTab(new QWidget, QString::number(i));
        recognition_.SetTabs(&tabs_);
        recognition_.SetSpeech(&speech_);
        recognition_.Speakreceivedtext1.setChecked(false);
    }
    void Receive(int channel, const QString& text) {
        QPlainTextEdit& rx = windows_[channel];
        for (const QChar c : text) {
            // The recognizer must run before the separator goes in, while the finished word is
            // still the last thing in the window. A word without a separator after it is not
            // looked at, hence the trailing blanks in the test texts.
            if (!RxWordRecognizerIsWordChar(c))
                recognition_.RecognizeRxWord(channel, &rx);
            QTextCursor end(rx.document());
            end.movePosition(QTextCursor::End);
            // The empty format is given explicitly. Otherwise text inserted behind a marked call
            // would take over its bold type and colour.
            end.insertText(QString(c), QTextCharFormat());
        }
    }
    // The slash belongs to a word, so a call such as Q1AB/P reaches the recognizer in one piece.
    static bool RxWordRecognizerIsWordChar(QChar c) { return c.isLetterOrNumber() || c == '/'; }

    AdmLogFixture fixture_;
    FormStorage storage_;
    RecordingEntry entry_;
    RecordingSpeech speech_;
    AdmCallCheckSources sources_{fixture_.Module()};
    // Handed to the recognizer and filled by its checks, so a test can count the checked calls
    // here. It is declared before recognition_ because members are built in the order of
    // declaration.
    QStringList cache_;
    RxCallRecognition recognition_{storage_, entry_, sources_, cache_};
    QTabWidget tabs_;
    std::array<QPlainTextEdit, 3> windows_;
};

TEST_F(RxCallRecognitionTest, SpeaksSpelledCallsOnceAndOnlyFromChannelZero) {
    Receive(0, QStringLiteral("cq de Q1AB Q1AB pse "));
    // Five words give four entries, because the second Q1AB is not spoken again.
    EXPECT_EQ(speech_.spoken, (QStringList{"CQ", "DE", "Quebec  1  Alpha  Bravo  ", "PSE"}));
    Receive(2, QStringLiteral("cq de Q1XY "));
    EXPECT_EQ(speech_.spoken.size(), 4);
    EXPECT_EQ(tabs_.tabText(2), QStringLiteral("2:  Q1XY"));
    EXPECT_FALSE(tabs_.tabIcon(2).isNull()) << "CQ marks the tab";
}

TEST_F(RxCallRecognitionTest, ReportsACallDecodedAgainAmongTheLastTen) {
    Receive(1, QStringLiteral("Q1AB Q2CD "));
    EXPECT_TRUE(entry_.reported.isEmpty());
    Receive(1, QStringLiteral("Q1AB "));
    // The band 14.0705 in MHz is reported in Hz: 14.0705 * 1000000 = 14070500. The Q2CD in between
    // does not stop Q1AB from counting as a repeat.
    EXPECT_EQ(entry_.reported, QStringList{QStringLiteral("Q1AB BPSK31 14070500")});
}

TEST_F(RxCallRecognitionTest, TheOwnCallIsColouredAndNeverChecked) {
    recognition_.FCQCalled = true;
    Receive(0, QStringLiteral("UA3AAA de Q1AB "));
    EXPECT_EQ(entry_.handed, QStringList{QStringLiteral("Q1AB")});
    EXPECT_EQ(cache_.size(), 1) << "only Q1AB was checked";
    QTextCursor at(windows_[0].document());
    // A cursor gives the format of the character before it, so position 2 reads the first A of
    // UA3AAA, and position 8 below reads the d of "de".
    at.setPosition(2);
    EXPECT_EQ(at.charFormat().fontWeight(), QFont::Bold);
    EXPECT_EQ(at.charFormat().foreground().color(), QColor(0, 0, 255));
    at.setPosition(8);
    EXPECT_NE(at.charFormat().fontWeight(), QFont::Bold) << "the text after a call is plain";
}

// A letter typed inside the QSO panel's call is upper-cased where it went: the
// caret stays after it.
TEST(DigitalQsoPanel, TypingInsideTheCallKeepsTheCaret) {
    RecordingEntry entry;
    DigitalQsoPanel panel(entry);
    panel.show();
    panel.Callsing1.setFocus();
    QTest::keyClicks(&panel.Callsing1, QStringLiteral("ua3aa"));
    panel.Callsing1.setCursorPosition(2);
    QTest::keyClicks(&panel.Callsing1, QStringLiteral("b"));
    // The b goes in at position 2 and the caret moves to 3. Replacing the whole text to upper-case
    // it would leave the caret at the end, at 6.
    EXPECT_EQ(panel.Callsing1.text(), QStringLiteral("UAB3AA"));
    EXPECT_EQ(panel.Callsing1.cursorPosition(), 3);
}

// A word end reads only the last line; the mark lands on that line's call.
TEST_F(RxCallRecognitionTest, MarksTheCallOnTheLastLineAtItsPlace) {
    Receive(0, QStringLiteral("cq cq\r\nde Q1AB k\n"));
    // The place is searched for, not counted, because the line breaks before it take up positions
    // too.
    const int call = int(windows_[0].toPlainText().indexOf(QLatin1String("Q1AB")));
    QTextCursor at(windows_[0].document());
    at.setPosition(call + 2);
    EXPECT_EQ(at.charFormat().fontWeight(), QFont::Bold);
    at.setPosition(call - 1);
    EXPECT_NE(at.charFormat().fontWeight(), QFont::Bold);
    EXPECT_EQ(tabs_.tabText(0), QStringLiteral("0:  Q1AB"));
}

// The spectrum's text line under a checked call: the friend note, nothing for a
// stranger or in contest mode; a check without a band leaves the line as it was.
TEST_F(RxCallRecognitionTest, TheSpectrumLineShowsTheFriendNoteOrNothing) {
    QTemporaryDir dir;
    QFile friends(dir.filePath(QStringLiteral("friends.ini")));
    ASSERT_TRUE(friends.open(QIODevice::WriteOnly));
    friends.write("Q1AB=Ivan from Tula\r\n");
    friends.close();
    ASSERT_TRUE(LoadFriendsFile(friends.fileName()));
    // The friends list is global, so it is emptied on every way out of the test; otherwise later
    // tests would still find Q1AB in it.
    const auto forget = qScopeGuard([] { TheUserLists() = UserLists(); });
    QString line = QStringLiteral("left over");
    // The callback holds a reference to a local variable, so it must not be called after the test
    // body ends.
    recognition_.SpectrumText = [&line](const QString& text) { line = text; };
    struct Step {
        const char* what;
        const char* call;
        const char* band;
        bool contest;
        const char* line;
    };
    // The order matters, since the line carries over from step to step: the step without a band
    // expects the note set by the step before it, and the contest step must then clear that note.
    const Step steps[] = {
        {"a friend", "Q1AB", "14.0705", false, "Ivan from Tula"},
        {"a stranger", "Q2CD", "14.0705", false, ""},
        {"the friend again, from the status cache", "Q1AB", "14.0705", false, "Ivan from Tula"},
        {"no band: the line stays", "Q2CD", "", false, "Ivan from Tula"},
        {"contest mode shows no notes", "Q1AB", "14.0705", true, ""},
    };
    for (const Step& step : steps) {
        entry_.band = QLatin1String(step.band);
        storage_.SaveValue(QStringLiteral("MMvari1"), QStringLiteral("ContestMode"), step.contest);
        recognition_.CheckCall(QLatin1String(step.call), false);
        EXPECT_EQ(line, QLatin1String(step.line)) << step.what;
    }
    storage_.SaveValue(QStringLiteral("MMvari1"), QStringLiteral("ContestMode"), false);
}

} // namespace
