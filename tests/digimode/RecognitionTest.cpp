/*
 * Tests what happens to a received word on its way to a coloured callsign. RxWordRecognizer takes
 * the last word from the text, tells calls from other words and decides on marking, checking,
 * handing over and speaking. CallCheck then combines territory, worked status and logged contacts
 * into a caption and a colour, keeping the answer as a CallStatusLines line in a cache shared with
 * the caller. In contest mode a judge or its plug-in settles whether the call is a repeat. The
 * timers of the CQ marks and the list of calls seen again are tested on their own.
 */
#include "AdmLogFixture.h"
#include "digimode/recognition/AdmCallCheckSources.h"
#include "digimode/recognition/CallCheck.h"
#include "data/CallStatusLines.h"
#include "digimode/recognition/CqMarkTimers.h"
#include "digimode/recognition/PskReportCandidates.h"
#include "digimode/recognition/RxWordRecognizer.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

#include <map>

namespace {

TEST(RxWordRecognizer, TakesTheWordAtTheEndOfTheLastLine) {
    struct Case {
        const char* text;
        bool skipped;
        const char* word;
        int start;
    };
    // Start counts a CR LF as one position: the R of the second line is at index 12 of the string
    // but has Start 11. The word comes back in upper case. A sign or a line end after the last
    // word gives an empty word starting at the very end, as with "ab." at 3.
    const Case cases[] = {
        {"CQ CQ de q1abc", false, "Q1ABC", 9},
        {"first line\r\nRA3/Q1AB", false, "RA3/Q1AB", 11},
        {"599 001 001  ", true, "", 0},   // two blanks at the end: nothing at all
        {"ab.", false, "", 3},            // one blank or sign: an empty word
        {"  ", false, "", 2},             // a line of two characters is never skipped
        {"UA3AAA\n", false, "", 7},
        {"de Q1ABC-", false, "", 9},
    };
    for (const Case& c : cases) {
        const auto end = RxWordRecognizer::TakeWord(QString::fromLatin1(c.text));
        EXPECT_EQ(end.Skipped, c.skipped) << c.text;
        EXPECT_EQ(end.Word, QLatin1String(c.word)) << c.text;
        // A skipped text has no word, so its Start is not checked.
        if (!c.skipped) {
            EXPECT_EQ(end.Start, c.start) << c.text;
        }
    }
}

TEST(RxWordRecognizer, RecognisesCallsButNotShortWordsOrLocators) {
    // Q1A is refused with three characters and QA1C passes with four. KO85AB has a digit and is
    // long enough, but it has the form of a grid locator.
    const std::pair<const char*, bool> words[] = {
        {"Q1A", false}, {"QA1C", true}, {"KO85AB", false}, {"599", false},
        {"CQ", false},  {"Q1ABC", true}, {"DL1ABC/P", true}, {"TEST", false},
    };
    for (const auto& [word, recognised] : words)
        EXPECT_EQ(RxWordRecognizer::IsRecognisedCall(QLatin1String(word)), recognised) << word;
}

TEST(RxWordRecognizer, SpellsWithItemAndRadio) {
    // Each character is followed by two blanks, the last one included; digits and the slash stand
    // for themselves.
    EXPECT_EQ(RxWordRecognizer::PhoneticSpelling(QStringLiteral("Q1AB")),
              QStringLiteral("Quebec  1  Alpha  Bravo  "));
    EXPECT_EQ(RxWordRecognizer::PhoneticSpelling(QStringLiteral("IR/X")),
              QStringLiteral("Item  Radio  /  X-ray  "));
}

TEST(RxWordRecognizer, DecidesHandOverMarksAndSpeech) {
    using S = RxWordRecognizer::Situation;
    // The expected flags stand in the order of the fields here, which the rows below fill by
    // position; a field moved or added shifts them all.
    struct Case {
        const char* what;
        const char* word;
        S situation;
        bool markCq, check, handOver, stopAutoCq, clearCqCalled, own;
        const char* speak;
    };
    S base;
    // The blanks and the lower case are meant to be ignored, since the own call is compared with
    // the received word UA3AAA.
    base.OwnCall = QStringLiteral(" ua3aaa ");
    base.SpeechReady = true;
    // Each case starts from a copy of base, so it differs only in the fields it sets. base has to
    // be filled in before the table is built.
    auto with = [&](auto change) {
        S s = base;
        change(s);
        return s;
    };
    // A word that is a call is checked each time unless it is the own one. Handing over needs
    // channel 0, no contest mode, and either a CQ called before or a running AutoCQ. Only the CQ
    // called by hand is cleared by it; a running AutoCQ is stopped instead.
    const Case cases[] = {
        {"a plain call is checked", "Q1AB", base, false, true, false, false, false, false, ""},
        {"CQ marks", "CQ", base, true, false, false, false, false, false, ""},
        {"own call only coloured", "UA3AAA", with([](S& s) { s.CQCalled = true; }), false, false, false, false,
         false, true, ""},
        {"after CQ, channel 0 takes the call", "Q1AB", with([](S& s) { s.CQCalled = true; }), false, true, true,
         false, true, false, ""},
        {"after CQ, channel 1 only colours", "Q1AB", with([](S& s) {
             // The call is checked, but the pending CQ is not cleared, so it still waits for an
             // answer on channel 0.
             s.CQCalled = true;
             s.Channel = 1;
         }),
         false, true, false, false, false, false, ""},
        {"after CQ in contest mode nothing is handed", "Q1AB", with([](S& s) {
             s.CQCalled = true;
             s.ContestMode = true;
         }),
         false, true, false, false, false, false, ""},
        {"AutoCQ stopped by a decoded call", "Q1AB", with([](S& s) { s.AutoCQ = true; }), false, true, true, true,
         false, false, ""},
        {"AutoCQ stopped in contest mode, no hand-over", "Q1AB", with([](S& s) {
             // Contest mode holds back the hand-over only; the AutoCQ stops all the same.
             s.AutoCQ = true;
             s.ContestMode = true;
         }),
         false, true, false, true, false, false, ""},
        {"AutoCQ runs on for channel 2", "Q1AB", with([](S& s) {
             s.AutoCQ = true;
             s.Channel = 2;
         }),
         false, true, false, false, false, false, ""},
        {"a call spoken spelled", "Q1AB", with([](S& s) { s.SpeakCallsign = true; }), false, true, false, false,
         false, false, "Quebec  1  Alpha  Bravo  "},
        {"the same text is not spoken twice", "Q1AB", with([](S& s) {
             // LastSpoken is compared with the spelled-out text, not with the call.
             s.SpeakCallsign = true;
             s.LastSpoken = QStringLiteral("Quebec  1  Alpha  Bravo  ");
         }),
         false, true, false, false, false, false, ""},
        {"channel 2 is never spoken", "Q1AB", with([](S& s) {
             s.SpeakCallsign = true;
             s.Channel = 2;
         }),
         false, true, false, false, false, false, ""},
        {"CQ spoken as it is", "CQ", with([](S& s) { s.SpeakCallsign = true; }), true, false, false, false, false,
         false, "CQ"},
        {"received text spoken", "HELLO", with([](S& s) { s.SpeakText = true; }), false, false, false, false,
         false, false, "HELLO"},
        {"nothing without a speech engine", "HELLO", with([](S& s) {
             s.SpeakText = true;
             s.SpeechReady = false;
         }),
         false, false, false, false, false, false, ""},
    };
    for (const Case& c : cases) {
        const auto a = RxWordRecognizer::Decide(QLatin1String(c.word), c.situation);
        EXPECT_EQ(a.MarkCq, c.markCq) << c.what;
        EXPECT_EQ(a.Check, c.check) << c.what;
        EXPECT_EQ(a.HandOver, c.handOver) << c.what;
        EXPECT_EQ(a.StopAutoCq, c.stopAutoCq) << c.what;
        EXPECT_EQ(a.ClearCQCalled, c.clearCqCalled) << c.what;
        EXPECT_EQ(a.OwnCall, c.own) << c.what;
        EXPECT_EQ(a.Speak, QLatin1String(c.speak)) << c.what;
    }
}

TEST(CallStatusLines, WritesFindsAndThins) {
    CallStatusLines::Fields f;
    f.Caption = QStringLiteral(" Q1ABC Quebec, EU New DX Q !^ 01.02.24 20M BPSK^!");
    f.Color = 4194432;
    f.DxccPrefix = QStringLiteral("Q");
    f.MainPrefix = QStringLiteral("Q1");
    f.Continent = QStringLiteral("EU");
    f.Worked = 1;
    f.Status = 4;
    const QString name = CallStatusLines::Name(QStringLiteral("Q1ABC"), QStringLiteral("14"), QStringLiteral("BPSK"));
    const QString line = CallStatusLines::Line(name, f);
    // The name is call, band and mode joined without separators, and the rest follows the equals
    // sign, parted by @. Seven fields are filled here and four stay empty, which gives the ten @
    // signs counted below.
    EXPECT_EQ(line, QStringLiteral("Q1ABC14BPSK= Q1ABC Quebec, EU New DX Q !^ 01.02.24 20M BPSK^!@4194432@Q@Q1@EU@1@4@@@@"));
    EXPECT_EQ(line.count(QLatin1Char('@')), 10);

    // A line for a similar call stands first, so the lookup has to compare names and cannot just
    // take the first line.
    QStringList cache{QStringLiteral("Q1AB14BPSK=x@1@@@@0@0@@@@"), line};
    const auto found = CallStatusLines::Find(cache, name);
    ASSERT_TRUE(found);
    EXPECT_EQ(found->Caption, f.Caption);
    EXPECT_EQ(found->Color, 4194432);
    EXPECT_EQ(found->Worked, 1);
    EXPECT_EQ(found->Status, 4);
    EXPECT_FALSE(CallStatusLines::Find(cache, QStringLiteral("Q1ABC7BPSK")));
    cache[1].replace(QStringLiteral("@4194432@"), QStringLiteral("@red@"));
    // A colour that is not a number reads as -1, and the line still counts as found.
    EXPECT_EQ(CallStatusLines::Find(cache, name)->Color, -1);

    QStringList fifty;
    for (int i = 0; i < 50; ++i)
        fifty << QString::number(i);
    QStringList thinned = fifty;
    // Thin works on the list itself and does nothing up to 50 lines. With 51 it drops each line at
    // an even index, which leaves 25.
    CallStatusLines::Thin(thinned);
    EXPECT_EQ(thinned, fifty) << "50 lines stay";
    QStringList full = fifty;
    full << QStringLiteral("50");
    CallStatusLines::Thin(full);
    QStringList odd;
    for (int i = 1; i < 50; i += 2)
        odd << QString::number(i);
    EXPECT_EQ(full, odd) << "the lines at 0, 2, ..., 50 go";
}

// Territories and worked statuses by call; the contacts come from a real log.
class FixtureSources : public CallCheckSources {
public:
    explicit FixtureSources(TAdm& adm) : log_(adm) {}
    // Calls beginning with X have no territory: the result is false and t is left untouched. Any
    // other call lies in the same made-up country.
    bool FindTerritory(const QString& call, const QDate&, TFindTerritory& t) const override {
        if (call.startsWith(QLatin1String("X")))
            return false;
        t.Country = QStringLiteral("Quebecland");
        t.Continent = QStringLiteral("EU");
        t.ARRLPrefix = QStringLiteral("Q");
        t.Prefix = QStringLiteral("Q1");
        return true;
    }
    // Answers 5 for a call without an entry in statuses. Only status 0, a new country, is reported
    // as not worked.
    int GetDxccWorkedStatus(const QString&, const QString&, int& worked, const QString& call) override {
        // Counted so that a test can show that an answer came from the cache without a new
        // question.
        ++statusQuestions;
        const int status = statuses.count(call) ? statuses.at(call) : 5;
        worked = status == 0 ? 0 : 1;
        return status;
    }
    std::vector<ContestCallRow> LoggedContacts(const QString& call) override { return log_.LoggedContacts(call); }

