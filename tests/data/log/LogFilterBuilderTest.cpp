/*
 * Checks that filter criteria become an SQL condition that selects the right contacts, and that
 * QSL cards are counted correctly over such a selection. The fixture fills a log with eight
 * contacts, whose keys 1 to 8 follow the order of insertion. A test sets fields of
 * LogFilterCriteria, LogFilterBuilder::Build turns them into SQL text with separate values, and
 * Keys runs that condition and returns the matching keys. The expected key lists depend on the
 * exact contacts and their order, so a change to the fixture means going through the lists and
 * card counts again.
 */
#include "data/log/LogFilterBuilder.h"
#include "AdmLogFixture.h"
#include "data/log/QslCardCounter.h"

#include <QSqlQuery>
#include <functional>
#include <gtest/gtest.h>

namespace {

// A small log with the awkward values a filter meets: apostrophes, Cyrillic
// names in several cases, blank and missing values, a date stored with a time.
class LogFilterBuilderTest : public ::testing::Test {
protected:
    // The rows differ in small ways on purpose, so that a condition that is slightly too wide or
    // too narrow changes some expected list.
    LogFilterBuilderTest() {
        auto add = [this](const QString& call, const QString& date, QVariantMap more) {
            more.insert("CallSign", call);
            more.insert("QSODate", date);
            // Fills in a time only if the row brings none, as is the case for the rows below.
            if (!more.contains("QSOTime"))
                more.insert("QSOTime", "12:00");
            log.Insert(more);
        };
        // Key 1. The blanks around State and after USERS test trimming, and the note holds a real
        // percent sign.
        add("UA1ABC", "2024-01-10",
            {{"QSOMode", "CW"},
             {"DigiBand", 14.0},
             {"OMName", "Иван"},
             {"OMQTH", "Москва"},
             {"DXCCPrefix", "UA"},
             {"MainPrefix", "UA1"},
             {"Continent", "EU"},
             {"ITUZone", "29"},
             {"CQZone", "16"},
             {"QSL_SENT_VIA", "B"},
             {"State", " 12 "},
             {"Marker", 1},
             {"QSLSentAdv", "T"},
             {"QSLRec", -1},
             {"Grid", "KO85TR"},
             {"USERS", "L "},
             {"ShortNote", "100% copy"},
             {"QSLInfo", "via bureau"},
             {"LoTWSent", -1}});
        // Key 2. Same call as key 1, with name and town in the opposite letter case, which needs
        // case folding beyond ASCII.
        add("UA1ABC", "2024-01-11",
            {{"QSOMode", "SSB"},
             {"DigiBand", 7.0},
             {"OMName", "ИВАН"},
             {"OMQTH", "москва"},
             {"DXCCPrefix", "UA"},
             {"Continent", "EU"},
             {"ITUZone", "29"},
             {"CQZone", "16"},
             {"QSL_SENT_VIA", "D"},
             {"State", "12"},
             {"Marker", 0},
             {"QSLSentAdv", "Q"}});
        // Key 3. The date carries a time, and the name is in Latin letters, so a search for the
        // Cyrillic name must miss it.
        add("UA1ABC", "2024-01-31T23:00:00",
            {{"QSOMode", "CW"},
             {"DigiBand", 14.0},
             {"OMName", "Ivan"},
             {"DXCCPrefix", "UA"},
             {"Continent", "EU"},
             {"ITUZone", "29"},
             {"CQZone", "16"},
             {"State", "77"},
             {"QSLSentAdv", "F"}});
        // Key 4. QSL_SENT_VIA is empty rather than missing, and the note "1000 copy" is the near
        // miss for "100%".
        add("DL1XYZ", "2024-02-01",
            {{"QSOMode", "FT8"},
             {"DigiBand", 7.0},
             {"OMName", "O'Brien"},
             {"OMQTH", "St. John's"},
             {"DXCCPrefix", "DL"},
             {"Continent", "EU"},
             {"ITUZone", "28"},
             {"CQZone", "14"},
             {"QSL_SENT_VIA", ""},
             {"QSLManager", "W3HNK"},
             {"ShortNote", "1000 copy"},
             {"Grid", "JO62"}});
        // Key 5. It has no DXCCPrefix at all, and its zones are stored with a leading zero.
        add("K1ABC", "2024-02-02",
            {{"QSOMode", "CW"},
             {"DigiBand", 3.5},
             {"OMName", "иван"},
             {"Continent", "NA"},
             {"ITUZone", "08"},
             {"CQZone", "05"},
             {"NoCalcDXCC", -1}});
        // Key 6. DXCCPrefix is empty and QSL_SENT_VIA is a single blank, the other forms of "no
        // value".
        add("JA1AA", "2024-02-03",
            {{"QSOMode", "SSB"},
             {"DigiBand", 21.0},
             {"DXCCPrefix", ""},
             {"Continent", "AS"},
             {"ITUZone", "45"},
             {"CQZone", "25"},
             {"QSL_SENT_VIA", " "}});
        // Key 7. Call and mode are in lower case, and USERS begins with the same letter as key 1.
        add("ua9xx", "2024-02-04",
            {{"QSOMode", "cw"},
             {"DigiBand", 14.0},
             {"DXCCPrefix", "UA9"},
             {"Continent", "AS"},
             {"ITUZone", "30"},
             {"CQZone", "17"},
             {"USERS", "LE"},
             {"IOTA", "AS-005"},
             {"QSL_SENT_VIA", "B"}});
        // Key 8. Second contact with DL1XYZ, so that call is worked exactly twice, but only once
        // in CW.
        add("DL1XYZ", "2024-02-05",
            {{"QSOMode", "CW"},
             {"DigiBand", 14.0},
             {"OMName", "o'brien"},
             {"DXCCPrefix", "DL"},
             {"Continent", "EU"},
             {"ITUZone", "28"},
             {"CQZone", "14"},
             {"QSL_SENT_VIA", "M"}});
    }

