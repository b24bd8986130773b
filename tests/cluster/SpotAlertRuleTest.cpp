#include "cluster/spots/SpotAlertRule.h"

#include <gtest/gtest.h>

namespace {

struct AlertCase {
    const char* name;
    SpotAlertSwitches switches;
    int status;
    bool listed;
    SpotAlertSounds expected;
};

constexpr SpotAlertSounds kSilent{false, false};
constexpr SpotAlertSounds kVoice{false, true};
constexpr SpotAlertSounds kBoth{true, true};

SpotAlertSwitches Switches(bool voice, bool morse, bool dxcc, bool band, bool file) {
    return {voice, morse, dxcc, band, file};
}

} // namespace

TEST(SpotAlertRuleTest, TheSwitchesChooseWhichStatusSoundsAndHow) {
    const AlertCase cases[] = {
        {"no filter sounds a worked call", Switches(true, false, false, false, false), 5, false, kVoice},
        {"no filter, other status", Switches(true, false, false, false, false), -1, false, kVoice},
        {"voice and Morse both sound", Switches(true, true, false, false, false), 5, false, kBoth},
        {"neither way chosen is silent", Switches(false, false, false, false, false), 0, false, kSilent},
        {"only countries: new country", Switches(true, false, true, false, false), 0, false, kVoice},
        {"only countries: new band is silent", Switches(true, false, true, false, false), 4, false, kSilent},
        {"only bands: new band", Switches(true, false, false, true, false), 4, false, kVoice},
        {"only bands: new band and mode", Switches(true, false, false, true, false), 2, false, kVoice},
        {"only bands: new mode", Switches(true, false, false, true, false), 3, false, kVoice},
        {"only bands: new country is silent", Switches(true, false, false, true, false), 0, false, kSilent},
        {"both: new country", Switches(true, false, true, true, false), 0, false, kVoice},
        {"both: new mode", Switches(true, false, true, true, false), 3, false, kVoice},
        {"both: worked is silent", Switches(true, false, true, true, false), 5, false, kSilent},
        {"both: status 1 is silent", Switches(true, false, true, true, false), 1, false, kSilent},
        {"file alone: listed call sounds", Switches(true, true, false, false, true), 5, true, kBoth},
        {"file alone: other calls are silent", Switches(true, true, false, false, true), 0, false, kSilent},
        {"file and countries: listed worked call", Switches(true, false, true, false, true), 5, true, kVoice},
        {"file and countries: new country", Switches(true, false, true, false, true), 0, false, kVoice},
        {"file and countries: worked call", Switches(true, false, true, false, true), 5, false, kSilent},
        {"file and bands: new band", Switches(true, false, false, true, true), 4, false, kVoice},
        {"listed call without the file switch", Switches(true, false, true, false, false), 5, true, kSilent},
    };
    for (const AlertCase& c : cases)
        EXPECT_EQ(DecideSpotAlert(c.switches, c.status, c.listed), c.expected) << c.name;
}

TEST(SpotAlertRuleTest, TheAlertListHoldsHomeCallsMatchedExactly) {
    const QStringList list{QStringLiteral("DL1ABC"), QStringLiteral("ja1xyz")};
    EXPECT_TRUE(IsAlertListCall(QStringLiteral("DL1ABC"), list));
    EXPECT_TRUE(IsAlertListCall(QStringLiteral("DL1ABC/P"), list));
    EXPECT_TRUE(IsAlertListCall(QStringLiteral("EA8/DL1ABC"), list));
    EXPECT_FALSE(IsAlertListCall(QStringLiteral("DL1AB"), list));
    EXPECT_FALSE(IsAlertListCall(QStringLiteral("JA1XYZ"), list)) << "the list is matched with case";
    EXPECT_FALSE(IsAlertListCall(QStringLiteral("DL1ABC"), {}));
}
