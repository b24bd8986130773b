/*
 * Checks how a frequency or band name typed as text is matched to a row of the band table, and how
 * that table is stored. A text may mean MHz or kHz, so the tests pin down which reading wins when
 * both fall on a band. Four conversions read the same text and must agree on the row; outside the
 * rows they fall back to computed values. The file tests encode the table into fixed-size records
 * and read it back, including short and missing files. Most tests build their own table, because
 * the free conversion functions work on a separate shared one.
 */
#include "core/BandTable.h"
#include "FileBytes.h"
#include "TestEnvironment.h"
#include "core/BandTableFile.h"
#include "core/FrequencyConversion.h"

#include <QFile>
#include <QtEndian>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <vector>

#include <cmath>

#include <bit>
#include <map>

namespace {

// The build must define the macro as a string literal, since it is joined to the file name at
// compile time.
const QString FixturePath = QStringLiteral(VORNIK_TEST_DATA "/BandsMapN.dat");

} // namespace

// One input text and the result expected from each of the four conversions. khzText is the text of
// the band's row, not the typed frequency: "14025" gives "14000", while normalized keeps the exact
// value as "14.025".
struct FrequencyCase {
    const char* text;
    const char* digiBand;
    const char* bandName;
    const char* khzText;
    const char* normalized;
};

TEST(BandTable, FrequencyTextsGiveTheirBand) {
    // Outside the rows the band name is 300 divided by the MHz value, with the fraction cut off:
    // 300/3.4561 is 86.8 and gives "86M", 300/11 is 27.3 and gives "27M". In a text with two
    // points the second is dropped, so "14.122.89" reads as 14.12289.
    const FrequencyCase cases[] = {
        // MHz and kHz readings: the spelling first, then the bands.
        {"14.025", "14", "20M", "14000", "14.025"},
        {"14025", "14", "20M", "14000", "14.025"},
        {"14025.0", "14", "20M", "14000", "14.025"},
        {"14025,5", "14", "20M", "14000", "14.0255"},
        {"14,025", "14", "20M", "14000", "14.025"},
        {"14.025.0", "14", "20M", "14000", "14.025"},
        {"14.122.89", "14", "20M", "14000", "14.12289"},
        {" 14.44 ", "14", "20M", "14000", "14.44"},
        {"3525.55", "3.5", "80M", "3500", "3.52555"},
        {"3.5", "3.5", "80M", "3500", "3.5"},
        {"7", "7", "40M", "7000", "7"},
        {"10100", "10", "30M", "10000", "10.1"},
        {"50.1", "50", "6M", "50000", "50.1"},
        {"144.30", "144", "2M", "144000", "144.3"},
        {"144300", "144", "2M", "144000", "144.3"},
        {"432.1", "432", "70CM", "432000", "432.1"},
        {"1296.2", "1200", "23CM", "1200000", "1296.2"},
        {"1296200", "1200", "23CM", "1200000", "1296.2"},
        {"136", "0.136", "2190M", "136", "0.136"},
        {"1840", "1.8", "160M", "1800", "1.84"},
        {"14.", "14", "20M", "14000", "14"},
        {"14070.150", "14", "20M", "14000", "14.07015"},
        // 9 cm in MHz lies below 80 m in kHz; with no 9 cm row it stays MHz.
        {"3400", "3400", "0M", "0", "3400"},
        {"3456", "3456", "0M", "0", "3456"},
        {"3456.1", "3", "86M", "0", "3.4561"},
        // Three decimals or more write MHz: on a band of ADIF's list that the
        // table lacks, the text is that frequency; without a point it stays kHz.
        {"24048.200", "24048", "0M", "0", "24048.2"},
        {"24048.200.00", "24048", "0M", "0", "24048.2"},
        {"10136.000", "10136", "0M", "0", "10136"},
        {"3500.000", "3500", "0M", "0", "3500"},
        {"3500", "3.5", "80M", "3500", "3.5"},
        {"24048", "24", "12M", "24000", "24.048"},
        // Below 1 MHz on ADIF's bands the table lacks: the band's lower edge.
        {"0.4752", "0.472", "631M", "0", "0.4752"},
        {"0.475.20", "0.472", "631M", "0", "0.4752"},
        {"0.5025", "0.501", "597M", "0", "0.5025"},
        // Band names.
        {"20M", "14", "20M", "14000", "14"},
        {"10m", "28", "10M", "28000", "28"},
        {"2190M", "0.136", "2190M", "136", "0.136"},
        {"14MHZ", "0", "0M", "0", "0"},
        // Outside every band: whole MHz, 300/f metres, no kHz text.
        {"7.5", "7", "40M", "0", "7.5"},
        {"11", "11", "27M", "0", "11"},
        {"0.5", "0", "600M", "0", "0.5"},
        // Zero and nothing.
        {"0", "0", "0M", "0", "0"},
        {"", "0", "0", "0", "0"},
        {"   ", "0", "0", "0", "0"},
    };
    const TBandTable table;
    for (const FrequencyCase& c : cases) {
        SCOPED_TRACE(c.text);
        // Starting from false proves that the call sets the flag itself. Blank text and zero also
        // count as readable, although their result is "0".
        bool ok = false;
        EXPECT_EQ(table.FrequencyToDigiBand(c.text, &ok), c.digiBand);
        EXPECT_TRUE(ok);
        EXPECT_EQ(table.FrequencyToBandName(c.text), c.bandName);
        EXPECT_EQ(table.FrequencyToKhzText(c.text), c.khzText);
        EXPECT_EQ(table.NormalizeFrequencyText(c.text), c.normalized);
    }
}

