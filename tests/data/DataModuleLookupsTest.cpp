/*
 * Tests the data module's lookups against a scratch log, along with a few small helpers that need
 * no database. LookupTest points the module's current log at one table, and its helpers write band
 * plan rows and contacts there. Each database test fills the rows it needs first and then asks
 * through the module or a lookup object on the same connection. The worked-mark test passes in its
 * own clock and a stubbed status source, so its answers do not depend on the day it runs. The
 * tests at the end check default rows, delete confirmation and column widths by value.
 */
#include "AdmLogFixture.h"
#include "data/PreviousStripWidths.h"
#include "data/TAdm.h"
#include "data/log/DxccWorkedStatusSource.h"
#include "data/log/LogTableWriter.h"
#include "data/log/NewRecordDefaults.h"
#include "data/log/StatisticDeletion.h"
#include "data/log/WorkedMarkLookup.h"
#include "data/sql/SqlExecutor.h"

#include <gtest/gtest.h>
#include <stdexcept>

namespace {

// One name serves the fixture's table, the current log and the lookup under test. If they
// differed, contacts would be written to one table and looked for in another.
const QString kLog = QStringLiteral("Log_20240101120000");

class LookupTest : public ::testing::Test {
protected:
    // The module is told which log is current, because the last check of the worked-mark test asks
    // it without naming a table.
    void SetUp() override {
        adm.CurrentLog.LogName = "Main log";
        adm.CurrentLog.LogFileName = kLog;
    }
    const SqlExecutor& logs() const { return adm.LogWorkQuery(); }
    // The rig mode is a QVariant so that a test can store NULL, which a plain string could not
    // express.
    void Segment(const char* band, const char* modes, const QVariant& rig, const char* mmvari, int start,
                 int end, int preferred) {
        logs().Exec(
            "INSERT INTO Freq_Mode (Bands, Modes, TrcvrMode, MmvariMode, StartFreq, EndFreq, Preferred) "
            "VALUES (:b, :m, :r, :v, :s, :e, :p)",
            {{"b", band},
             {"m", modes},
             {"r", rig},
             {"v", mmvari},
             {"s", start},
             {"e", end},
             {"p", preferred}});
    }
    // The time is fixed at 23:59, later than the 08:30:59 the worked-mark test uses as now. A
    // contact of the same date must still count as today's although its time lies ahead.
    void Logged(const QString& call, const QDate& date, const QString& band, const QString& mode) {
        QsoRecord qso;
        qso.CallSign = call;
        qso.QSODate = date;
        qso.QSOTime = "23:59";
        qso.QSOBand = band;
        qso.QSOMode = mode;
        LogTableWriter(logs(), kLog).Insert(qso);
    }

    // Must stay declared before adm: members are initialised in order, and the reference is taken
    // from this object's module.
    AdmLogFixture fixture{kLog};
    TAdm& adm = fixture.Module();
};

// Answers 4 for a band, except that "21" throws. The test asks for "21.010", so the throw is
// reached only if the lookup cuts the band at the dot before it asks.
struct StatusStub : DxccWorkedStatusSource {
    int calls = 0;
    int GetDxccWorkedStatus(const QString& band, const QString&, int& worked, const QString&) override {
        ++calls;
        if (band == "21")
            throw std::runtime_error("no territory");
        worked = 1;
        return 4;
    }
};

} // namespace

// Segments are half open: 14069 still belongs to the CW row, while 14070, the end of one row and
// the start of the next, must give the DIGI row. A hit moves the frequency to the row's preferred
// one, so 14000 becomes 14025.
TEST_F(LookupTest, BandPlanSegmentsIncludeTheirStartAndExcludeTheirEnd) {
    Segment("14", "CW", "CW", "CW", 14000, 14070, 14025);
    Segment("14", "DIGI", "USB", "BPSK", 14070, 14100, 14070);
    Segment("14", "SSB", QVariant(), "SSB", 14100, 14350, 14200); // no rig mode: no answer
    struct Case {
        int frequency;
        bool found;
        const char* band;
        const char* rig;
        int after;
    };
    const Case cases[] = {{14000, true, "14", "CW", 14025},
                          {14069, true, "14", "CW", 14025},
                          {14070, true, "14", "USB", 14070},
                          {14150, false, "", "", 14150},
                          {7000, false, "", "", 7000}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.frequency);
        // The seeds show what a miss does to the arguments: band and rig must be emptied, while
        // mmvari and the frequency keep what the caller passed.
        QString band = "x", modes = "x", rig = "x", mmvari = "kept";
        int frequency = c.frequency;
        EXPECT_EQ(adm.FindBandPlan(band, modes, rig, mmvari, frequency), c.found);
        EXPECT_EQ(band, c.band);
        EXPECT_EQ(rig, c.rig);
        EXPECT_EQ(frequency, c.after);
        EXPECT_EQ(mmvari, c.found ? (c.rig == QString("CW") ? "CW" : "BPSK") : "kept");
    }
}

// BPSK finds the row whose MmvariMode is BPSK. RTTY has no row on 7, so the SSB row's LSB is
// taken. Band 10 has no rows, and the old value in rig must then be replaced by an empty string.
TEST_F(LookupTest, TransceiverModeFallsBackToTheBandsSsbRow) {
    Segment("7", "DIGI", "LSB-D", "BPSK", 7035, 7045, 7040);
    Segment("7", "SSB", "LSB", "SSB", 7045, 7200, 7100);
    QString rig = "x";
    adm.GetTransceiverMode("7", "BPSK", rig);
    EXPECT_EQ(rig, "LSB-D");
    adm.GetTransceiverMode("7", "RTTY", rig);
    EXPECT_EQ(rig, "LSB");
    adm.GetTransceiverMode("10", "it's", rig); // no row, and a quote is only a value
    EXPECT_EQ(rig, "");
}

