/*
 * Builds small country and unique call tables in memory, loads them into TPrefixList and
 * TUniqueCallList and looks calls up by date. Countries are found either by masks that match the
 * beginning of a call or by an exact prefix, and a unique call borrows part of its answer from the
 * country list passed to the look-up. The last tests cover tables and files that cannot be loaded,
 * and the text conversions.
 */
#include "TestEnvironment.h"
#include "core/ProgressSink.h"
#include "reference/ReferenceFields.h"
#include "reference/ReferenceSchemas.h"
#include "reference/TPrefixList.h"
#include "reference/TUniqueCallList.h"

#include <gtest/gtest.h>

namespace {

// One row of the test table. A date left out is invalid, which leaves that end of the validity
// open.
struct CountryRow {
    const char* Arrl;
    int Dxcc;
    const char* Country;
    const char* Masks;
    QDate Start = {};
    QDate End = {};
};

// A small country table in file order.
AdoXmlTable CountryTable(std::initializer_list<CountryRow> rows) {
    AdoXmlTable t(ReferenceSchemas::CountryColumns());
    for (const CountryRow& r : rows) {
        const int row = t.AppendRow();
        t.SetValue(row, t.ColumnIndex("ARRLPrefix"), r.Arrl);
        t.SetValue(row, t.ColumnIndex("DXCC"), r.Dxcc);
        t.SetValue(row, t.ColumnIndex("Country"), r.Country);
        t.SetValue(row, t.ColumnIndex("CQZone"), "5");
        t.SetValue(row, t.ColumnIndex("ITUZone"), "8");
        // Coordinates are text with a compass letter and zones have one digit, so the look-ups
        // have to convert both.
        t.SetValue(row, t.ColumnIndex("Latitude"), "40.5N");
        t.SetValue(row, t.ColumnIndex("Longitude"), "74.25W");
        t.SetValue(row, t.ColumnIndex("Status"), "Active");
        t.SetValue(row, t.ColumnIndex("TimeDiff"), -5);
        t.SetValue(row, t.ColumnIndex("PrefixList"), r.Masks);
        // An invalid date is not written, so the cell stays unset.
        if (r.Start.isValid())
            t.SetValue(row, t.ColumnIndex("StartDate"), r.Start);
        if (r.End.isValid())
            t.SetValue(row, t.ColumnIndex("EndDate"), r.End);
    }
    return t;
}

TPrefixList Load(AdoXmlTable table) {
    TPrefixList list;
    NullProgress silent;
    EXPECT_TRUE(list.LoadFromTable(std::move(table), silent));
    return list;
}

QString CountryOf(const TPrefixList& list, const QString& call, QDate date = QDate(2020, 1, 1)) {
    TFindTerritory t;
    // The dash stands for no match, so a table of expected countries can also list calls that must
    // not be found.
    return list.FindCountryByCleanedCall(call, date, t) ? t.Country : QStringLiteral("-");
}

} // namespace