namespace {

struct Band {
    double low;
    double high;
    const char* name;
};

// Builds a table holding just the given bands. Rows are numbered from 1, hence the increment
// before use. More bands than RowCount would run past the last row.
TBandTable TableOf(std::initializer_list<Band> bands) {
    TBandTable table;
    int number = 0;
    for (const Band& band : bands) {
        // Fifteen digits keep large values free of an exponent: 134000 MHz becomes "134000000" in
        // kHz, where the default six digits would give "1.34e+08".
        const QString mhz = QString::number(band.low, 'g', 15);
        table.Row(++number) = {band.low, band.high, mhz, band.name, QString::number(band.low * 1000, 'g', 15),
                               1,        1,         0};
    }
    // A new table already holds the built-in rows, so the remaining ones are overwritten with zero
    // ranges; otherwise built-in bands would still match.
    while (number < TBandTable::RowCount)
        table.Row(++number) = {0.0, 0.0, "0", "0M", "0", 0, 0, 1};
    return table;
}

// Amateur bands from 136 kHz to 250 GHz in two tables of 21 rows. Bands whose
// kHz and MHz spellings overlap (80 m and 9 cm, 30 m and 3 cm, 12 m and
// 1.25 cm, 2 m and 2 mm) share a table; the second keeps the wide default rows
// of 30 m and 12 m, as most band tables do.
const TBandTable LowTable = TableOf({
    {0.1357, 0.1378, "2190M"}, {0.472, 0.479, "630M"}, {1.8, 2.0, "160M"},    {3.5, 4.0, "80M"},
    {5.06, 5.45, "60M"},       {7.0, 7.3, "40M"},      {10.1, 10.15, "30M"},  {14.0, 14.35, "20M"},
    {18.068, 18.168, "17M"},   {21.0, 21.45, "15M"},   {24.89, 24.99, "12M"}, {28.0, 29.7, "10M"},
    {50.0, 54.0, "6M"},        {70.0, 71.0, "4M"},     {144.0, 148.0, "2M"},  {222.0, 225.0, "1.25M"},
    {420.0, 450.0, "70CM"},    {3300, 3500, "9CM"},    {10000, 10500, "3CM"}, {24000, 24250, "1.25CM"},
    {134000, 149000, "2MM"},
});
// Nineteen bands, so two rows stay zero here, while the lower table fills its 21 completely.
const TBandTable HighTable = TableOf({
    {0.501, 0.504, "560M"},    {3.5, 4.0, "80M"},        {10.0, 10.15, "30M"},    {24.0, 25.0, "12M"},
    {40.0, 45.0, "8M"},        {144.0, 148.0, "2M"},     {420.0, 450.0, "70CM"},  {902, 928, "33CM"},
    {1240, 1300, "23CM"},      {2300, 2450, "13CM"},     {3300, 3500, "9CM"},     {5650, 5925, "6CM"},
    {10000, 10500, "3CM"},     {24000, 24250, "1.25CM"}, {47000, 47200, "6MM"},   {75500, 81000, "4MM"},
    {119980, 120020, "2.5MM"}, {134000, 149000, "2MM"},  {241000, 250000, "1MM"},
});

} // namespace

