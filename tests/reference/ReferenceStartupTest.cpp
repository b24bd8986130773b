/*
 * Runs the start-up loading of reference tables, band table and mode lists against a seeded home
 * folder, and checks what the look-ups answer afterwards. Each test builds a SeededStartup, may
 * change files in its home folder, and then creates a ReferenceStartup on that fixture's TAdm and
 * calls a load method. Problems met while loading stay in the ReferenceStartup until
 * TakeLoadProblems fetches them. Answers are read partly through TAdm and partly through free
 * functions such as ProgramBandTable(), whose state belongs to the whole program and so outlives a
 * single test.
 */
#include "reference/ReferenceStartup.h"
#include "FileBytes.h"
#include "TestEnvironment.h"
#include "core/BandTableFile.h"
#include "core/CallsignRules.h"
#include "core/FrequencyConversion.h"
#include "data/BandPlan.h"
#include "data/ModeNameList.h"
#include "data/ModeTable.h"
#include "data/TAdm.h"
#include "platform/DataFolder.h"
#include "reference/AdoXmlTable.h"
#include "reference/BandTableStore.h"
#include "reference/CtyResolver.h"
#include "reference/ReferenceLists.h"
#include "reference/TPrefixList.h"
#include "reference/TProvinceList.h"
#include "reference/TUniqueCallList.h"

#include <QFile>
#include <QRandomGenerator>
#include <gtest/gtest.h>

namespace {

// Members are initialised in the order they are declared: the environment must stand before
// EnsureSeeded runs, and TAdm comes last. On destruction the order is reversed, so TAdm is gone
// before the environment is.
struct SeededStartup {
    TestEnvironment Env;
    // ASSERT macros cannot be used in a member initialiser, so the result is kept here and each
    // test asserts it first.
    bool Seeded = DataFolder::EnsureSeeded();
    TAdm Adm{QStringList{QStringLiteral("vornik")}};
};

} // namespace

TEST(ReferenceStartup, TAdmFindsTerritoriesOnTheGivenDateOnceTheTablesAreLoaded) {
    SeededStartup s;
    ASSERT_TRUE(s.Seeded);
    TFindTerritory none;
    EXPECT_FALSE(s.Adm.FindTerritory("DL1ABC", QDate(2023, 6, 1), none)); // nothing installed yet

    {
        // The inner block ends this object's life before the last checks, which look at what
        // remains once it is destroyed.
        ReferenceStartup references(s.Adm);
        references.LoadAll();
        const LoadProblems problems = references.TakeLoadProblems();
        EXPECT_TRUE(problems.IsEmpty()) << problems.Summary().toStdString();
        EXPECT_EQ(s.Adm.NoDstPrefixes.size(), 12);
        EXPECT_TRUE(QFile::exists(s.Env.Home() + "DayLightList.dat"));
        EXPECT_TRUE(QFile::exists(s.Env.Home() + "BandsMapN.dat"));
        // No table is passed in, so the right band name shows that LoadAll filled the table this
        // function reads.
        EXPECT_EQ(FrequencyToBandName("14.025"), "20M");

        // The Y21ABC and OK1ABC pairs change nothing but the date, so a look-up that ignored the
        // date would fail one row of each pair. The last two rows put the foreign prefix after and
        // before the home call and expect the same entity.
        const struct {
            const char* Call;
            QDate Date;
            int Dxcc;
        } cases[] = {
            {"Y21ABC", QDate(1985, 1, 1), 229},   // German Democratic Republic, while it existed
            {"Y21ABC", QDate(2000, 1, 1), 230},   // then the Federal Republic
            {"OK1ABC", QDate(1992, 12, 31), 218}, // Czechoslovakia on its last day
            {"OK1ABC", QDate(1993, 1, 1), 503},   // Czech Republic the day after
            {"W1AW/KH6", QDate(2023, 6, 1), 110}, {"KH6/W1AW", QDate(2023, 6, 1), 110},
        };
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(c.Call) + " on " + c.Date.toString(Qt::ISODate).toStdString());
            TFindTerritory t;
            ASSERT_TRUE(s.Adm.FindTerritory(c.Call, c.Date, t));
            EXPECT_EQ(t.DXCC, c.Dxcc);
        }
        // DL1ABC alone is found on this same date further down, so it is the /MM ending that makes
        // the look-up fail.
        TFindTerritory maritime;
        EXPECT_FALSE(s.Adm.FindTerritory("DL1ABC/MM", QDate(2023, 6, 1), maritime));

        // The call-sign rules ask the installed country table about portable
        // parts, as on the date of the last look-up.
        QString call = QStringLiteral("DL1ABC/VP2E");
        // The portable part takes the place of the home call: DL1ABC/VP2E becomes VP2E, and its
        // WPX prefix is cut to VP2.
        ASSERT_TRUE(NormalizeCallsignForLookup(call));
        EXPECT_EQ(call, "VP2E");
        EXPECT_EQ(GetWpxPrefix("DL1ABC/VP2E"), "VP2");
        // South Sudan's prefix names a country only from 2011.
        const struct {
            QDate LookedUpOn;
            const char* Normalised;
        } dated[] = {{QDate(2010, 1, 1), "DL1ABC"}, {QDate(2023, 6, 1), "Z8"}};
        for (const auto& d : dated) {
            TFindTerritory t;
            // This look-up is made for its date, which the call-sign rules then use. After 2010
            // the part Z8 names no country and the home call DL1ABC is kept; after 2023 the same
            // text becomes Z8.
            ASSERT_TRUE(s.Adm.FindTerritory("DL1ABC", d.LookedUpOn, t));
            call = QStringLiteral("DL1ABC/Z8");
            NormalizeCallsignForLookup(call);
            EXPECT_EQ(call, d.Normalised) << d.LookedUpOn.year();
        }
    }
    // Gone with the start-up object: nothing answers, nothing dangles.
    TFindTerritory after;
    EXPECT_FALSE(s.Adm.FindTerritory("DL1ABC", QDate(2023, 6, 1), after));
    EXPECT_EQ(InstalledCountryCallsignFinder(), nullptr);
}

