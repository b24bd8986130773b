/*
 * Checks the award counting engine against a slow recount in plain C++. SetUp generates contacts,
 * keeps each one in qso_ and writes it to one of three log tables, with an auto credit row for
 * some. The tests then run the same query through the engine and through a loop over qso_ and
 * expect equal results, so a new condition in a query needs its counterpart in the loop. The last
 * test checks which logs a scope covers and which column names are refused.
 */
#include "AdmLogFixture.h"
#include "data/awards/AwardStatistics.h"
#include "data/sql/SqliteConnection.h"

#include <QMap>
#include <QRandomGenerator>

#include <gtest/gtest.h>

#include <functional>

namespace {

// One generated contact, kept in memory as the source for the recount. SetUp fills it by position,
// so a change to the order of the members, above all among the seven flags, must be made there too
// or values would silently land in the wrong place.
struct StatQso {
    QString Call;
    QDate Date;
    QString Time;
    QString Mode;
    double Band;
    QString State;
    QString DxccPrefix;
    QString MainPrefix;
    bool ValidDx, Sent, Qsl, Lotw, Eqsl;
    bool AutoSameBandMode; // credited with all five keys equal
    bool AutoOtherMode;    // credited with call, date and time equal but another mode
};

using GroupKey = std::tuple<QString, QString, double>;

// Turns the engine's list into a map so that the order of groups does not matter. A repeated key
// would simply overwrite the first group's counts, which is why it is reported before the
// assignment.
QMap<GroupKey, AwardCellCounts> AsMap(const QList<AwardStatisticsGroup>& groups) {
    QMap<GroupKey, AwardCellCounts> map;
    for (const AwardStatisticsGroup& group : groups) {
        EXPECT_FALSE(map.contains({group.Key, group.Mode, group.Band})) << "a group twice after the merge";
        map[{group.Key, group.Mode, group.Band}] = group.Counts;
    }
    return map;
}

// Two logs of one set and a third of another, filled with random contacts,
// and an award over State with auto credits.
class AwardStatisticsFixture : public ::testing::Test {
protected:
    // Runs anew for each test. The first log is the one AdmLogFixture brings along; the other two
    // are created here, one in the set Main and one in Other.
    void SetUp() override {
        const SqlExecutor& logs = fixture_.Logs();
        for (const auto& [table, set] : {std::pair{QStringLiteral("Log_20240102120000"), QStringLiteral("Main")},
                                         std::pair{QStringLiteral("Log_20240103120000"), QStringLiteral("Other")}}) {
            logs.Exec(QStringLiteral("INSERT INTO Aconfig (LogName, LogFileName, CallSign, LogSet) "
                                     "VALUES (:t, :t, 'UA3AAA', :s)"),
                      {{QStringLiteral("t"), table}, {QStringLiteral("s"), set}});
            fixture_.Module().CreateLogTable(table, set);
        }
        // The order is part of the scheme: contact i is written to tables_.at(i % 3), and the
        // recount finds a contact's log by the same formula.
        tables_ = {fixture_.Table(), QStringLiteral("Log_20240102120000"), QStringLiteral("Log_20240103120000")};
        const SqlExecutor& awards = fixture_.Module().AwardsWorkQuery();
        awards.Exec(QStringLiteral("INSERT INTO Statistic (Id, Description, Field, Type) VALUES (7, 'RDA', 'State', 'OTHER')"));

        // A fixed seed gives the same contacts on each run, so a failure can be repeated.
        QRandomGenerator random(36);
        // The empty string gives contacts without a value. They form a group with an empty key in
        // the recount, and the engine must report it as well.
        const QStringList states{"AB", "AC", "AD", "BA", "BB", ""};
        const QStringList modes{"CW", "SSB", "FT8"};
        const QList<double> bands{7.0, 14.0, 21.0};
        // Each pair is DXCC prefix and main prefix. UA goes with UA3 only, so a query for UA does
        // not take in the UA9 contacts.
        const QList<QPair<QString, QString>> territories{{"UA", "UA3"}, {"UA9", "UA9"}, {"DL", "DL"}};
        for (int i = 0; i < 600; ++i) {
            const auto& territory = territories.at(random.bounded(int(territories.size())));
            // Calls repeat every 97 contacts and minutes every 60, so no two of the 600 share
            // both: contacts 5 and 102 are both R5A, but at minutes 05 and 42. An auto credit for
            // a call, date and time thus belongs to one contact only. The draws stand in a braced
            // list, which is evaluated from left to right, so the sequence is the same everywhere.
            StatQso qso{QStringLiteral("R%1A").arg(i % 97),
                        QDate(2023, 1, 1).addDays(random.bounded(730)),
                        QStringLiteral("%1:%2").arg(random.bounded(24), 2, 10, QChar('0')).arg(i % 60, 2, 10, QChar('0')),
                        modes.at(random.bounded(3)),
                        bands.at(random.bounded(3)),
                        states.at(random.bounded(int(states.size()))),
                        territory.first,
                        territory.second,
                        random.bounded(4) != 0,
                        random.bounded(2) == 0,
                        random.bounded(4) == 0,
                        random.bounded(5) == 0,
                        random.bounded(6) == 0,
                        random.bounded(7) == 0,
                        random.bounded(11) == 0};
            // Appended for each i without exception, because the position in qso_ is later used as
            // i.
            qso_ << qso;
            const QString table = tables_.at(i % 3);
            AdmLogFixture::InsertInto(logs, table,
                                      {{"CallSign", qso.Call},
                                       {"QSODate", qso.Date.toString(Qt::ISODate)},
                                       {"QSOTime", qso.Time},
                                       {"QSOMode", qso.Mode},
                                       {"DigiBand", qso.Band},
                                       {"State", qso.State},
                                       {"DXCCPrefix", qso.DxccPrefix},
                                       {"MainPrefix", qso.MainPrefix},
                                       {"ValidDX", qso.ValidDx ? -1 : 0},
                                       {"QSLSent", qso.Sent ? -1 : 0},
                                       {"QSLRec", qso.Qsl ? -1 : 0},
                                       {"LoTWRec", qso.Lotw ? -1 : 0},
                                       {"QSLReceQSLcc", qso.Eqsl ? -1 : 0}});
            // One credit row is written even if both flags are set, and then with the contact's
            // own mode. Otherwise the mode is RTTY, which no generated contact has, so the row
            // matches on call, date and time but not on all five keys.
            if (qso.AutoSameBandMode || qso.AutoOtherMode)
                awards.Exec(QStringLiteral("INSERT INTO Avtozachet (Awards, Callsign, QSODate, QSOTime, DigiBand, QSOMode) "
                                           "VALUES (7, :c, :d, :t, :b, :m)"),
                            {{"c", qso.Call},
                             {"d", qso.Date.toString(Qt::ISODate)},
                             {"t", qso.Time},
                             {"b", qso.Band},
                             {"m", qso.AutoSameBandMode ? qso.Mode : QStringLiteral("RTTY")}});
        }
    }