    // Returns the keys of the contacts that meet the condition, in ascending order so that they
    // compare directly with the expected lists.
    QList<qint64> Keys(const LogCondition& condition) const {
        QString sql = QStringLiteral("SELECT UnUsedIndex FROM \"%1\"").arg(log.Table());
        // An empty condition must leave out WHERE altogether, since "WHERE ()" is not valid SQL;
        // all contacts are then returned.
        if (!condition.IsEmpty())
            sql += " WHERE (" + condition.Sql + ")";
        // The values are bound by position, so their order must match the order of the question
        // marks in the SQL.
        QSqlQuery query = log.Logs().Query(sql + " ORDER BY UnUsedIndex", PositionalParams(condition.Values));
        QList<qint64> keys;
        while (query.next())
            keys << query.value(0).toLongLong();
        return keys;
    }

    AdmLogFixture log;
};

// One row of the table below: choose changes a default set of criteria, and keys lists the
// contacts that must remain.
struct FilterCase {
    const char* name;
    std::function<void(LogFilterCriteria&)> choose;
    QList<qint64> keys;
};

TEST_F(LogFilterBuilderTest, EachCriterionSelectsItsContacts) {
    const FilterCase cases[] = {
        {"nothing chosen", [](auto&) {}, {1, 2, 3, 4, 5, 6, 7, 8}},
        {"call mask with prefix",
         [](auto& c) {
             // Key 7 is stored as "ua9xx", so it matches only because the mask ignores case.
             c.CallMask = true;
             c.eCall = "UA%";
         },
         {1, 2, 3, 7}},
        {"whole call in other case",
         [](auto& c) {
             c.CallMask = true;
             c.eCall = "ua1abc";
         },
         {1, 2, 3}},
        {"call mask with leading wildcard",
         [](auto& c) {
             c.CallMask = true;
             c.eCall = "%ABC";
         },
         {1, 2, 3, 5}},
        {"call mask with an apostrophe",
         [](auto& c) {
             // No call matches; the case shows that the apostrophe still leaves a query that runs.
             c.CallMask = true;
             c.eCall = "O'%";
         },
         {}},
        {"name with an apostrophe",
         [](auto& c) {
             c.NameMask = true;
             c.eName = "O'BRIEN";
         },
         {4, 8}},
        {"QTH with an apostrophe",
         [](auto& c) {
             c.QTHMask = true;
             c.eQTH = "St. John's";
         },
         {4}},
        {"Cyrillic name in any case",
         [](auto& c) {
             c.NameMask = true;
             c.eName = "иван";
         },
         {1, 2, 5}},
        {"Cyrillic QTH in upper case",
         [](auto& c) {
             c.QTHMask = true;
             c.eQTH = "МОСКВА";
         },
         {1, 2}},
        {"Cyrillic name mask",
         [](auto& c) {
             c.NameMask = true;
             c.eName = "ИВ%";
         },
         {1, 2, 5}},
        {"country in lower case",
         [](auto& c) {
             // Without a wildcard the whole value is compared, so "UA9" of key 7 is not selected.
             c.cbCountry = true;
             c.eCountry = "ua";
         },
         {1, 2, 3}},
        {"main prefix",
         [](auto& c) {
             c.cbPrefix = true;
             c.ePrefix = "UA1";
         },
         {1}},
        {"state without its blanks",
         [](auto& c) {
             // Key 1 stores " 12 " and key 2 stores "12"; both match.
             c.StateMask = true;
             c.eState = "12";
         },
         {1, 2}},
        {"users without blanks",
         [](auto& c) {
             // Trimmed "L " equals "L", while "LE" of key 7 does not; the mask in the next case
             // takes both.
             c.cbUsers = true;
             c.eUsers = "L";
         },
         {1}},
        {"users mask",
         [](auto& c) {
             c.cbUsers = true;
             c.eUsers = "L%";
         },
         {1, 7}},
        {"grid mask",
         [](auto& c) {
             c.GridMask = true;
             c.eGrid = "KO85%";
         },
         {1}},
        {"IOTA in lower case",
         [](auto& c) {
             c.IOTAMask = true;
             c.eIOTA = "as-005";
         },
         {7}},
        {"note with a literal percent",
         [](auto& c) {
             // [%] stands for a real percent sign and the last % for any text, so "100% copy"
             // matches and "1000 copy" does not.
             c.NoteMask = true;
             c.eNote = "100[%]%";
         },
         {1}},
        {"note with a wildcard",
         [](auto& c) {
             c.NoteMask = true;
             c.eNote = "100%";
         },
         {1, 4}},
        {"QSL manager",
         [](auto& c) {
             c.QSLViaMask = true;
             c.eQSLVia = "w3hnk";
         },
         {4}},
        {"QSL info",
         [](auto& c) {
             c.cbQSLInfo = true;
             c.eQSLInfo = "%bureau";
         },
         {1}},
        {"marked",
         [](auto& c) {
             c.cbMarked = true;
             c.Marked = 1;
         },
         {1}},
        {"not marked, missing marker too",
         [](auto& c) {
             // Only key 2 stores 0. The other six have no marker and still count as not marked.
             c.cbMarked = true;
             c.Marked = 0;
         },
         {2, 3, 4, 5, 6, 7, 8}},
        {"QSL queued",
         [](auto& c) {
             c.cbQSLSent = true;
             c.QSLsent = 2;
         },
         {2}},
        {"QSL wasn't sent",
         [](auto& c) {
             // Selects the stored "F" of key 3 only; contacts with no QSLSentAdv are not included.
             c.cbQSLSent = true;
             c.QSLsent = 3;
         },
         {3}},
        {"sent via bureau",
         [](auto& c) {
             c.cbQSL_SENT_VIA = true;
             c.QSL_SENT_VIA = 0;
         },
         {1, 7}},
        {"sent via blank: empty, blank or missing",
         [](auto& c) {
             c.cbQSL_SENT_VIA = true;
             c.QSL_SENT_VIA = 5;
         },
         {3, 4, 5, 6}},
        {"sent via blank and a call",
         [](auto& c) {
             // Blank covers several stored forms, and these must hold together as one term when
             // joined with the call by AND. Otherwise keys 3, 5 or 6 could slip in beside key 4.
             c.cbQSL_SENT_VIA = true;
             c.QSL_SENT_VIA = 5;
             c.CallMask = true;
             c.eCall = "DL%";
         },
         {4}},
        {"territory set by hand",
         [](auto& c) {
             c.cbNoCalcDXCC = true;
             c.NoCalcDXCC = 0;
         },
         {5}},
        {"no list item chosen",
         [](auto& c) {
             // -1 means that no item is chosen, so the ticked box adds no condition.
             c.cbNoCalcDXCC = true;
             c.NoCalcDXCC = -1;
         },
         {1, 2, 3, 4, 5, 6, 7, 8}},
        {"uploaded to LoTW",
         [](auto& c) {
             c.cbQSLsenttoLotW = true;
             c.QSLsenttoLotW = 0;
         },
         {1}},
        {"card received",
         [](auto& c) {
             c.cbQSLRcvd = true;
             c.QSLrec = 0;
         },
         {1}},
        {"card not received",
         [](auto& c) {
             // Contacts with no QSLRec value count as not received, so everything but key 1 is
             // selected.
             c.cbQSLRcvd = true;
             c.QSLrec = 1;
         },
         {2, 3, 4, 5, 6, 7, 8}},
        {"dates, the last day in full",
         [](auto& c) {
             // Key 3 is stored as "2024-01-31T23:00:00", which sorts after the plain text
             // "2024-01-31". A simple comparison with the end date would lose it.
             c.FromDate = true;
             c.deFrom = QDate(2024, 1, 11);
             c.ToDate = true;
             c.deTo = QDate(2024, 1, 31);
         },
         {2, 3}},
        {"date box on but no date", [](auto& c) { c.ToDate = true; }, {1, 2, 3, 4, 5, 6, 7, 8}},
        {"two modes and two bands, AND",
         [](auto& c) {
             // Values within one list are alternatives, and the two lists are then joined by AND.
             // Key 4 fails on mode, and keys 5 and 6 fail on band.
             c.Modes = true;
             c.CheckedModes = {"CW", "SSB", ""};
             c.Bands = true;
             c.CheckedBands = {"14", "7"};
         },
         {1, 2, 3, 7, 8}},
        {"a mode or a band, OR",
         [](auto& c) {
             // CW gives keys 1, 3, 5, 7 and 8, and band 7 adds 2 and 4. Only key 6, SSB on 21,
             // meets neither.
             c.Operation = false;
             c.Modes = true;
             c.CheckedModes = {"CW"};
             c.Bands = true;
             c.CheckedBands = {"7"};
         },
         {1, 2, 3, 4, 5, 7, 8}},
        {"fractional band",
         [](auto& c) {
             c.Bands = true;
             c.CheckedBands = {"3.5"};
         },
         {5}},
        {"modes box on, none checked", [](auto& c) { c.Modes = true; }, {1, 2, 3, 4, 5, 6, 7, 8}},
        {"continents",
         [](auto& c) {
             c.cbContinent = true;
             c.Continents = {"AS", "NA"};
         },
         {5, 6, 7}},
        {"ITU zone 8 as 08 and 29",
         [](auto& c) {
             // Zone 8 must find the stored "08" of key 5.
             c.cbITUZones = true;
             c.ITUZones = {8, 29};
         },
         {1, 2, 3, 5}},
        {"CQ zone 5 as 05",
         [](auto& c) {
             // "05" matches, but "25" of key 6 must not, so a comparison of the last digit would
             // be wrong.
             c.cbCQZones = true;
             c.CQZones = {5};
         },
         {5}},
        {"unknown territory: missing or blank prefix",
         [](auto& c) { c.cbUnknownterritories = true; },
         {5, 6}},
        {"unknown territory ignores a call mask",
         [](auto& c) {
             // The call mask alone would give keys 1, 2, 3 and 7; the result is the same as
             // without it.
             c.cbUnknownterritories = true;
             c.CallMask = true;
             c.eCall = "UA%";
         },
         {5, 6}},
        {"call and Cyrillic name, AND",
         [](auto& c) {
             // The mask gives 1, 2, 3 and 7, and the name gives 1, 2 and 5; AND keeps the keys in
             // both.
             c.CallMask = true;
             c.eCall = "UA%";
             c.NameMask = true;
             c.eName = "иван";
         },
         {1, 2}},
        {"call or Cyrillic name, OR",
         [](auto& c) {
             c.Operation = false;
             c.CallMask = true;
             c.eCall = "UA%";
             c.NameMask = true;
             c.eName = "иван";
         },
         {1, 2, 3, 5, 7}},
        {"worked three times",
         [](auto& c) {
             c.CheckBox1 = true;
             c.RxSpinEdit1 = 3;
         },
         {1, 2, 3}},
        {"worked twice",
         [](auto& c) {
             // The count must be equal, not at least: UA1ABC with three contacts is not selected.
             c.CheckBox1 = true;
             c.RxSpinEdit1 = 2;
         },
         {4, 8}},
        {"worked twice in CW",
         [](auto& c) {
             // Contacts are counted after the mode condition. UA1ABC has three contacts but two in
             // CW, so keys 1 and 3 match, while DL1XYZ has only one in CW.
             c.CheckBox1 = true;
             c.RxSpinEdit1 = 2;
             c.Modes = true;
             c.CheckedModes = {"CW"};
         },
         {1, 3}},
    };
    for (const FilterCase& c : cases) {
        // Fresh criteria for each case, so no setting leaks into the next one.
        LogFilterCriteria criteria;
        c.choose(criteria);
        const LogCondition condition = LogFilterBuilder::Build(criteria, log.Table());
        // The generated SQL is printed with the case name when the keys differ.
        EXPECT_EQ(Keys(condition), c.keys) << c.name << ": " << condition.Sql.toStdString();
    }
}

// Typed text must reach the database only as bound values, whatever quotes or SQL words it
// contains.
TEST_F(LogFilterBuilderTest, ValuesNeverBecomeSqlText) {
    LogFilterCriteria criteria;
    criteria.CallMask = true;
    criteria.eCall = "X') OR 1=1 --";
    criteria.NameMask = true;
    criteria.eName = "O'Brien";
    criteria.cbCountry = true;
    criteria.eCountry = "\"DL\"";
    const LogCondition condition = LogFilterBuilder::Build(criteria, log.Table());
    EXPECT_FALSE(condition.Sql.contains("1=1"));
    EXPECT_FALSE(condition.Sql.contains("Brien"));
    EXPECT_FALSE(condition.Sql.contains("DL"));
    // One value for each placeholder; a mismatch would shift the binding or leave a parameter
    // unset.
    EXPECT_EQ(condition.Sql.count('?'), condition.Values.size());
    // Had "OR 1=1" taken effect as SQL, contacts would come back; as plain call text it matches
    // none.
    EXPECT_TRUE(Keys(condition).isEmpty());
}

TEST(QslCardCounter, RoundsHalvesToEvenWithAtLeastOneCard) {
    struct Case {
        qint64 contacts;
        int perCard;
        qint64 cards;
    };
    // 3/2 = 1.5 and 5/2 = 2.5 both give 2, while 7/2 = 3.5 gives 4. 1/2 = 0.5 would round to 0 and
    // is raised to 1.
    const Case cases[] = {{1, 1, 1}, {3, 1, 3}, {1, 2, 1}, {3, 2, 2},  {5, 2, 2},
                          {7, 2, 4}, {2, 4, 1}, {6, 4, 2}, {10, 4, 2}, {1, 20, 1}};
    for (const Case& c : cases)
        EXPECT_EQ(QslCardCounter::CardsForCall(c.contacts, c.perCard), c.cards)
            << c.contacts << " contacts, " << c.perCard << " per card";
}

TEST_F(LogFilterBuilderTest, CountsCardsPerCallOfTheFilteredContacts) {
    // UA1ABC 3 contacts, DL1XYZ 2, K1ABC, JA1AA and ua9xx one each.
    EXPECT_EQ(QslCardCounter::Count(log.Logs(), log.Table(), {}, 1), 8);
    // Rounding is done per call, not on the total: 3/2 gives 2 for UA1ABC and the other four calls
    // need one each. Eight contacts divided by two would give only 4.
    EXPECT_EQ(QslCardCounter::Count(log.Logs(), log.Table(), {}, 2), 2 + 1 + 1 + 1 + 1);
    // 3/4 rounds to 1, and the smaller shares are raised to 1, so each of the five calls needs one
    // card.
    EXPECT_EQ(QslCardCounter::Count(log.Logs(), log.Table(), {}, 4), 5);
    LogFilterCriteria cw;
    cw.Modes = true;
    // The mode test ignores case, so the "cw" contact of ua9xx is counted as well.
    cw.CheckedModes = {"CW"};
    // CW: UA1ABC twice (one card for two), K1ABC, ua9xx, DL1XYZ once each.
    EXPECT_EQ(QslCardCounter::Count(log.Logs(), log.Table(), LogFilterBuilder::Build(cw, log.Table()), 2), 4);
}

} // namespace