// Measures the hours of a German and a Japanese call under the loaded list, swaps the list for one
// that also names DL, and measures again. JA serves as the control that must not move.
TEST(ReferenceStartup, TheDataModulesNoDaylightListDecidesTheExtraHour) {
    SeededStartup s;
    ASSERT_TRUE(s.Seeded);
    ReferenceStartup references(s.Adm);
    references.LoadAll();
    const QDate date(2023, 6, 1);

    TFindTerritory german, japanese;
    ASSERT_TRUE(s.Adm.FindTerritory("DL1ABC", date, german));
    ASSERT_TRUE(s.Adm.FindTerritory("JA1ABC", date, japanese));
    const double germanHours = german.TimeDiff;
    const double japaneseHours = japanese.TimeDiff;

    // A list edited while running is taken at the next look-up.
    s.Adm.NoDstPrefixes = QStringList{"DL", "JA"};
    TFindTerritory germanAgain, japaneseAgain;
    ASSERT_TRUE(s.Adm.FindTerritory("DL1ABC", date, germanAgain));
    ASSERT_TRUE(s.Adm.FindTerritory("JA1ABC", date, japaneseAgain));
    EXPECT_EQ(japaneseAgain.TimeDiff, japaneseHours); // JA was in the list before too
    // The extra hour follows the clock and time zone of the machine at the moment of the test, not
    // the look-up date. In summer the German hours must drop by 1.0 once DL is listed; otherwise
    // both readings must be equal.
    const bool summer = QDateTime::currentDateTime().isDaylightTime();
    EXPECT_EQ(germanHours - germanAgain.TimeDiff, summer ? 1.0 : 0.0);
}

TEST(ReferenceStartup, LoadWarningsAreGatheredAndHandedOverOnce) {
    SeededStartup s;
    ASSERT_TRUE(s.Seeded);
    QFile cty(s.Env.Home() + "cty.dat");
    // Truncate drops the seeded contents, so the two entities written below are all the loader
    // sees.
    ASSERT_TRUE(cty.open(QIODevice::WriteOnly | QIODevice::Truncate));
    // A header whose latitude is no number: the entity is skipped and named.
    cty.write("Nowhere:                  14:  28:  EU:   north:   -10.00:    -1.0:  ZZ:\n    ZZ;\n");
    // A good entity after the bad one: exactly one warning is expected, so this one must load
    // without complaint.
    cty.write("Fed. Rep. of Germany:     14:  28:  EU:   51.00:   -10.00:    -1.0:  DL:\n    DA,DL;\n");
    cty.close();

    ReferenceStartup references(s.Adm);
    references.LoadCtyFile();
    const QStringList warnings = references.TakeLoadProblems().Lines();
    ASSERT_EQ(warnings.size(), 1);
    EXPECT_TRUE(warnings.front().startsWith("cty.dat: ")) << warnings.front().toStdString();
    // Taking the problems also empties the store, so a second call has nothing left to hand over.
    EXPECT_TRUE(references.TakeLoadProblems().IsEmpty());
}