// Takes both edges of each band, spells them in MHz and in kHz, and expects the band itself back.
// An edge also wins over the inside of another band: "10100" is the lower edge of 30 m in kHz,
// although 10100 MHz lies within 3 cm.
TEST(BandTable, EveryBandEdgeInMhzAndKhz) {
    // A text that is an edge of two bands at once ("3500" kHz and MHz) goes to
    // the narrower band.
    const struct {
        const TBandTable& table;
        // Narrower is meant in proportion to the frequency. For "3500", 9 cm spans 200 MHz at
        // 3300, about 6 percent, and 80 m spans 0.5 MHz at 3.5, about 14 percent, so 9 cm wins
        // although it is wider in MHz.
        std::map<QString, QString> twoEdges;
    } tables[] = {
        {LowTable, {{"3500", "9CM"}}},
        {HighTable, {{"3500", "9CM"}, {"10000", "30M"}, {"24000", "1.25CM"}}},
    };
    int edges = 0;
    for (const auto& [table, twoEdges] : tables) {
        for (const TBandRecord& row : table.Rows()) {
            // Skips the zero rows that pad the table, which have no edges to look up.
            if (row.HighMHz <= 0)
                continue;
            for (const double edge : {row.LowMHz, row.HighMHz}) {
                for (const QString& text :
                     {QString::number(edge, 'g', 15), QString::number(edge * 1000, 'g', 15)}) {
                    SCOPED_TRACE(text.toStdString() + " of " + row.BandName.toStdString());
                    const auto shared = twoEdges.find(text);
                    const QString band = shared != twoEdges.end() ? shared->second : row.BandName;
                    EXPECT_EQ(table.FrequencyToBandName(text), band);
                    // Comparing with the MHz text of the expected band shows that both conversions
                    // settled on the same row.
                    EXPECT_EQ(table.FrequencyToDigiBand(text), table.BandNameToMhzText(band));
                    ++edges;
                }
            }
        }
    }
    // Guards against loops that silently skip bands: 21 and 19 bands, each with two edges in two
    // spellings, make 160 checks.
    EXPECT_EQ(edges, 4 * 40);
}