TEST_F(LookupTest, WorkedMarkByAgeOfTheNewestContactOnBandAndMode) {
    const QDateTime now(QDate(2024, 6, 10), QTime(8, 30, 59), Qt::UTC);
    Logged("W1AW", QDate(2024, 6, 10), "14.025", "CW");
    Logged("K1ABC", QDate(2024, 6, 9), "14.025", "CW");
    Logged("K1ABC", QDate(2023, 1, 1), "7.010", "CW");
    StatusStub status;
    const WorkedMarkLookup lookup(logs(), kLog, &status);
    struct Case {
        const char* call;
        const char* band;
        const char* mode;
        const char* mark;
        int status;
    };
    // Bands match on the part before the dot, so 14.070 and 14.1 both find the contact on 14.025.
    // Status 4 with an empty mark means the status was asked though no contact matched; -1 means
    // there was no status to give.
    const Case cases[] = {
        {"W1AW", "14.070", "CW", "*!", 4},   // logged today (UTC)
        {"w1aw", "14", "cw", "*!", 4},       // compared ignoring case
        {"K1ABC", "14.1", "CW", "*", 4},     // yesterday
        {"K1ABC", "7", "CW", "*", 4},        // the call's other band
        {"K1ABC", "3.5", "CW", "", 4},       // not on that band
        {"W1AW", "14.025", "SSB", "", 4},    // not in that mode
        {"W1AW", "0", "CW", "", -1},         // band "0": nothing asked
        {"W1AW", "14.025", " ", "", -1},     // no mode
        {"W1AW/MM", "14.025", "CW", "", -1}, // maritime mobile
        {"O'HARA", "14.025", "CW", "", 4},   // a quote is only a value
        {"K1ABC", "21.010", "CW", "", -1},   // the status failed: swallowed
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.call) + " " + c.band + " " + c.mode);
        int info = 0;
        const WorkedMarkLookup::Result result = lookup.GetWorkedMark(c.call, c.band, c.mode, info, now);
        EXPECT_EQ(result.Mark, c.mark);
        EXPECT_EQ(result.Status, c.status);
        // The same answer from the call's contacts on every band and mode, read in one question.
        const WorkedMarkLookup::Result once =
            lookup.GetWorkedMark(c.call, c.band, c.mode, info, lookup.NewestOfCall(c.call), now);
        EXPECT_EQ(once.Mark, c.mark);
        EXPECT_EQ(once.Status, c.status);
        EXPECT_EQ(once.Newest, result.Newest);
    }
    // Through the data module, on the current log and without a status source.
    int moduleStatus = 7, info = 0;
    QString mark;
    // This overload takes no clock, so whether the mark is that of today or of an older contact is
    // left open and only its presence is checked. The 7 put in beforehand proves that -1 was
    // written.
    adm.GetWorkedMark("W1AW", "14.025", "CW", moduleStatus, info, mark);
    EXPECT_EQ(moduleStatus, -1);
    EXPECT_FALSE(mark.isEmpty());
}

TEST(DefinitionRows, NewRowsAndProtectedAwardDefinitions) {
    EXPECT_EQ(NewRecordDefaults::Contest().value("CONTEST").toString(), "Contest name");
    EXPECT_EQ(NewRecordDefaults::Contest().value("CHKNUM_TX1").toInt(), 1);
    EXPECT_EQ(NewRecordDefaults::Statistic().value("QSLType").toInt(), 7);
    EXPECT_EQ(NewRecordDefaults::Statistic().value("NewQSO").toInt(), -1);

    int asked = 0;
    // Builds a confirmation callback with a fixed answer. The counter is captured by reference to
    // add up over all callbacks, but yes by value, since it is gone once the outer lambda returns.
    auto answer = [&asked](bool yes) {
        return [&asked, yes](const QString& question) {
            ++asked;
            EXPECT_EQ(question, "Delete ??");
            return yes;
        };
    };
    // Ids 1 and 2 are refused without a question even when the answer would be yes, hence the
    // count of 0. Id 3 is asked about, and the answer decides.
    EXPECT_FALSE(StatisticDeletion::MayDelete(2, answer(true)));
    EXPECT_FALSE(StatisticDeletion::MayDelete(1, answer(true)));
    EXPECT_EQ(asked, 0);
    EXPECT_TRUE(StatisticDeletion::MayDelete(3, answer(true)));
    EXPECT_FALSE(StatisticDeletion::MayDelete(3, answer(false)));
    EXPECT_EQ(asked, 2);
}

// Text measures 7 per character and each column adds 10: "2024-06-10" gives 10 * 7 + 10 = 80. The
// first six take 256, which leaves 244 of the 500 for the last.
TEST(PreviousStripWidths, LastColumnTakesTheRest) {
    const auto measure = [](const QString& text) { return static_cast<int>(text.size()) * 7; };
    const QList<int> widths = PreviousStripWidths::Compute(
        {"3", "2024-06-10", "12:00", "14.025", "CW", "John", "Boston"}, measure, 500);
    EXPECT_EQ(widths, (QList<int>{17, 80, 45, 52, 24, 38, 500 - 17 - 80 - 45 - 52 - 24 - 38}));
    // Without texts the first six widths are -1, and these are not subtracted: the last column
    // gets exactly 500, not 506.
    EXPECT_EQ(PreviousStripWidths::Compute({}, measure, 500), (QList<int>{-1, -1, -1, -1, -1, -1, 500}));
}
