#include "reference/ReferenceStartup.h"
#include "TestEnvironment.h"
#include "core/CallsignRules.h"
#include "core/FrequencyConversion.h"
#include "data/TAdm.h"
#include "platform/DataFolder.h"

#include <QFile>
#include <gtest/gtest.h>

namespace {

struct SeededStartup {
    TestEnvironment Env;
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
        ReferenceStartup references(s.Adm);
        references.LoadAll();
        EXPECT_TRUE(references.TakeLoadWarnings().isEmpty());
        EXPECT_EQ(s.Adm.NoDstPrefixes.size(), 12);
        EXPECT_TRUE(QFile::exists(s.Env.Home() + "DayLightList.dat"));
        EXPECT_TRUE(QFile::exists(s.Env.Home() + "BandsMapN.dat"));
        EXPECT_EQ(FrequencyToBandName("14.025"), "20M");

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
        TFindTerritory maritime;
        EXPECT_FALSE(s.Adm.FindTerritory("DL1ABC/MM", QDate(2023, 6, 1), maritime));

        // The call-sign rules ask the installed country table about portable
        // parts, as on the date of the last look-up.
        QString call = QStringLiteral("DL1ABC/VP2E");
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
    const bool summer = QDateTime::currentDateTime().isDaylightTime();
    EXPECT_EQ(germanHours - germanAgain.TimeDiff, summer ? 1.0 : 0.0);
}

TEST(ReferenceStartup, LoadWarningsAreGatheredAndHandedOverOnce) {
    SeededStartup s;
    ASSERT_TRUE(s.Seeded);
    QFile cty(s.Env.Home() + "cty.dat");
    ASSERT_TRUE(cty.open(QIODevice::WriteOnly | QIODevice::Truncate));
    // A header whose latitude is no number: the entity is skipped and named.
    cty.write("Nowhere:                  14:  28:  EU:   north:   -10.00:    -1.0:  ZZ:\n    ZZ;\n");
    cty.close();

    ReferenceStartup references(s.Adm);
    references.LoadCtyFile();
    const QStringList warnings = references.TakeLoadWarnings();
    ASSERT_EQ(warnings.size(), 1);
    EXPECT_TRUE(warnings.front().startsWith("cty.dat: ")) << warnings.front().toStdString();
    EXPECT_TRUE(references.TakeLoadWarnings().isEmpty());
}