    std::map<QString, int> statuses;
    int statusQuestions = 0;

private:
    AdmCallCheckSources log_;
};

class CallCheckTest : public ::testing::Test {
protected:
    CallCheckTest() {
        TAdm& adm = fixture_.Module();
        adm.CurrentLog.LogFileName = fixture_.Table();
        // Q1WKD has one contact on the band and in the mode asked for, followed by a newer one
        // that differs in both. This separates the contact that sets the colour from the one shown
        // in the caption.
        Contact("Q1WKD", "2024-03-01", "10:00", "14.070", "BPSK");
        Contact("Q1WKD", "2024-03-02", "11:00", "7.040", "RTTY");
        Contact("q1lwr", "2024-03-02", "11:00", "14.072", "BPSK"); // logged in lower case
        Contact("Q1OTH", "2024-03-05", "09:30", "7.035", "RTTY");
        Contact("Q1OTHX", "2024-03-06", "09:30", "14.070", "BPSK"); // begins with Q1OTH, is another call
        Contact("Q1TOUR", "2024-03-10", "11:59", "14.070", "BPSK");
        // As the captions show, 0 is a new country, 4 new on the band, 3 new in the mode and 2 new
        // on band and mode; -1 adds no note.
        sources_.statuses = {{QStringLiteral("Q1NEW"), 0}, {QStringLiteral("Q1BAND"), 4},
                             {QStringLiteral("Q1BM"), 2},  {QStringLiteral("Q1MODE"), 3},
                             {QStringLiteral("Q1APART"), -1}};
        // A value set by the test shows that the colours in the results are those handed in.
        colors_.Worked = 1234;
    }
    void Contact(const char* call, const char* date, const char* time, const char* band, const char* mode) {
        fixture_.Insert({{QStringLiteral("CallSign"), QString::fromLatin1(call)},
                         {QStringLiteral("QSODate"), QString::fromLatin1(date)},
                         {QStringLiteral("QSOTime"), QString::fromLatin1(time)},
                         {QStringLiteral("QSOBand"), QString::fromLatin1(band)},
                         {QStringLiteral("QSOMode"), QString::fromLatin1(mode)}});
    }
    // The band is given as a frequency, as in the log; 14.070 belongs to the 20M band. Today is
    // the date of the latest contact.
    CallCheckRequest Request(const QString& call, bool contest = false) const {
        CallCheckRequest r;
        r.Call = call;
        r.OwnCall = QStringLiteral("UA3AAA");
        r.BandText = QStringLiteral("14.070");
        r.Mode = QStringLiteral("BPSK");
        r.ContestMode = contest;
        r.Today = QDate(2024, 3, 10);
        return r;
    }