    // The groups counted one contact at a time.
    QMap<GroupKey, AwardCellCounts> BruteForce(const QStringList& tables, const AwardStatisticsQuery& query,
                                               const std::function<bool(const StatQso&)>& admits) const {
        // Applies the query's value, dates and auto credit rule itself. Territory, mode and band
        // conditions are not read from the query and have to come in through admits.
        QMap<GroupKey, AwardCellCounts> map;
        for (int i = 0; i < qso_.size(); ++i) {
            const StatQso& qso = qso_.at(i);
            if (!tables.contains(tables_.at(i % 3)) || !admits(qso))
                continue;
            // A length of 0 or less takes the whole value. With a length of 1, "AB", "AC" and "AD"
            // all fall under "A".
            const QString key = query.PLength > 0 ? qso.State.left(query.PLength) : qso.State;
            // Compared after shortening, so a query for "A" with length 1 gathers all three of
            // those states into one group.
            if (query.Value && key != *query.Value)
                continue;
            // Both end dates belong to the range, and an invalid date leaves that side open.
            if (query.DateStart.isValid() && qso.Date < query.DateStart)
                continue;
            if (query.DateEnd.isValid() && qso.Date > query.DateEnd)
                continue;
            // A credit with equal band and mode also satisfies the looser rule of call, date and
            // time, so that rule accepts either flag. The five-key rule accepts only the first,
            // and with None no contact is credited.
            bool credited = false;
            if (query.AutoMatch == AutoCreditMatch::CallDateTime)
                credited = qso.AutoSameBandMode || qso.AutoOtherMode;
            else if (query.AutoMatch == AutoCreditMatch::CallDateTimeBandMode)
                credited = qso.AutoSameBandMode;
            // Adds a single contact: 1 for the contact itself, then each flag as 0 or 1.
            map[{key, qso.Mode, qso.Band}].Add({1, qso.Sent, qso.Qsl, qso.Lotw, qso.Eqsl, credited});
        }
        return map;
    }

