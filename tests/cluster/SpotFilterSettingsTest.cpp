/*
 * Checks which modes the spot filter lets through and where its settings come from. The mode
 * groups and their name lists are read from the ini file, while the age limit, the duplicate
 * switch and the "only" choice come from the form storage. The second test calls the same Read
 * twice, first with both stores unwritten and then with values in each.
 */
#include "cluster/spots/SpotFilterSettings.h"
#include "cluster/ClusterSettingsKeys.h"
#include "data/settings/TIni.h"
#include "widgets/FormStorage.h"

#include "TestEnvironment.h"

#include <gtest/gtest.h>

namespace {

TEST(SpotFilterSettingsTest, ModeGroupsCompareWholeNamesWithoutCase) {
    SpotFilterSettings settings;
    // A mode is refused when it is found in a group that is switched off. A name in no group
    // passes, so "?" is taken here just as "CW" is, whose group is still on.
    settings.Phone = false;
    EXPECT_FALSE(settings.ModeTaken(QStringLiteral("ssb")));
    EXPECT_TRUE(settings.ModeTaken(QStringLiteral("SS"))); // ":SS:" is in no group
    EXPECT_TRUE(settings.ModeTaken(QStringLiteral("CW")));
    EXPECT_TRUE(settings.ModeTaken(QStringLiteral("?")));
    settings.Other = false;
    EXPECT_FALSE(settings.ModeTaken(QStringLiteral("rtty")));
}

TEST(SpotFilterSettingsTest, ReadFromTheIniFileAndTheSettingsStore) {
    TestEnvironment env;
    FormStorage storage;
    TIni ini;
    // Nothing has been written yet, so these are the values Read falls back on.
    const SpotFilterSettings defaults = SpotFilterSettings::Read(ini, storage);
    EXPECT_TRUE(defaults.ShowTableData);
    EXPECT_TRUE(defaults.HideDuplicates);
    EXPECT_FALSE(defaults.DoNotShowRepeated);
    EXPECT_EQ(defaults.Only, SpotFilterSettings::ShowOnly::None);
    EXPECT_EQ(defaults.DeleteSpotsOlder, 5);
    EXPECT_EQ(defaults.OtherMode, QLatin1String(ClusterSettingsKeys::DefaultOtherMode));

    namespace Keys = ClusterSettingsKeys;
    ini.WriteBool(QString(Keys::SetupTelnet), QString(Keys::WWW_DX_CW), false);
    // CWR stands in this stored list, so switching the CW group off refuses it too.
    ini.WriteString(QString(Keys::SetupTelnet), QString(Keys::CWMode), QStringLiteral(":CW:CWR:"));
    storage.SaveValue(QString(Keys::MainWindow), QString(Keys::DeleteSpotsOlder), 12);
    storage.SaveValue(QString(Keys::MainWindow), QStringLiteral("ShowonlyneededQSL1_Checked"), true);
    storage.SaveValue(QString(Keys::MainWindow), QStringLiteral("Hideduplicatespots_Checked"), false);
    const SpotFilterSettings stored = SpotFilterSettings::Read(ini, storage);
    EXPECT_FALSE(stored.Cw);
    EXPECT_FALSE(stored.ModeTaken(QStringLiteral("CWR")));
    EXPECT_EQ(stored.DeleteSpotsOlder, 12);
    EXPECT_EQ(stored.Only, SpotFilterSettings::ShowOnly::NeededQsl);
    EXPECT_FALSE(stored.HideDuplicates);
}

} // namespace