namespace {


// Replaces the whole file. ASSERT_TRUE needs a function returning void and leaves only this helper
// when it fails; the calling test goes on with the failure recorded.
void WriteAll(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(bytes);
}

// The fixed seed gives the same bytes on every run, so a failure can be repeated. bounded(256)
// yields 0 to 255, which covers every byte value.
QByteArray RandomBytes(qsizetype size) {
    QRandomGenerator random(9);
    QByteArray bytes(size, '\0');
    for (char& byte : bytes)
        byte = char(random.bounded(256));
    return bytes;
}

} // namespace

// Five files with two kinds of damage make ten rounds. Each round builds its own SeededStartup, so
// that damage done in one does not reach the next.
TEST(ReferenceStartup, ADamagedShippedTableIsNamedAndTheShippedCopyStandsIn) {
    enum class Damage { RandomBytes, CutShort };
    const struct {
        const char* File;
        const char* Name; // as the problems name it
    } files[] = {
        {"db/CountryDataEx.xml", "db/CountryDataEx.xml"},
        {"db/UniqueCalls.xml", "db/UniqueCalls.xml"},
        {"db/Province.xml", "db/Province.xml"},
        {"cty.dat", "cty.dat"},
        {"BandsMapN.dat", "BandsMapN.dat"},
    };
    for (const auto& f : files) {
        for (const Damage damage : {Damage::RandomBytes, Damage::CutShort}) {
            SCOPED_TRACE(std::string(f.File) + (damage == Damage::CutShort ? " cut short" : " random bytes"));
            SeededStartup s;
            ASSERT_TRUE(s.Seeded);
            const QString path = s.Env.Home() + f.File;
            const QByteArray shipped = ReadAll(path);
            ASSERT_FALSE(shipped.isEmpty());
            // A cut file keeps half its bytes plus five, so 1000 bytes become 505, and its
            // beginning still looks right. Random bytes keep the full length but spoil the
            // contents from the start.
            const QByteArray damaged = damage == Damage::CutShort ? shipped.left(shipped.size() / 2 + 5)
                                                                  : RandomBytes(shipped.size());
            WriteAll(path, damaged);
            // The band table belongs to the program and would still hold good rows from an earlier
            // round. Clearing it and marking row 6 makes sure that the "14" found below was loaded
            // in this round.
            ProgramBandTable() = TBandTable();
            ProgramBandTable().Row(6).MhzText = "stale";

            ReferenceStartup references(s.Adm);
            references.LoadAll();
            const LoadProblems problems = references.TakeLoadProblems();
            // The damaged file must be the only one named: the other tables load without a
            // problem.
            ASSERT_EQ(problems.Files(), QStringList{f.Name}) << problems.Summary().toStdString();
            const QStringList named = problems.ProblemsOf(f.Name);
            ASSERT_FALSE(named.isEmpty());
            EXPECT_TRUE(named.last().endsWith("the shipped copy is used instead"))
                << named.last().toStdString();

            // Every look-up answers as with the shipped file, which is left as the user had it.
            TFindTerritory german;
            ASSERT_TRUE(s.Adm.FindTerritory("DL1ABC", QDate(2023, 6, 1), german));
            EXPECT_EQ(german.DXCC, 230);
            TFindTerritory unique;
            ASSERT_TRUE(
                UniqueCallList().FindUniqueCall("4U1UN", QDate(2023, 6, 1), CountryPrefixes(), unique));
            // A high count rules out a table that was only partly read before the damage was met.
            EXPECT_GT(ProvincePrefixes().Count(), 1000);
            TFindTerritory cty;
            EXPECT_TRUE(FindTerritoryInCty("JA1ABC", cty));
            EXPECT_EQ(cty.Prefix, "JA");
            EXPECT_EQ(ProgramBandTable().Row(6).MhzText, "14");
            EXPECT_EQ(ReadAll(path), damaged);
        }
    }
}