    AdmLogFixture fixture_;
    FixtureSources sources_{fixture_.Module()};
    QStringList cache_;
    // Built from sources_ and cache_, so both must be declared before it. The cache belongs to the
    // fixture, and the tests read there what the check has added.
    CallCheck check_{sources_, cache_};
    CallCheckColors colors_;
};

TEST_F(CallCheckTest, ColoursEveryWorkedStateOutsideContestMode) {
    struct Case {
        const char* call;
        int color;
        bool found;
        const char* caption;
    };
    const CallCheckColors c = colors_;
    // Q1OTH was worked only on 40M in RTTY, so it is new on this band and mode. Were Q1OTHX taken
    // for the same call, its 20M BPSK contact would turn the colour into Worked. Q1WKD is Worked
    // through its contact of 1 March, but the caption shows the newer one of 2 March.
    const Case cases[] = {
        {"Q1NEW", c.NewCountry, false, " Q1NEW Quebecland, EU New DX Q "},
        {"Q1BAND", c.NewCountryOnBandOrMode, false, " Q1BAND Quebecland, EU New [B] DX Q "},
        {"Q1BM", c.NewCountryOnBandOrMode, false, " Q1BM Quebecland, EU New [BM] DX Q "},
        {"Q1MODE", c.NewCountryOnBandOrMode, false, " Q1MODE Quebecland, EU New [M] DX Q "},
        {"Q1APART", c.NewCall, false, " Q1APART Quebecland, EU  "},
        {"Q1FRESH", c.NewCall, false, " Q1FRESH Quebecland, EU  "},
        // The call-level colours win over the country's.
        {"Q1OTH", c.NewCallOnBandOrMode, true, " Q1OTH Quebecland, EU  !^ 05.03.24 40M RTTY^!"},
        {"Q1WKD", c.Worked, true, " Q1WKD Quebecland, EU  !^ 02.03.24 40M RTTY^!"},
        {"Q1LWR", c.Worked, true, " Q1LWR Quebecland, EU  !^ 02.03.24 20M BPSK^!"},
        {"XX1ZZ", c.Worked, false, " XX1ZZ   "}, // no territory: the starting colour
    };
    for (const Case& k : cases) {
        const CallCheckResult r = check_.Check(Request(QLatin1String(k.call)), colors_);
        EXPECT_EQ(r.Color, k.color) << k.call;
        EXPECT_EQ(r.Found, k.found) << k.call;
        EXPECT_EQ(r.Caption, QLatin1String(k.caption)) << k.call;
    }
    // Each call checked leaves one line in the cache, with or without a territory or a contact.
    EXPECT_EQ(cache_.size(), std::size(cases));
    // The own call is not looked up at all.
    EXPECT_TRUE(check_.Check(Request(QStringLiteral("ua3aaa").toUpper()), colors_).Skipped);
}

TEST_F(CallCheckTest, ACallCheckedAgainIsAnsweredFromTheCache) {
    const CallCheckResult first = check_.Check(Request(QStringLiteral("Q1BAND")), colors_);
    const int asked = sources_.statusQuestions;
    const CallCheckResult again = check_.Check(Request(QStringLiteral("Q1BAND")), colors_);
    EXPECT_TRUE(again.FromCache);
    EXPECT_EQ(sources_.statusQuestions, asked);
    EXPECT_EQ(again.Caption, first.Caption);
    EXPECT_EQ(again.Color, first.Color);
    EXPECT_EQ(again.Status, 4);
    EXPECT_EQ(again.Worked, 1);
    // Another band is another line.
    CallCheckRequest other = Request(QStringLiteral("Q1BAND"));
    // The band is part of the cache name, so the line for 14 does not answer a question about 7.
    other.BandText = QStringLiteral("7.040");
    EXPECT_FALSE(check_.Check(other, colors_).FromCache);
    // Contest mode never reads the cache.
    EXPECT_FALSE(check_.Check(Request(QStringLiteral("Q1BAND"), true), colors_).FromCache);
}

TEST_F(CallCheckTest, ShownCaptionBlanksTheMarkers) {
    const CallCheckResult r = check_.Check(Request(QStringLiteral("Q1WKD")), colors_);
    EXPECT_TRUE(r.HasPreviousContact());
    // Each of the two-character markers becomes a single blank, so the shown caption is two
    // characters shorter than the stored one.
    EXPECT_EQ(r.ShownCaption(), QStringLiteral(" Q1WKD Quebecland, EU    02.03.24 40M RTTY "));
}

// The repeat rules of the chosen contest, as the contest folder applies them.
class RulesJudge : public DigitalContestJudge {
public:
    bool PluginLoaded() const override { return plugin; }
    // Scores count only from a plug-in that is loaded, whatever the scores flag says.
    bool PluginScores() const override { return plugin && scores; }
    int PluginScore(const ContestCallContext& call) override {
        asked = call.Call;
        grid = call.Grid;
        return score;
    }
    bool CountsAsRepeat(const ContestCallRow& row, const QString& band, const QString& mode) const override {
        const QDateTime t(row.QSODate, QTime::fromString(row.QSOTime, QStringLiteral("hh:mm")), Qt::UTC);
        // Only contacts strictly before the start are left out; one made in the very minute of the
        // start still counts. Without a valid start the check is off.
        if (tourStart.isValid() && tourStart > t)
            return false;
        const bool sameBand = FrequencyBand(row.QSOBand) == band;
        const bool sameMode = row.QSOMode == mode;
        // With both rules on, one contact has to match in band and in mode. With neither, any
        // contact that passed the tour check is a repeat.
        if (repeat1 && repeat2)
            return sameBand && sameMode;
        if (repeat1)
            return sameBand;
        if (repeat2)
            return sameMode;
        return true;
    }
    // Knows just the two bands of the fixture's contacts: whatever does not begin with 14 counts
    // as 7.
    static QString FrequencyBand(const QString& f) { return f.startsWith(QLatin1String("14")) ? "14" : "7"; }

