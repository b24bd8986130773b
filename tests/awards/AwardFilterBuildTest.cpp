#include "ReferenceListsLoaded.h"
#include "TestEnvironment.h"
#include "awards/AwardFilterBuild.h"
#include "reference/ReferenceLists.h"
#include "reference/TerritoryFinder.h"

#include <gtest/gtest.h>

TEST(AwardFilterBuild, ItemsGiveTheirCountriesAndUnknownItemsAreListed) {
    static TestEnvironment env;
    LoadShippedTablesOnce();
    const TerritoryFinder finder(CountryPrefixes(), ProvincePrefixes(), UniqueCallList(), {});
    const AwardFilterBuild build(finder);

    EXPECT_TRUE(AwardFilterBuild::Applies("CallSign", "OTHER"));
    EXPECT_TRUE(AwardFilterBuild::Applies("DXCCPrefix", "OTHER"));
    EXPECT_FALSE(AwardFilterBuild::Applies("DXCCPrefix", "DXCC"));
    EXPECT_FALSE(AwardFilterBuild::Applies("State", "OTHER"));

    const AwardFilterBuild::Result result =
        build.Build("CallSign",
                    {{"DL/UA3AAA", QString(), "Worked from Germany"},
                     {"UA3BBB", QString(), "Home"},
                     {"DL1ABC", QString(), "Again Germany"},
                     {"Q", QString(), QStringLiteral("Нет такого")}},
                    QDate(2024, 1, 1));
    // A call worked from another country counts for both countries, each once.
    EXPECT_EQ(result.Prefixes, (QStringList{"DL", "UA"}));
    EXPECT_EQ(result.Errors, QStringList{QStringLiteral("Q Нет такого")});
    EXPECT_EQ(AwardFilterBuild::ErrorFileText(result.Errors),
              QStringLiteral("VORNIK_log\r\nTerritory is not certain:\r\nQ Нет такого\r\n"));
    EXPECT_EQ(AwardFilterBuild::ErrorFileName(QDate(2024, 3, 5)), "IERROR_05_03_2024.txt");

    // A stop leaves what was found so far.
    const AwardFilterBuild::Result stopped = build.Build(
        "CallSign", {{"UA3BBB", QString(), "Home"}, {"DL1ABC", QString(), "Germany"}}, QDate(2024, 1, 1),
        [](int done, int) { return done == 1; });
    EXPECT_TRUE(stopped.Stopped);
    EXPECT_EQ(stopped.Prefixes, QStringList{"UA"});
}
