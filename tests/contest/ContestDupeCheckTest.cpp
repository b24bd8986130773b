#include "contest/ContestDupeCheck.h"
#include "AdmLogFixture.h"
#include "MasterScpCalls.h"
#include "contest/MasterCallList.h"
#include "data/log/ContestCallCursor.h"
#include "data/sql/DatabaseError.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

QDateTime TourAt(int day, int hour, int minute) {
    return QDateTime(QDate(2024, 3, day), QTime(hour, minute), Qt::UTC);
}

class ContestDupe : public testing::Test {
protected:
    void SetUp() override {
        // K1ABC: 10 March 12:00 on 14 MHz CW.
        Log("K1ABC", "2024-03-10", "12:00", "14.025", "CW");
        Log("K1AB", "2024-03-10", "11:00", "7.010", "SSB");
        Log("K1ABD", "2024-03-09", "11:00", "14.010", "CW");
        Log("O'NEIL", "2024-03-10", "10:00", "14.010", "CW");
        Log("A%1", "2024-03-10", "10:00", "14.010", "CW");
        Log("AX1", "2024-03-10", "10:00", "14.010", "CW");
        Log("B_1", "2024-03-10", "10:00", "14.010", "CW");
        Log("BX1", "2024-03-10", "10:00", "14.010", "CW");
    }
    void Log(const char* call, const char* date, const char* time, const char* band, const char* mode) {
        log_.Insert(
            {{"CallSign", call}, {"QSODate", date}, {"QSOTime", time}, {"QSOBand", band}, {"QSOMode", mode}});
    }
    ContestMatches Find(const QString& call, const ContestRepeatRules& rules, const ContestTour& tour,
                        const ContestWorkingSlot& slot, int visible = 20) {
        ContestCallCursor cursor(log_.Logs(), log_.Table(), call);
        return ContestDupeCheck::Find(cursor, master_, call, visible, rules, tour, slot);
    }
    QStringList LoggedCalls(const ContestMatches& matches) {
        QStringList calls;
        for (const ContestMatchLine& line : matches.Lines) {
            if (line.From == ContestMatchLine::Source::Log)
                calls << line.Call;
        }
        return calls;
    }

    AdmLogFixture log_;
    MasterCallList master_;
};

struct DupeCase {
    const char* name;
    bool repeat1;
    bool repeat2;
    bool inTour; // a tour from 10 March 12:30 to 13:30 is in force
    const char* band;
    const char* mode;
    bool dupe;
};

TEST_F(ContestDupe, RepeatRulesTourBandAndMode) {
    const DupeCase cases[] = {
        {"no rules: every earlier contact", false, false, false, "7", "SSB", true},
        {"same band and mode", true, true, false, "14", "CW", true},
        {"both rules, other mode", true, true, false, "14", "SSB", false},
        {"both rules, other band", true, true, false, "7", "CW", false},
        {"band rule only, other mode", true, false, false, "14", "SSB", true},
        {"band rule only, other band", true, false, false, "7", "CW", false},
        {"mode rule only, other band", false, true, false, "7", "CW", true},
        {"mode rule only, other mode", false, true, false, "14", "SSB", false},
        {"contact before the tour", false, false, true, "14", "CW", false},
    };
    for (const DupeCase& c : cases) {
        ContestTour tour;
        if (c.inTour)
            tour = {TourAt(10, 12, 30), TourAt(10, 13, 30)};
        const ContestMatches found = Find(QStringLiteral("K1ABC"), {c.repeat1, c.repeat2}, tour,
                                          {QString::fromLatin1(c.band), QString::fromLatin1(c.mode)});
        EXPECT_EQ(found.IsDupe, c.dupe) << c.name;
        ASSERT_FALSE(found.Lines.empty()) << c.name;
        EXPECT_EQ(found.Lines.front().Repeat, c.dupe) << c.name;
    }
}

TEST_F(ContestDupe, TourStartComparesToAMillionthOfADay) {
    // The tour starts a few milliseconds after 12:00, less than a millionth of a day.
    const ContestTour tour{TourAt(10, 12, 0).addMSecs(40), TourAt(10, 13, 0)};
    EXPECT_TRUE(Find(QStringLiteral("K1ABC"), {}, tour, {QStringLiteral("14"), QStringLiteral("CW")}).IsDupe);
    const ContestTour later{TourAt(10, 12, 0).addMSecs(200), TourAt(10, 13, 0)};
    EXPECT_FALSE(
        Find(QStringLiteral("K1ABC"), {}, later, {QStringLiteral("14"), QStringLiteral("CW")}).IsDupe);
}