TEST(ReferenceStartup, AUsersBandTableGainsTheBandsItLackedAndKeepsItsOwnRows) {
    SeededStartup s;
    ASSERT_TRUE(s.Seeded);
    TBandTable own;
    // Two values set by hand, which mark these rows as the user's own and must survive the load.
    own.Row(11).Statistic = 1;
    own.Row(6).Antenna = 3;
    const QString path = s.Env.Home() + "BandsMapN.dat";
    ASSERT_TRUE(BandTableFile::Write(path, own));

    // The temporary object is destroyed at the end of this statement, yet the loaded band table
    // remains readable through ProgramBandTable().
    ReferenceStartup(s.Adm).LoadBandTable();
    TBandTable read;
    ASSERT_TRUE(BandTableFile::Read(path, read));
    TBandTable expected = own;
    // Rows 18 and 19 are the only ones expected to differ from what the user saved.
    expected.Row(18) = {0.472, 0.479, "0.472", "630M", "472", 0, 1, 0, 0};
    expected.Row(19) = {5.06, 5.45, "5", "60M", "5000", 1, 1, 0, 0};
    // Band rows count from 1 up to and including RowCount. Both the file and the table in memory
    // are compared, since the added bands must reach both.
    for (int row = 1; row <= TBandTable::RowCount; ++row) {
        EXPECT_EQ(read.Row(row), expected.Row(row)) << row;
        EXPECT_EQ(ProgramBandTable().Row(row), expected.Row(row)) << row;
    }
    // 0.4752 lies between the 0.472 and 0.479 of row 18, and 5.357 between the 5.06 and 5.45 of
    // row 19, so both answers depend on the added rows.
    EXPECT_EQ(FrequencyToBandName("0.4752"), "630M");
    EXPECT_EQ(FrequencyToDigiBand("5.357"), "5");
}

// The bands are added once per table: a band the operator empties in the
// band editor stays empty at the next start; a table made anew gains them.
TEST(ReferenceStartup, ABandTheOperatorTookOutStaysOut) {
    SeededStartup s;
    ASSERT_TRUE(s.Seeded);
    const QString path = s.Env.Home() + "BandsMapN.dat";
    ASSERT_TRUE(BandTableFile::Write(path, TBandTable()));
    ReferenceStartup(s.Adm).LoadBandTable();
    // The table was written blank, so a 60M row here shows that the load added it; only then does
    // taking it out mean anything.
    ASSERT_EQ(ProgramBandTable().Row(19).BandName, "60M");

    std::vector<TNoteItem> rows = BandTableStore::LoadBands(ProgramBandTable());
    // The vector counts from 0 and the table from 1, so rows[18] is table row 19, the 60M band.
    rows[18] = TNoteItem{};
    BandTableStore::StoreBands(rows, ProgramBandTable());
    ASSERT_TRUE(BandTableStore::SaveBandTable());
    const QByteArray edited = ReadAll(path);
    // Neither of two starts in a row may rewrite the file or bring 60M back, while 630M in row 18
    // must stay.
    for (int start = 0; start < 2; ++start) {
        ReferenceStartup(s.Adm).LoadBandTable();
        EXPECT_EQ(ReadAll(path), edited);
        EXPECT_TRUE(ProgramBandTable().Row(19).BandName.isEmpty());
        EXPECT_EQ(ProgramBandTable().Row(18).BandName, "630M");
        EXPECT_NE(FrequencyToBandName("5.357"), "60M");
    }

    // With the file gone the next load makes a new table, which counts as one that has not had its
    // bands yet.
    ASSERT_TRUE(QFile::remove(path));
    ReferenceStartup(s.Adm).LoadBandTable();
    TBandTable read;
    ASSERT_TRUE(BandTableFile::Read(path, read));
    EXPECT_EQ(read.Row(19).BandName, "60M");
}

TEST(ReferenceStartup, CoordinatesThatDoNotReadAreNamedForEveryTable) {
    SeededStartup s;
    ASSERT_TRUE(s.Seeded);
    const struct {
        const char* File;
        const char* Column;
        const char* Named;
    } tables[] = {
        {"db/CountryDataEx.xml", "Latitude", "latitude \"north\" is not a number"},
        {"db/UniqueCalls.xml", "Longitude", "longitude \"north\" is not a number"},
        {"db/Province.xml", "Latitude", "latitude \"north\" is not a number"},
    };
    for (const auto& t : tables) {
        // Going through the table reader and writer keeps the XML well formed, so a single cell is
        // bad and not the whole file.
        AdoXmlTable table;
        ASSERT_TRUE(table.Read(s.Env.Home() + t.File));
        table.SetValue(3, table.ColumnIndex(t.Column), QStringLiteral("north"));
        ASSERT_TRUE(table.Write(s.Env.Home() + t.File));
    }
    ReferenceStartup references(s.Adm);
    references.LoadAll();
    const LoadProblems problems = references.TakeLoadProblems();
    for (const auto& t : tables) {
        const QStringList named = problems.ProblemsOf(t.File);
        // One problem, ending with the coordinate text, means the edited file itself was used: a
        // whole-table fallback would end with the note about the shipped copy.
        ASSERT_EQ(named.size(), 1) << t.File << ": " << problems.Summary().toStdString();
        EXPECT_TRUE(named.front().endsWith(t.Named)) << named.front().toStdString();
    }
}