    AdmLogFixture fixture_;
    QStringList tables_;
    QList<StatQso> qso_;
};

TEST_F(AwardStatisticsFixture, GroupsMatchACountContactByContact) {
    const AwardStatisticsEngine engine(fixture_.Logs().Handle());
    ASSERT_FALSE(SqliteConnection::FileForReadBeside(fixture_.Logs().Handle()).isEmpty())
        << "the passes here run on worker connections of their own";
    auto all = [](const StatQso&) { return true; };
    // Here set changes the engine's query, and admits states the same territory, mode or band
    // condition for the recount. The two must be kept in step, or the case compares different
    // questions.
    struct Case {
        const char* name;
        std::function<void(AwardStatisticsQuery&)> set;
        std::function<bool(const StatQso&)> admits;
        QStringList tables;
    };
    // The two logs of the set Main, so one case leaves out a table that does hold contacts.
    const QStringList set{tables_.at(0), tables_.at(1)};
    // The territory lists are joined by "or": a contact counts if its DXCC prefix or its main
    // prefix is listed. Where ValidDx is false, the expected result ignores the list: UA is named,
    // yet contacts marked as not valid count from every territory.
    const QList<Case> cases{
        {"every contact, auto on three keys", [](AwardStatisticsQuery&) {}, all, tables_},
        {"auto on five keys",
         [](AwardStatisticsQuery& q) { q.AutoMatch = AutoCreditMatch::CallDateTimeBandMode; }, all, tables_},
        {"no auto credits", [](AwardStatisticsQuery& q) { q.AutoMatch = AutoCreditMatch::None; }, all, set},
        {"one value", [](AwardStatisticsQuery& q) { q.Value = QStringLiteral("AC"); }, all, tables_},
        {"dates", [](AwardStatisticsQuery& q) { q.DateStart = QDate(2023, 6, 1); q.DateEnd = QDate(2024, 2, 29); },
         all, tables_},
        {"only an end date", [](AwardStatisticsQuery& q) { q.DateEnd = QDate(2023, 12, 31); }, all, tables_},
        {"first two characters", [](AwardStatisticsQuery& q) { q.PLength = 1; q.Value = QStringLiteral("A"); }, all,
         tables_},
        {"territories",
         [](AwardStatisticsQuery& q) { q.ValidDxcc = {"UA"}; q.ValidPrefix = {"UA9"}; },
         [](const StatQso& qso) { return qso.DxccPrefix == "UA" || qso.MainPrefix == "UA9"; }, tables_},
        {"main prefixes only", [](AwardStatisticsQuery& q) { q.ValidPrefix = {"DL", "UA3"}; },
         [](const StatQso& qso) { return qso.MainPrefix == "DL" || qso.MainPrefix == "UA3"; }, tables_},
        {"deleted countries only", [](AwardStatisticsQuery& q) { q.ValidDx = false; q.ValidDxcc = {"UA"}; },
         [](const StatQso& qso) { return !qso.ValidDx; }, tables_},
        {"current countries only", [](AwardStatisticsQuery& q) { q.ValidDx = true; },
         [](const StatQso& qso) { return qso.ValidDx; }, tables_},
        {"modes and bands",
         [](AwardStatisticsQuery& q) { q.Modes = {"CW", "FT8"}; q.Bands = {14.0, 21.0}; },
         [](const StatQso& qso) { return qso.Mode != "SSB" && qso.Band != 7.0; }, tables_},
    };
    for (const Case& c : cases) {
        AwardStatisticsQuery query;
        query.AwardId = 7;
        // Written in lower case on purpose, as the engine has to find the State column regardless
        // of case.
        query.Field = QStringLiteral("state");
        query.AutoMatch = AutoCreditMatch::CallDateTime;
        // Comes after the defaults so that a case can override them, such as the auto credit rule.
        c.set(query);
        EXPECT_EQ(AsMap(engine.Count(c.tables, query)), BruteForce(c.tables, query, c.admits)) << c.name;
    }
}

// An application has one row per award value, built from the contacts that are confirmed in an
// accepted way or credited. The loop below builds the rows one contact at a time.
TEST_F(AwardStatisticsFixture, ApplicationRowsMatchAPickContactByContact) {
    const AwardStatisticsEngine engine(fixture_.Logs().Handle());
    struct Case {
        const char* name;
        ConfirmationKinds kinds;
        AutoCreditMatch match;
        std::optional<AwardItems> items;
        QDate start;
    };
    // ZZ was never worked and must give no row, so at most AB and AD remain.
    const AwardItems items{{"AB", "Alpha"}, {"AD", "Delta"}, {"ZZ", "Never worked"}};
    const QList<Case> cases{
        {"every kind, auto on five keys, every value", {}, AutoCreditMatch::CallDateTimeBandMode, std::nullopt, {}},
        {"cards only, three keys", {true, false, false}, AutoCreditMatch::CallDateTime, std::nullopt, {}},
        {"auto credits alone", {false, false, false}, AutoCreditMatch::CallDateTimeBandMode, std::nullopt, {}},
        {"eQSL and LoTW, the award's items", {false, true, true}, AutoCreditMatch::None, items, QDate(2023, 9, 1)},
    };
    for (const Case& c : cases) {
        AwardStatisticsQuery query;
        query.AwardId = 7;
        query.Field = QStringLiteral("State");
        query.AutoMatch = c.match;
        query.DateStart = c.start;
        // The map keeps its rows sorted by key, and that is the order expected from the engine
        // when no item list is given.
        QMap<QString, AwardApplicationRow> expected;
        for (const StatQso& qso : qso_) {
            const bool credited = (c.match == AutoCreditMatch::CallDateTime && (qso.AutoSameBandMode || qso.AutoOtherMode)) ||
                                  (c.match == AutoCreditMatch::CallDateTimeBandMode && qso.AutoSameBandMode);
            const bool confirmed = (c.kinds.Qsl && qso.Qsl) || (c.kinds.Lotw && qso.Lotw) || (c.kinds.Eqsl && qso.Eqsl);
            // A contact that is neither credited nor confirmed by an accepted kind adds nothing,
            // not even its call or date.
            if ((!credited && !confirmed) || (c.start.isValid() && qso.Date < c.start))
                continue;
            // Has to be read before the next line, since operator[] creates the row and the key
            // would then always seem known.
            const bool known = expected.contains(qso.State);
            AwardApplicationRow& row = expected[qso.State];
            row.AKey = qso.State;
            // The greatest call and the earliest date are picked independently and may come from
            // different contacts: R5A on 2023-03-01 and R7A on 2024-01-01 give R7A with
            // 2023-03-01. Calls compare as text, so R9A is above R10A. ISO dates compare as text
            // in date order.
            row.CallSign = known ? std::max(row.CallSign, qso.Call) : qso.Call;
            const QString date = qso.Date.toString(Qt::ISODate);
            row.QSODate = known ? std::min(row.QSODate, date) : date;
            // The marks show each confirmation a qualifying contact has, including kinds the award
            // does not accept. With cards only, a contact with card and LoTW sets both.
            row.QSLRec |= qso.Qsl;
            row.QSLAuto |= credited;
            row.LoTWRec |= qso.Lotw;
            row.QSLReceQSLcc |= qso.Eqsl;
        }
        QList<AwardApplicationRow> wanted = expected.values();
        if (c.items) {
            wanted.clear();
            // With an item list the rows follow the order of that list, take its descriptions, and
            // leave out values that are not in it.
            for (const auto& [key, description] : *c.items) {
                if (expected.contains(key)) {
                    wanted << expected.value(key);
                    wanted.last().Description = description;
                }
            }
        }
        const QList<AwardApplicationRow> rows = engine.ApplicationRows(tables_, query, c.kinds, c.items);
        // The sizes must agree before the loop, which reads both lists at the same index. The
        // check for rows after it keeps a case from passing with nothing compared.
        ASSERT_EQ(rows.size(), wanted.size()) << c.name;
        ASSERT_FALSE(rows.isEmpty()) << c.name;
        for (int i = 0; i < rows.size(); ++i) {
            const AwardApplicationRow& got = rows.at(i);
            const AwardApplicationRow& want = wanted.at(i);
            EXPECT_EQ(std::tuple(got.AKey, got.Description, got.CallSign, got.QSODate, got.QSLRec, got.QSLAuto,
                                 got.LoTWRec, got.QSLReceQSLcc),
                      std::tuple(want.AKey, want.Description, want.CallSign, want.QSODate, want.QSLRec, want.QSLAuto,
                                 want.LoTWRec, want.QSLReceQSLcc))
                << c.name << " row " << i;
        }
    }
}

TEST_F(AwardStatisticsFixture, ScopesAndColumnsComeFromTheLogListAndTheColumnList) {
    const AwardStatisticsEngine engine(fixture_.Logs().Handle());
    // Scope 0 covers all logs, 1 only the given one, and 2 the logs of its set: two for Main, but
    // the third log stands alone in Other.
    EXPECT_EQ(engine.Tables(0, fixture_.Table()), tables_);
    EXPECT_EQ(engine.Tables(1, fixture_.Table()), QStringList{fixture_.Table()});
    EXPECT_EQ(engine.Tables(2, fixture_.Table()), (QStringList{tables_.at(0), tables_.at(1)}));
    EXPECT_EQ(engine.Tables(2, tables_.at(2)), QStringList{tables_.at(2)});

    AwardStatisticsQuery query;
    // A column name cannot be bound like a value, so text that is not a known column must be
    // refused with an exception.
    query.Field = QStringLiteral("State) FROM Aconfig --");
    EXPECT_THROW(engine.Count(tables_, query), std::invalid_argument);
    // The field is made valid again, so the next exception can only come from the extra column.
    // LogSet is a column of Aconfig, not one the engine accepts here.
    query.Field = QStringLiteral("State");
    query.ExtraColumns = {QStringLiteral("LogSet")};
    EXPECT_THROW(engine.Count(tables_, query), std::invalid_argument);

    // A value with a quote is bound, never part of the statement.
    query.ExtraColumns.clear();
    // If the quote ended the literal, the condition '1'='1' would let contacts through. As a plain
    // value it equals no state, so the result is empty.
    query.Value = QStringLiteral("A' OR '1'='1");
    EXPECT_TRUE(engine.Count(tables_, query).isEmpty());
}

} // namespace