TEST_F(ContestDupe, PrefixListsTheLoggedCallsThatBeginWithIt) {
    const ContestMatches found =
        Find(QStringLiteral("K1AB"), {}, {}, {QStringLiteral("14"), QStringLiteral("CW")});
    EXPECT_EQ(LoggedCalls(found), (QStringList{"K1AB", "K1ABC", "K1ABD"}));
    EXPECT_TRUE(found.IsDupe); // K1AB itself was worked
    EXPECT_EQ(LoggedCalls(Find(QStringLiteral("k1abc"), {}, {}, {})), QStringList{"K1ABC"});
}

TEST_F(ContestDupe, QuotePercentAndUnderscoreArePlainCharacters) {
    EXPECT_EQ(LoggedCalls(Find(QStringLiteral("O'"), {}, {}, {})), QStringList{"O'NEIL"});
    EXPECT_EQ(LoggedCalls(Find(QStringLiteral("A%"), {}, {}, {})), QStringList{"A%1"});
    EXPECT_EQ(LoggedCalls(Find(QStringLiteral("B_"), {}, {}, {})), QStringList{"B_1"});
}

TEST_F(ContestDupe, TheListStopsWhenFullAndMasterCallsFollowInBlue) {
    master_.SetCalls({QStringLiteral("K1ABZ"), QStringLiteral("K1ABA"), QStringLiteral("K2XX")});
    const ContestMatches found = Find(QStringLiteral("K1AB"), {}, {}, {}, 6);
    ASSERT_EQ(found.Lines.size(), 6u);
    EXPECT_EQ(found.Lines[3].From, ContestMatchLine::Source::Blank);
    EXPECT_EQ(found.Lines[4],
              (ContestMatchLine{ContestMatchLine::Source::Master, QStringLiteral("K1ABA"), false}));
    EXPECT_EQ(found.Lines[5].Call, QStringLiteral("K1ABZ"));
    EXPECT_EQ(Find(QString(), {}, {}, {}, 2).Lines.size(), 2u); // an empty call lists the first calls
}

TEST(MasterCallList, PrefixSearchFindsTheRunOfCallsThatBeginWithIt) {
    QTemporaryDir folder;
    const QString file = folder.filePath(QStringLiteral("master.txt"));
    QFile out(file);
    ASSERT_TRUE(out.open(QIODevice::WriteOnly));
    out.write("AC1\r\nAB2\nAB1\n");
    out.close();
    MasterCallList list;
    ASSERT_TRUE(list.LoadMasterFile(file));
    EXPECT_EQ(list.Matches(QStringLiteral("AB"), 10), (QStringList{"AB1", "AB2"}));
    EXPECT_EQ(list.Matches(QStringLiteral("A"), 10), (QStringList{"AB1", "AB2", "AC1"}));
    EXPECT_EQ(list.Matches(QStringLiteral("AB"), 1), QStringList{"AB1"});
    EXPECT_TRUE(list.Matches(QStringLiteral("ab"), 10).isEmpty()); // ordinal, with case
    EXPECT_FALSE(MasterCallList().LoadMasterFile(folder.filePath(QStringLiteral("none.txt"))));
}

TEST(MasterCallList, DebiansMasterScpSeedsTheFileOnce) {
    const QStringList scp = MasterScpCalls();
    if (scp.isEmpty())
        GTEST_SKIP() << "hamradio-files is not installed";
    QTemporaryDir folder;
    const QString file = folder.filePath(QStringLiteral("master.txt"));
    ASSERT_TRUE(MasterCallList::SeedMasterFile(file, MasterCallList::DebianMasterScp()));
    EXPECT_FALSE(MasterCallList::SeedMasterFile(file, MasterCallList::DebianMasterScp()));
    MasterCallList list;
    ASSERT_TRUE(list.LoadMasterFile(file));
    EXPECT_EQ(list.Count(), scp.size());
    const QString call = scp.at(scp.size() / 2);
    EXPECT_TRUE(list.Matches(call.left(3), 100000).contains(call));
}

} // namespace