TEST(PrefixTables, MasksBeginningWithClassesGroupsAndSetsAreFound) {
    const TPrefixList list = Load(CountryTable({
        {"K", 291, "Digit class", "K\\d"},
        {"DL", 230, "Group", "(DL|DA)"},
        {"AX", 1, "Set", "[A-C]X"},
        {"KH", 2, "Engine only", "KH\\d+Q"},
        {"V", 3, "One letter", "V"},
        {"Z", 4, "Optional", "ZS?8"},
    }));
    // KA1ABC fails because K\d needs a digit right after the K. For KH12QAB, \d+ takes 12 and the
    // Q follows, while KH1A has no Q. ZS?8 accepts both ZS8A and Z8A, as the S may be missing.
    const struct {
        const char* Call;
        const char* Country;
    } cases[] = {
        {"K1ABC", "Digit class"}, {"KA1ABC", "-"},         {"DL1ABC", "Group"},        {"DA0XX", "Group"},
        {"BX1A", "Set"},          {"DX1A", "-"},           {"KH12QAB", "Engine only"}, {"KH1A", "-"},
        {"V5", "One letter"},     {"VZ9ZZ", "One letter"}, {"ZS8A", "Optional"},       {"Z8A", "Optional"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(CountryOf(list, c.Call).toStdString(), c.Country) << c.Call;
    EXPECT_TRUE(list.LoadWarnings().isEmpty());
}

TEST(PrefixTables, BadMaskIsReportedOnceAndSkipped) {
    const TPrefixList list = Load(CountryTable({
        {"X", 1, "Broken", "[Z-A]|XX("},
        {"Y", 2, "Fine", "XY"},
    }));
    // The alternatives of a mask are checked one by one, so a single row can give two warnings. A
    // bad one must not stop the load or hide the row after it.
    ASSERT_EQ(list.LoadWarnings().size(), 2); // "[Z-A]" and "XX("
    EXPECT_EQ(CountryOf(list, "XY1A"), "Fine");
    EXPECT_EQ(CountryOf(list, "XX1A"), "-");
    EXPECT_EQ(list.LoadWarnings().size(), 2); // look-ups add nothing
}

TEST(PrefixTables, FirstValidRowInFileOrderWins) {
    const QDate change(1990, 10, 3);
    // Y2 stands in two rows whose dates meet without a gap: the first ends on 2 October 1990 and
    // the second starts on 3 October. DL stands in two rows as well, the later one without dates.
    const TPrefixList list = Load(CountryTable({
        {"Y2", 229, "Old", "Y2", {}, change.addDays(-1)},
        {"DL", 230, "New", "Y2|DL", change, {}},
        {"DL", 231, "Later row", "DL"},
    }));
    EXPECT_EQ(CountryOf(list, "Y21A", QDate(1985, 1, 1)), "Old");
    EXPECT_EQ(CountryOf(list, "Y21A", change.addDays(-1)), "Old"); // end date valid all day
    EXPECT_EQ(CountryOf(list, "Y21A", change), "New");
    // In 1985 row 230 has not begun, so the search goes on to row 231. File order decides only
    // among rows valid on the date.
    EXPECT_EQ(CountryOf(list, "DL1A", QDate(1985, 1, 1)), "Later row");
}

TEST(PrefixTables, ExactPrefixSearchSortsItsKeysAndFallsBackToExpiredRows) {
    // Rows deliberately out of prefix order.
    const TPrefixList list = Load(CountryTable({
        {"W", 291, "United States", "W"},
        {"KH8[S]", 515, "Swains", "KH8S"},
        {"DL", 81, "Germany 1", "DL", {}, QDate(1973, 9, 16)},
        {"DL", 230, "Germany 2", "DL", QDate(1973, 9, 17), {}},
        {"OK", 218, "Czechoslovakia", "OK", {}, QDate(1992, 12, 31)},
        {"4X", 336, "Israel", "4X"},
    }));
    TFindTerritory t;
    // Two rows share the key DL, and the date chooses between them: 2000 gives 230 and 1970 gives
    // 81.
    ASSERT_TRUE(list.FindCountryByPrefix("DL", QDate(2000, 1, 1), t));
    EXPECT_EQ(t.DXCC, 230);
    EXPECT_EQ(t.Callsign, "DL");
    ASSERT_TRUE(list.FindCountryByPrefix("DL", QDate(1970, 1, 1), t));
    EXPECT_EQ(t.DXCC, 81);
    ASSERT_TRUE(list.FindCountryByPrefix("OK", QDate(2020, 1, 1), t)); // all expired: the first
    EXPECT_EQ(t.DXCC, 218);
    ASSERT_TRUE(list.FindCountryByPrefix("KH8/S", QDate(2020, 1, 1), t)); // brackets cleaned
    EXPECT_EQ(t.DXCC, 515);
    for (const char* p : {"4X", "W"})
        EXPECT_TRUE(list.FindCountryByPrefix(p, QDate(2020, 1, 1), t)) << p;
    // DL begins with D, but this search wants the whole prefix, unlike the search by masks.
    EXPECT_FALSE(list.FindCountryByPrefix("D", QDate(2020, 1, 1), t));
    // Filled fields: padded zones, signed coordinates, id is the row in file order.
    ASSERT_TRUE(list.FindCountryByPrefix("W", QDate(2020, 1, 1), t));
    EXPECT_EQ(t.CQZone, "05");
    EXPECT_EQ(t.ITUZone, "08");
    EXPECT_DOUBLE_EQ(t.Latitude, 40.5);
    // West becomes negative, so 74.25W is read as -74.25.
    EXPECT_DOUBLE_EQ(t.Longitude, -74.25);
    EXPECT_EQ(t.Id, 0);
}

TEST(PrefixTables, UniqueCallTakesOffsetStatusAndDxccFromTheCountryRow) {
    const TPrefixList countries = Load(CountryTable({{"OE", 206, "Austria", "OE"}}));
    // Status and TimeDiff are not filled in the unique call rows, so the values expected below
    // have to come from the country row with the same DXCC number.
    AdoXmlTable t(ReferenceSchemas::UniqueCallsColumns());
    auto add = [&](const char* call, int dxcc, QDate end) {
        const int row = t.AppendRow();
        t.SetValue(row, t.ColumnIndex("Callsign"), call);
        t.SetValue(row, t.ColumnIndex("Country"), "Vienna Intl Ctr");
        t.SetValue(row, t.ColumnIndex("DXCC"), dxcc);
        t.SetValue(row, t.ColumnIndex("CQZone"), "15");
        // Text that does not convert must give 0 and not reject the row.
        t.SetValue(row, t.ColumnIndex("Latitude"), "not a number");
        if (end.isValid())
            t.SetValue(row, t.ColumnIndex("EndDate"), end);
    };
    add("4U1VIC", 206, {});
    add("4U0OLD", 206, QDate(2000, 1, 1));
    add("4U9XX", 999, {});
    TUniqueCallList list;
    NullProgress silent;
    ASSERT_TRUE(list.LoadFromTable(t, silent));
    TFindTerritory r;
    ASSERT_TRUE(list.FindUniqueCall("4U1VIC", QDate(2020, 1, 1), countries, r));
    EXPECT_EQ(r.DXCC, 206);
    EXPECT_EQ(r.Status, "Active");
    // The -5 is the offset that CountryTable writes into the Austria row, found through 206.
    EXPECT_DOUBLE_EQ(r.TimeDiff, -5);
    EXPECT_EQ(r.Latitude, 0.0);
    EXPECT_FALSE(list.FindUniqueCall("4U0OLD", QDate(2020, 1, 1), countries, r)); // expired
    // The end date is tested against the date asked for, not today's, so the same call is still
    // found for 1999.
    EXPECT_TRUE(list.FindUniqueCall("4U0OLD", QDate(1999, 1, 1), countries, r));
    ASSERT_TRUE(list.FindUniqueCall("4U9XX", QDate(2020, 1, 1), countries, r));
    // The call is found all the same; the unknown 999 is replaced by 0.
    EXPECT_EQ(r.DXCC, 0); // no country row of that number
    // Three calls begin with 4, but a unique call has to match in full.
    EXPECT_FALSE(list.FindUniqueCall("4", QDate(2020, 1, 1), countries, r));
}

TEST(PrefixTables, MissingColumnStopsTheLoad) {
    // The table has two columns, so several needed ones are absent; the message names DXCC.
    AdoXmlTable t({{"id", AdoType::Int, 0, false}, {"ARRLPrefix", AdoType::String, 255, false}});
    TPrefixList list;
    NullProgress silent;
    QString error;
    EXPECT_FALSE(list.LoadFromTable(t, silent, &error));
    EXPECT_EQ(error, "Field 'DXCC' not found");
}

TEST(PrefixTables, MissingFileLoadsNothingWithoutError) {
    TestEnvironment env;
    TPrefixList list;
    NullProgress silent;
    // A missing file counts as success, so the return value does not tell whether there is data;
    // Count does.
    EXPECT_TRUE(list.Load(env.Home() + "db/CountryDataEx.xml", silent));
    EXPECT_EQ(list.Count(), 0);
    EXPECT_EQ(CountryOf(list, "DL1ABC"), "-");
}

TEST(ReferenceFields, TextForms) {
    // The ^ goes before each alternative because it binds to one alone: ^DL|DA would find DA
    // anywhere in a call.
    EXPECT_EQ(ReferenceFields::PrefixListToRegex("DL|DA"), "^DL|^DA");
    EXPECT_EQ(ReferenceFields::CleanArrlPrefix("KH8[S]"), "KH8/S");
    EXPECT_EQ(ReferenceFields::PadZone("3"), "03");
    // Padding fills up to two characters and never shortens a longer text.
    EXPECT_EQ(ReferenceFields::PadZone("123"), "123");
}
