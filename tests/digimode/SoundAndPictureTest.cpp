/*
 * Checks plain calculations behind the sound settings and the waterfall: the text form of a device
 * pair, the output level for a given RF power, and the colour for a signal level. Each test passes
 * values straight in and compares results, with no dialog or engine involved.
 */
#include "digimode/SoundSettings.h"
#include "digimode/WaterfallPalette.h"

#include <gtest/gtest.h>

namespace {

using SoundSettings::DeviceChoice;

TEST(SoundDriverText, StoresAndRestoresTheDevices)
{
    struct Case {
        DeviceChoice choice;
        const char* text;
    };
    // Two equal numbers are written once, as in "1", and the pair 0 and 0 becomes "-1". Reading
    // must turn both short forms back into a pair.
    const Case cases[] = {{{2, 3}, "2,3"}, {{1, 1}, "1"}, {{0, 0}, "-1"}, {{0, 12}, "0,12"}};
    for (const Case& c : cases) {
        EXPECT_EQ(SoundSettings::StoreSoundDriver(c.choice), c.text);
        const DeviceChoice back = SoundSettings::LoadSoundDriver(c.text);
        EXPECT_EQ(back.recording, c.choice.recording) << c.text;
        // The whole number after the comma is read: device 12, not 1.
        EXPECT_EQ(back.playback, c.choice.playback) << c.text;
    }
    // Text without a comma that is no number gives device 0 for both, while unreadable numbers
    // around a comma give -1.
    const DeviceChoice typed = SoundSettings::LoadSoundDriver(QStringLiteral("WLClient"));
    EXPECT_EQ(typed.recording, 0);
    EXPECT_EQ(typed.playback, 0);
    const DeviceChoice broken = SoundSettings::LoadSoundDriver(QStringLiteral("x,y"));
    EXPECT_EQ(broken.recording, -1);
    EXPECT_EQ(broken.playback, -1);
    EXPECT_EQ(SoundSettings::LoadSoundDriver(QStringLiteral(",4")).recording, 0);
}

TEST(IcomLevel, FollowsTheCalibration)
{
    SoundSettings::IcomCalibration c;
    c.RFPowerMin = 25;
    c.RFPowerMax = 255;
    c.Value_RFPowerMin = 10000;
    c.Value_RFPowerMax = 40000;
    // Power 140 is halfway: (140 - 25) / (255 - 25) = 0.5, so the level is 10000 + 0.5 * 30000 =
    // 25000.
    EXPECT_EQ(SoundSettings::OutputLevelForPower(c, 140, 0), 25000);
    EXPECT_EQ(SoundSettings::OutputLevelForPower(c, 255, 0), 40000);
    // 40000 - 30000/230 * 253 = 6999.99..: rounds to 7000.
    EXPECT_EQ(SoundSettings::OutputLevelForPower(c, 2, 0), 7000);
    // With equal power limits the slope would divide by zero, so the level passed as the last
    // argument comes back unchanged.
    c.RFPowerMin = c.RFPowerMax;
    EXPECT_EQ(SoundSettings::OutputLevelForPower(c, 140, 1234), 1234);
}

TEST(WaterfallPalette, MapsLevelsThroughThresholdsAndColours)
{
    WaterfallPalette p;
    struct Case {
        int level;
        QColor colour;
    };
    // Colours blend between thresholds: 35 is halfway from 10 to 60, so green is 255 * 25 / 50 =
    // 127.5, cut to 127. From 220 upwards the colour stays red.
    const Case cases[] = {
        {0, QColor(0, 0, 0)},         {9, QColor(0, 0, 0)},       {10, QColor(0, 0, 255)},
        {60, QColor(0, 255, 255)},    {134, QColor(255, 255, 0)}, {192, QColor(255, 128, 0)},
        {220, QColor(255, 0, 0)},     {255, QColor(255, 0, 0)},   {35, QColor(0, 127, 255)},
    };
    for (const Case& c : cases)
        EXPECT_EQ(p.ColourOf(c.level).name(), c.colour.name()) << c.level;
    // Red sits in the lowest byte and blue in the third: 16711680 = 255 * 65536.
    EXPECT_EQ(ColorRefToColor(255), QColor(255, 0, 0));
    EXPECT_EQ(ColorRefToColor(16711680), QColor(0, 0, 255));
}

} // namespace