TEST(BandTable, FrequenciesStayOnTheirBands) {
    // The default rows, and in the free rows the bands whose spellings meet
    // those of 80 m, 30 m, 12 m and 2 m.
    TBandTable table;
    // Adding these rows changes how the same text is read. "3456.1" lies on 9 cm here and stays
    // MHz, whereas the built-in rows alone turn it into 3.4561. Where both readings hit a band,
    // the narrower one in proportion wins: "10136" goes to 30 m and "24048" to 1.25 cm. "10368"
    // lies beyond 10.15 MHz when read as kHz, so only 3 cm is left.
    table.Row(18) = {3300, 3500, "3400", "9CM", "3400000", 0, 0, 1};
    table.Row(19) = {10000, 10500, "10368", "3CM", "10368000", 0, 0, 1};
    table.Row(20) = {24000, 24250, "24048", "1.25CM", "24048000", 0, 0, 1};
    table.Row(21) = {134000, 149000, "134000", "2MM", "134000000", 0, 0, 1};
    const struct {
        const char* text;
        const char* band;
        const char* normalized;
    } cases[] = {
        {"144.30", "2M", "144.3"},     {"144300", "2M", "144.3"},         {"144300.0", "2M", "144.3"},
        {"14025", "20M", "14.025"},    {"14.44", "20M", "14.44"},         {"10136", "30M", "10.136"},
        {"10136.0", "30M", "10.136"},  {"24930", "12M", "24.93"},         {"3400", "9CM", "3400"},
        {"3456", "9CM", "3456"},       {"3456.1", "9CM", "3456.1"},       {"24048", "1.25CM", "24048"},
        {"24192", "1.25CM", "24192"},  {"24048000.0", "1.25CM", "24048"}, {"10368", "3CM", "10368"},
        {"10368.1", "3CM", "10368.1"}, {"10368.100", "3CM", "10368.1"},   {"1296.2", "23CM", "1296.2"},
        {"5760", "6CM", "5760"},       {"136000", "2MM", "136000"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(table.FrequencyToBandName(c.text), c.band);
        EXPECT_EQ(table.NormalizeFrequencyText(c.text), c.normalized);
    }
}

TEST(BandTable, TextThatIsNoNumberIsReportedAsError) {
    const TBandTable table;
    for (const char* text : {"abc", "1.2x", ".", "inf"}) {
        SCOPED_TRACE(text);
        // Set to true before each call, so that a call leaving the flag untouched would fail the
        // check.
        bool ok = true;
        EXPECT_EQ(table.FrequencyToDigiBand(text, &ok), "0");
        EXPECT_FALSE(ok);
        ok = true;
        EXPECT_EQ(table.FrequencyToBandName(text, &ok), "0");
        EXPECT_FALSE(ok);
        EXPECT_EQ(table.FrequencyToKhzText(text), "0");
        EXPECT_EQ(table.NormalizeFrequencyText(text), "0");
    }
}

TEST(BandTable, DecimalTextsReadAsToDoubleReadsThem) {
    // The quick reading of plain digits and the fallback agree with toDouble on every text.
    for (const char* text : {"14",
                             "14.074",
                             "0.136",
                             "3.5",
                             "007",
                             "10368.100",
                             "123456789012345678901234567890",
                             "14.",
                             ".5",
                             "1e3",
                             "+14",
                             "-7.5",
                             " 14",
                             "14 ",
                             "abc",
                             "",
                             ".",
                             "1.2.3",
                             "1,5",
                             "inf",
                             "nan",
                             "0x10",
                             "1.7976931348623157e309"}) {
        const QString value = QString::fromLatin1(text);
        bool expectedOk = false;
        const double expected = value.toDouble(&expectedOk);
        // Starts as the opposite of the expected flag, so a reader that never writes it is caught
        // in both directions.
        bool ok = !expectedOk;
        const double read = DecimalToDouble(value, &ok);
        EXPECT_EQ(ok, expectedOk) << text;
        if (expectedOk && !std::isnan(expected)) {
            EXPECT_EQ(read, expected) << text;
        }
    }
}

TEST(BandTable, BandNameToMhzText) {
    const TBandTable table;
    EXPECT_EQ(table.BandNameToMhzText("20m"), "14");
    EXPECT_EQ(table.BandNameToMhzText(" 2M "), "144");
    EXPECT_EQ(table.BandNameToMhzText("70cm"), "432");
    // Only names present in the table are found. An unknown name gives "0" just as an empty one
    // does, with no wavelength worked out from the name.
    EXPECT_EQ(table.BandNameToMhzText("11M"), "0");
    EXPECT_EQ(table.BandNameToMhzText(""), "0");
}

TEST(BandTable, FindBandRecordNeedsTelnetFlag) {
    const TBandTable table;
    TBandRecord band;
    // Nonzero marks show what a failed search changes: it clears the two flags but leaves the band
    // name as it was. A caller must therefore go by the return value and not by the record.
    band.Statistic = 7;
    band.Telnet = 7;
    band.BandName = "kept";
    EXPECT_FALSE(table.FindBandRecord("2400", band)); // that row has Telnet 0
    EXPECT_EQ(band.Telnet, 0);
    EXPECT_EQ(band.Statistic, 0);
    EXPECT_EQ(band.BandName, "kept");

    EXPECT_TRUE(table.FindBandRecord("14", band));
    EXPECT_EQ(band, table.Row(6));
    // The key is compared as text with the row's MHz text, so "14.0" misses the row that "14"
    // finds.
    EXPECT_FALSE(table.FindBandRecord("14.0", band));
}

TEST(BandTable, EditedRowsChangeTheConversions) {
    TBandTable table;
    table.Row(18) = {5.3515, 5.3665, "5", "60M", "5000", 1, 1, 0, 0};
    // Read as kHz, 5357 is 5.357 MHz and falls between 5.3515 and 5.3665, the range of the new
    // row.
    EXPECT_EQ(table.FrequencyToDigiBand("5357"), "5");
    EXPECT_EQ(table.FrequencyToBandName("5.36"), "60M");
    // The program-wide table is a separate instance at its defaults.
    EXPECT_EQ(FrequencyToDigiBand("5.36"), "5");
    // Without the new row the name is computed: 300/5.36 is 55.97, cut to "55M". The MHz text is
    // "5" either way, so only the name shows which table answered.
    EXPECT_EQ(FrequencyToBandName("5.36"), "55M");
}

TEST(BandTableFile, DefaultsMatchTheByteFixture) {
    const QByteArray fixture = ReadAll(FixturePath);
    // 21 rows of 72 bytes.
    ASSERT_EQ(fixture.size(), 1512);
    EXPECT_EQ(BandTableFile::Encode(TBandTable()), fixture);

    // Spot-check the layout by hand: row 6 (20 m) starts at 5 * 72.
    const char* row6 = fixture.constData() + 5 * 72;
    // Reading the bytes as a little-endian integer and then reinterpreting the bits as a double
    // gives the same result on hosts of either byte order.
    EXPECT_EQ(std::bit_cast<double>(qFromLittleEndian<quint64>(row6)), 14.0);
    EXPECT_EQ(std::bit_cast<double>(qFromLittleEndian<quint64>(row6 + 8)), 14.35);
    // Each text is a length byte followed by room for ten characters, so texts start at 16, 27 and
    // 38. The literal is split because "\x0214" would be read as one long hex escape, taking the
    // digits of the text into it.
    EXPECT_EQ(QByteArray(row6 + 16, 3), QByteArray("\x02"
                                                   "14",
                                                   3));
    EXPECT_EQ(QByteArray(row6 + 27, 4), QByteArray("\x03"
                                                   "20M",
                                                   4));
    EXPECT_EQ(QByteArray(row6 + 38, 6), QByteArray("\x05"
                                                   "14000",
                                                   6));
    // The last text ends at byte 49; the integers begin at 52, the next multiple of four.
    EXPECT_EQ(qFromLittleEndian<qint32>(row6 + 52), 1);
    EXPECT_EQ(qFromLittleEndian<qint32>(row6 + 56), 1);

    // The shipped file is that table with the bands it lacked.
    TBandTable shipped;
    // Any change to the built-in rows or to the added bands must be carried into the shipped file
    // too, or this comparison fails.
    EXPECT_TRUE(shipped.AddLackingBands());
    EXPECT_EQ(ReadAll(QStringLiteral(VORNIK_SHARE_DIR "/BandsMapN.dat")), BandTableFile::Encode(shipped));
}

TEST(BandTable, ATableGains630mAnd60mInUnusedRowsUnlessItHasThem) {
    // Two ways in which a 60 m band can already be present: by its name, or by a range that covers
    // the band under another name. Either must keep a second row from being added.
    const TBandRecord own60m{5.3, 5.4, "5.3", "60M", "5300", 1, 0, 0, 2};
    const TBandRecord other{5.25, 5.45, "5.3", "5MHZ", "5300", 1, 0, 0, 2};
    const struct {
        const char* what;
        std::function<void(TBandTable&)> edit;
        // The first entry is the row expected for 630M, the second that for 60M. With row 18 taken
        // by the user's own band, 630M moves on to row 19.
        std::vector<int> rows630m60m; // 0: not added
    } cases[] = {
        {"the built-in rows", [](TBandTable&) {}, {18, 19}},
        {"a row already named 60M", [&](TBandTable& t) { t.Row(20) = own60m; }, {18, 0}},
        {"a row over the 60 m band", [&](TBandTable& t) { t.Row(18) = other; }, {19, 0}},
        {"no unused row",
         [&](TBandTable& t) {
             // Fills the rows from 18 to the end, so that nothing can be added and the call must
             // return false.
             for (int row = 18; row <= TBandTable::RowCount; ++row)
                 t.Row(row) = {100.0 + row, 101.0 + row, "1", "1M", "1", 0, 0, 0, 0};
         },
         {0, 0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TBandTable table;
        c.edit(table);
        // Copied after the edit, so that the user's own rows are part of what must survive.
        const TBandTable before = table;
        const bool anyAdded = c.rows630m60m != std::vector<int>{0, 0};
        EXPECT_EQ(table.AddLackingBands(), anyAdded);
        // A second call must change nothing, which lets the caller run it on a table that was
        // already completed.
        EXPECT_FALSE(table.AddLackingBands()) << "added once";
        const char* names[] = {"630M", "60M"};
        for (int band = 0; band < 2; ++band) {
            const int row = c.rows630m60m[band];
            if (row > 0) {
                EXPECT_EQ(table.Row(row).BandName, names[band]);
            }
        }
        for (int row = 1; row <= TBandTable::RowCount; ++row) {
            // Rows not named in the case must be untouched. The 0 for "not added" never matches,
            // as rows count from 1.
            if (std::find(c.rows630m60m.begin(), c.rows630m60m.end(), row) == c.rows630m60m.end()) {
                EXPECT_EQ(table.Row(row), before.Row(row)) << row;
            }
        }
    }
    TBandTable table;
    table.AddLackingBands();
    EXPECT_EQ(table.FrequencyToDigiBand("0.4752"), "0.472");
    // The same text gives the computed "631M" while the row is missing.
    EXPECT_EQ(table.FrequencyToBandName("0.4752"), "630M");
    EXPECT_EQ(table.FrequencyToDigiBand("5.357"), "5");
    EXPECT_EQ(table.FrequencyToBandName("5.3515"), "60M");
    EXPECT_EQ(table.BandNameToMhzText("60m"), "5");
}

TEST(BandTableFile, ReadsAndWritesEveryField) {
    TestEnvironment env;
    TBandTable table;
    table.Row(3) = {3.5, 3.8, "3.5", "80M", "3500", 2, 0, 0x00FF8000, 3};
    table.Row(19) = {0.472, 0.479, QString::fromUtf8("0.4я"), QString::fromUtf8("630М"), "0123456789AB", 1, 1,
                     255,   5};
    const QString path = env.Home() + "BandsMapN.dat";
    ASSERT_TRUE(BandTableFile::Write(path, table));

    TBandTable read;
    // A new table starts with the built-in rows, so row 6 would compare equal even if nothing were
    // read. Emptying the rows first makes the file the only source.
    for (int row = 1; row <= TBandTable::RowCount; ++row)
        read.Row(row) = TBandRecord{};
    ASSERT_TRUE(BandTableFile::Read(path, read));
    EXPECT_EQ(read.Row(3), table.Row(3));
    EXPECT_EQ(read.Row(19).BandName, QString::fromUtf8("630М")); // Cyrillic letter through code page 1251
    EXPECT_EQ(read.Row(19).MhzText, QString::fromUtf8("0.4я"));
    EXPECT_EQ(read.Row(19).KhzText, "0123456789"); // cut to ten characters
    EXPECT_EQ(read.Row(19).Antenna, 5);
    EXPECT_EQ(read.Row(6), TBandTable().Row(6));
}

TEST(BandTableFile, ShortFileLeavesLaterRowsAndMissingFileIsCreated) {
    TestEnvironment env;
    TBandTable edited;
    // The colour marks the row it belongs to, so the checks below can tell a loaded row from a
    // built-in one.
    for (int row = 1; row <= TBandTable::RowCount; ++row)
        edited.Row(row).Color = 100 + row;
    const QString path = env.Home() + "BandsMapN.dat";
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // That is 750 bytes: row 10 ends at 720 and is loaded with colour 110, while the 30 bytes
    // begun for row 11 must be ignored and leave it at its default.
    file.write(BandTableFile::Encode(edited).left(10 * 72 + 30)); // ten records and a stray part
    file.close();

    TBandTable table;
    ASSERT_TRUE(BandTableFile::Load(path, table));
    EXPECT_EQ(table.Row(10).Color, 110);
    EXPECT_EQ(table.Row(11), TBandTable().Row(11));

    const QString missing = env.Home() + "BandsMapN2.dat";
    // Load writes a missing file, and the bytes written match the table as it stands after the
    // call.
    ASSERT_TRUE(BandTableFile::Load(missing, table));
    EXPECT_EQ(ReadAll(missing), BandTableFile::Encode(table));

    QString error;
    // Read, unlike Load, treats a missing file as a failure and explains it in the error text.
    EXPECT_FALSE(BandTableFile::Read(env.Home() + "absent.dat", table, &error));
    EXPECT_FALSE(error.isEmpty());
}