TEST(ReferenceStartup, AnEmptyModeTableAndBandPlanAreFilledFromTheShippedLists) {
    SeededStartup s;
    ASSERT_TRUE(s.Seeded);
    // The mode and band plan calls below work on LogWorkQuery, so the database has to be open
    // first.
    ASSERT_TRUE(s.Adm.OpenDatabases("admin", "")) << s.Adm.LastDatabaseError.toStdString();
    ASSERT_TRUE(ModeTable::IsEmpty(s.Adm.LogWorkQuery()));

    ReferenceStartup references(s.Adm);
    references.SeedModeTables();
    references.SeedModeTables(); // filled once only
    EXPECT_TRUE(references.TakeLoadProblems().IsEmpty());

    const QStringList modes = ModeNameList::Read(s.Adm.LogWorkQuery());
    EXPECT_EQ(modes.first(), "SSB");
    // SeedModeTables ran twice, so a count above one would mean that the second run added the list
    // again.
    EXPECT_EQ(modes.count("SSB"), 1);
    for (const char* mode : {"CW", "FM", "AM", "RTTY", "PSK31", "FT8", "FT4", "SSTV"})
        EXPECT_TRUE(modes.contains(mode)) << mode;
    const QList<ModeTable::Row> visible = ModeTable::VisibleModes(s.Adm.LogWorkQuery());
    ASSERT_EQ(visible.size(), modes.size());
    // Order matters too: SSB comes first, so CW is at index 1.
    EXPECT_EQ(visible.at(1).Mode, "CW");
    EXPECT_EQ(visible.at(1).Report, "599");

    // The band plan answers for the common calling frequencies (kHz).
    const struct {
        int Khz;
        const char* Band;
        const char* Mode;
        const char* Rig;
    } segments[] = {{14074, "14", "FT8", "DIG_U"}, {14025, "14", "CW", "CW_U"},
                    {3700, "3.5", "SSB", "LSB"},   {7074, "7", "FT8", "DIG_U"},
                    {144300, "144", "SSB", "USB"}, {145500, "144", "FM", "FM"}};
    for (const auto& segment : segments) {
        QString band, mode, rig, mmvari;
        int frequency = segment.Khz;
        ASSERT_TRUE(s.Adm.FindBandPlan(band, mode, rig, mmvari, frequency)) << segment.Khz;
        EXPECT_EQ(band, segment.Band) << segment.Khz;
        EXPECT_EQ(mode, segment.Mode) << segment.Khz;
        EXPECT_EQ(rig, segment.Rig) << segment.Khz;
    }
    QString rig;
    s.Adm.GetTransceiverMode("14", "SSB", rig);
    EXPECT_EQ(rig, "USB");
}

TEST(ReferenceStartup, AModeTableOfTheUserIsLeftAlone) {
    SeededStartup s;
    ASSERT_TRUE(s.Seeded);
    ASSERT_TRUE(s.Adm.OpenDatabases("admin", "")) << s.Adm.LastDatabaseError.toStdString();
    ModeTable::Add(s.Adm.LogWorkQuery(), {{"CW", "CW", "599"}});
    // One segment covers 14000 to 14350 kHz. At 14074 the shipped plan would answer FT8, so the CW
    // found below proves that the user's plan was left in place.
    BandPlan(s.Adm.LogWorkQuery()).Add({{"14", "CW", "CW_U", "CW", 14000, 14350, 14025}});

    ReferenceStartup references(s.Adm);
    references.SeedModeTables();
    EXPECT_EQ(ModeNameList::Read(s.Adm.LogWorkQuery()), QStringList{"CW"});
    QString band, mode, rig, mmvari;
    int frequency = 14074;
    ASSERT_TRUE(s.Adm.FindBandPlan(band, mode, rig, mmvari, frequency));
    EXPECT_EQ(mode, "CW");
}