    bool plugin = false, scores = false, repeat1 = false, repeat2 = false;
    int score = 0;
    QDateTime tourStart;
    QString asked, grid;
};

TEST_F(CallCheckTest, ContestModeMarksRepeatsByTheRulesAndThePlugin) {
    RulesJudge judge;
    // The check keeps using this judge, which is local to the test, so nothing may be checked
    // after the test ends.
    check_.SetContestJudge(&judge);
    struct Case {
        const char* what;
        const char* call;
        bool repeat1, repeat2, plugin, scores;
        int score;
        bool tour;
        bool repeat;
    };
    // A scoring plug-in overrules the log both ways: -1 makes the never worked Q1FRESH a repeat,
    // and 3 clears Q1WKD in spite of its contacts. If it does not score, its -1 is ignored and the
    // log decides. The tour starts on 10 March at 11:00, after both contacts of Q1WKD and before
    // the one of Q1TOUR at 11:59.
    const Case cases[] = {
        {"any earlier contact repeats", "Q1OTH", false, false, false, false, 0, false, true},
        {"band rule, other band", "Q1OTH", true, false, false, false, 0, false, false},
        {"band rule, same band", "Q1WKD", true, false, false, false, 0, false, true},
        {"mode rule", "Q1OTH", false, true, false, false, 0, false, false},
        {"band and mode", "Q1WKD", true, true, false, false, 0, false, true},
        {"contacts before the tour never repeat", "Q1WKD", false, false, false, false, 0, true, false},
        {"contact inside the tour", "Q1TOUR", false, false, false, false, 0, true, true},
        {"a scoring plug-in alone: -1", "Q1FRESH", false, false, true, true, -1, false, true},
        {"a scoring plug-in alone: not the log", "Q1WKD", false, false, true, true, 3, false, false},
        {"a plug-in that does not score leaves the log", "Q1WKD", false, false, true, false, -1, false, true},
        {"never worked", "Q1FRESH", false, false, false, false, 0, false, false},
    };
    for (const Case& k : cases) {
        judge.repeat1 = k.repeat1;
        judge.repeat2 = k.repeat2;
        judge.plugin = k.plugin;
        judge.scores = k.scores;
        judge.score = k.score;
        // An invalid start means that no tour is set; it is assigned in each round so that an
        // earlier one does not carry over.
        judge.tourStart = k.tour ? QDateTime(QDate(2024, 3, 10), QTime(11, 0), Qt::UTC) : QDateTime();
        const CallCheckResult r = check_.Check(Request(QLatin1String(k.call), true), colors_);
        EXPECT_EQ(r.Found, k.repeat) << k.what;
        EXPECT_EQ(r.HasPreviousContact(), k.repeat) << k.what;
        // A repeat takes the grid colour; any other call its country's.
        EXPECT_EQ(r.Color, k.repeat ? colors_.Worked : colors_.NewCall) << k.what;
        if (k.plugin) {
            EXPECT_EQ(judge.asked, QLatin1String(k.call)) << k.what;
        }
        if (k.plugin && k.scores && k.score == -1) {
            // With no contact in the log the markers enclose blanks only, and the call still
            // counts as having a previous contact.
            EXPECT_TRUE(r.Caption.startsWith(QStringLiteral(" Q1FRESH !^    ^! "))) << r.Caption.toStdString();
        }
    }
    // The plug-in is given a grid locator of six characters.
    EXPECT_EQ(judge.grid.size(), 6);
}

TEST(CqMarkTimers, AFurtherCqDoesNotProlongTheMark) {
    CqMarkTimers marks(50);
    QSignalSpy changed(&marks, &CqMarkTimers::MarkChanged);
    EXPECT_TRUE(marks.Mark(3));
    // Marking again while the mark stands is refused and sends no signal, which is why two signals
    // are expected in all: one for setting the mark and one for its end.
    EXPECT_FALSE(marks.Mark(3));
    EXPECT_FALSE(marks.Mark(9)) << "channels without a tab have no mark";
    EXPECT_TRUE(marks.IsMarked(3));
    // The signal for setting the mark has already been sent, so this waits for the one that clears
    // it after 50 ms.
    ASSERT_TRUE(changed.wait(kEventWaitMs));
    EXPECT_FALSE(marks.IsMarked(3));
    ASSERT_EQ(changed.size(), 2);
    EXPECT_EQ(changed.at(1).at(0).toInt(), 3);
    EXPECT_FALSE(changed.at(1).at(1).toBool());
}

TEST(PskReportCandidates, ReportsACallSeenAgainAmongTheLastTen) {
    PskReportCandidates candidates;
    EXPECT_FALSE(candidates.Collect(QStringLiteral("Q1AB")));
    // The first sight of a call only stores it; the second one, while it is still in the list,
    // makes it worth reporting.
    EXPECT_TRUE(candidates.Collect(QStringLiteral("Q1AB")));
    // Ten different calls fill the list, which keeps no more than ten, so Q1AB drops out and
    // counts as new again.
    for (int i = 0; i < 10; ++i)
        EXPECT_FALSE(candidates.Collect(QStringLiteral("Q%1XY").arg(i)));
    EXPECT_EQ(candidates.Calls().size(), 10);
    EXPECT_FALSE(candidates.Collect(QStringLiteral("Q1AB"))) << "pushed out by ten others";
}

} // namespace
