/*
 * Checks how stored sound levels are put on a card and how the card's own levels come back, first
 * against a card held in memory and then through ALSA's pulse control on a test-started PulseAudio
 * server. MixerLevels keeps the levels in a FormStorage and drives two mixers, one for receiving
 * and one for transmitting. The tests change the storage, call ApplyMixerLevels and compare what
 * the mixers recorded. LevelsPanel works on top of the same MixerLevels, so a slider move ends at
 * the fake card too. The RF power calibration is also checked alone, as a plain function.
 */
#include "PulseAudioServer.h"
#include "digimode/transmit/AlsaLevelMixer.h"
#include "digimode/transmit/LevelMixer.h"
#include "digimode/transmit/LevelsPanel.h"
#include "digimode/transmit/MixerLevels.h"
#include "widgets/FormStorage.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <map>

namespace {

// A card in memory: levels by (destination, line); every change recorded.
class FakeMixer : public LevelMixer {
public:
    // A missing key means the card has no such line, and Volume then gives no value.
    std::map<std::pair<int, int>, Level> Levels;
    // Entries read "destination/line=left,right" in call order, so one comparison covers both the
    // values and the order of the writes.
    QStringList Changes;
    QString Device;

    bool Select(const QString& deviceName) override {
        Device = deviceName;
        return true;
    }
    std::optional<Level> Volume(int destination, int line) override {
        const auto found = Levels.find({destination, line});
        if (found == Levels.end())
            return std::nullopt;
        return found->second;
    }
    bool SetVolume(int destination, int line, int left, int right) override {
        // A negative right side means one value for both: SetVolume(0, -1, 25000, -1) stores 25000
        // twice and records "0/-1=25000,25000".
        Levels[{destination, line}] = {left, right < 0 ? left : right};
        Changes << QStringLiteral("%1/%2=%3,%4").arg(destination).arg(line).arg(left).arg(right < 0 ? left : right);
        return true;
    }
    bool SetLineOn(int, int, bool) override { return true; }
};

class MixerLevelsTest : public ::testing::Test {
protected:
    // Fills Levels directly instead of through SetVolume, so Changes starts empty and an entry in
    // it comes from the code under test. The output lines differ left and right to show whether
    // both sides are given back.
    MixerLevelsTest() {
        rx_.Levels[{1, 6}] = {30000, 30000}; // recording line 7
        tx_.Levels[{0, 0}] = {40000, 38000}; // playback line 1
        tx_.Levels[{0, -1}] = {50000, 49000}; // master
    }
    // -99 is outside the levels used here, so a value that was never saved fails the comparison.
    int Stored(const char* name) { return storage_.ReadValue("TfmEditNewQso", name, -99).toInt(); }

    // Declared before storage_, whose path comes from it; members are destroyed in reverse, so the
    // storage closes before the folder is removed.
    QTemporaryDir folder_;
    FormStorage storage_{folder_.filePath("registry.ini")};
    FakeMixer rx_;
    FakeMixer tx_;
};

// The first opening learns the card's levels and changes nothing; later
// openings apply the stored levels; closing gives the card its own back.
TEST_F(MixerLevelsTest, SavesAppliesAndRestores) {
    {
        MixerLevels levels(storage_, rx_, tx_);
        levels.ApplyMixerLevels(true);
        EXPECT_TRUE(rx_.Changes.isEmpty());
        EXPECT_TRUE(tx_.Changes.isEmpty());
        // One number is stored per line, taken from the left side: 40000 for the pair 40000 and
        // 38000.
        EXPECT_EQ(Stored("InputValue"), 30000);
        EXPECT_EQ(Stored("OutputWaveValue"), 40000);
        EXPECT_EQ(Stored("OutputMasterValue"), 50000);
        levels.RestoreMixerLevels();
    }
    storage_.SaveValue("TfmEditNewQso", "InputValue", 10000);
    storage_.SaveValue("TfmEditNewQso", "OutputWaveValue", 20000);
    storage_.SaveValue("TfmEditNewQso", "OutputMasterValue", 25000);
    // Forgets whatever the first closing wrote, so that the lists below hold only the second
    // opening's changes.
    rx_.Changes.clear();
    tx_.Changes.clear();
    {
        MixerLevels levels(storage_, rx_, tx_);
        levels.ApplyMixerLevels(true);
        EXPECT_EQ(rx_.Changes, QStringList{"1/6=10000,10000"});
        // Both sides get the one stored number, and the playback line is set before the master.
        EXPECT_EQ(tx_.Changes, (QStringList{"0/0=20000,20000", "0/-1=25000,25000"}));
        levels.OutputValueChange(12000);
        EXPECT_EQ(Stored("OutputWaveValue"), 12000);
        // The window ends without its close: the card still gets its levels back.
    }
    EXPECT_EQ(rx_.Changes.last(), "1/6=30000,30000");
    // Only the last two entries count, as the slider move may have added its own. The right sides
    // 38000 and 49000 are not in the storage, so they must come from what was read off the card at
    // opening.
    EXPECT_EQ(tx_.Changes.mid(tx_.Changes.size() - 2), (QStringList{"0/0=40000,38000", "0/-1=50000,49000"}));
    EXPECT_EQ(tx_.Levels.at(std::make_pair(0, -1)).Left, 50000);
}

// The setting is off during ApplyMixerLevels and on during RestoreMixerLevels, so restoring has to
// go by what was saved, not by the setting's present value.
TEST_F(MixerLevelsTest, RestoresOnlyWhatThisOpeningSaved) {
    storage_.SaveValue("TfmEditNewQso", "AutoSetVolumeControl", false);
    MixerLevels levels(storage_, rx_, tx_);
    levels.ApplyMixerLevels(true);
    // The sound panel switched on while the window is open: nothing was saved,
    // so closing must not set the card to levels it never had.
    storage_.SaveValue("TfmEditNewQso", "AutoSetVolumeControl", true);
    levels.RestoreMixerLevels();
    EXPECT_TRUE(rx_.Changes.isEmpty());
    EXPECT_TRUE(tx_.Changes.isEmpty());
}

// "2,3" gives the recording device and then the playback device, counted from 0: "in2" and "out3".
// With the input channel at -1, neither the stored 5000 nor the later move to 9000 reaches the
// receiving mixer.
TEST_F(MixerLevelsTest, DevicesAndNoInputLine) {
    storage_.SaveValue("TfmEditNewQso", "SoundDriver", "2,3");
    storage_.SaveValue("TfmEditNewQso", "VolumeControlInputChanel", -1);
    storage_.SaveValue("TfmEditNewQso", "InputValue", 5000);
    MixerLevels levels(storage_, rx_, tx_);
    // Set before ApplyMixerLevels, which selects the devices from these lists.
    levels.RecordingDevices = [] { return QStringList{"in0", "in1", "in2", "in3"}; };
    levels.PlaybackDevices = [] { return QStringList{"out0", "out1", "out2", "out3"}; };
    levels.ApplyMixerLevels(true);
    EXPECT_EQ(rx_.Device, "in2");
    EXPECT_EQ(tx_.Device, "out3");
    EXPECT_TRUE(rx_.Changes.isEmpty()) << "no recording line is touched";
    levels.InputValueChange(9000);
    EXPECT_TRUE(rx_.Changes.isEmpty());
}

TEST(RfPowerLevel, FollowsTheCalibration) {
    struct Case {
        // The level is valueMin plus the position's share of the power span times the span of
        // values: 1000 + 127 * 19000 / 255 gives 10462. Where no such share exists, current comes
        // back; 7 lies outside 1000 to 20000, so it can't pass for a computed level.
        int position, powerMin, powerMax, valueMin, valueMax, current, expected;
    };
    const Case cases[] = {
        {255, 0, 255, 1000, 20000, 7, 20000},
        {0, 0, 255, 1000, 20000, 7, 1000},
        {127, 0, 255, 1000, 20000, 7, 10462}, // 10462.75 truncated, not rounded
        {100, 0, 255, 0, 0, 7, 7},             // no calibration: the level stays
        {100, 50, 50, 1000, 20000, 7, 7},      // no span of powers
    };
    for (const Case& c : cases)
        EXPECT_EQ(OutputValueForRfPower(c.position, c.powerMin, c.powerMax, c.valueMin, c.valueMax, c.current),
                  c.expected)
            << c.position << " " << c.valueMin << ".." << c.valueMax;
}

// The same keeper over ALSA's pulse control of a test-started server.
TEST(MixerLevelsPulse, AppliesAndRestoresThroughThePulseControl) {
    if (!PulseAudioServer::Available())
        GTEST_SKIP() << "pulseaudio is not installed";
    PulseAudioServer server;
    ASSERT_TRUE(server.Start());
    QTemporaryDir folder;
    FormStorage storage(folder.filePath("registry.ini"));
    // Ignores the device name, so both mixers open the same control whatever cards the computer
    // has.
    AlsaLevelMixer::ControlFinder pulse = [](const QString&) { return QStringLiteral("pulse"); };
    AlsaLevelMixer rx(pulse);
    AlsaLevelMixer tx(pulse);
    ASSERT_TRUE(tx.Select({}));
    // 80 % of 65535 is 52428. It is set before MixerLevels applies anything, which makes it the
    // level to be given back.
    ASSERT_TRUE(tx.SetVolume(0, -1, 52428, -1)); // 80 %
    storage.SaveValue("TfmEditNewQso", "VolumeControlInputChanel", 0);
    storage.SaveValue("TfmEditNewQso", "VolumeControlOutputChanel", 0);
    storage.SaveValue("TfmEditNewQso", "OutputMasterValue", 16384);
    // Both output levels are 16384, a quarter of 65535, hence the 25% expected from the sink.
    storage.SaveValue("TfmEditNewQso", "OutputWaveValue", 16384);
    QString volume;
    {
        MixerLevels levels(storage, rx, tx);
        levels.ApplyMixerLevels(true);
        // pactl asks the server itself, so the check doesn't rest on the mixers' own reading.
        ASSERT_TRUE(server.Pactl({"get-sink-volume", "vornik_test"}, &volume));
        EXPECT_TRUE(volume.contains("25%")) << volume.toStdString();
        levels.RestoreMixerLevels();
    }
    // By now the destructor has run after the explicit restore, and the level must hold after
    // both.
    ASSERT_TRUE(server.Pactl({"get-sink-volume", "vornik_test"}, &volume));
    EXPECT_TRUE(volume.contains("80%")) << volume.toStdString();
}

// The level strip over the fake card: the RF power slider moves the transmit
// level along the calibration and goes to the rig; the locks hold.
TEST_F(MixerLevelsTest, LevelStripFollowsTheRfPowerAndLocksAgain) {
    storage_.SaveValue("TfmOmniRig", "ShowICOM", true);
    storage_.SaveValue("TfmMMVariSetup", "RFPowerMin", 0);
    storage_.SaveValue("TfmMMVariSetup", "RFPowerMax", 255);
    storage_.SaveValue("TfmMMVariSetup", "Value_RFPowerMin", 1000);
    storage_.SaveValue("TfmMMVariSetup", "Value_RFPowerMax", 20000);
    MixerLevels levels(storage_, rx_, tx_);
    LevelsPanel panel(storage_, levels);
    QList<int> sent;
    // These stand in for the rig and are set before the first click, so power commands land in the
    // list.
    panel.CatActive = [] { return true; };
    panel.RigModeActive = [] { return false; };
    panel.SetIcomPower = [&](int power) { sent << power; };

    panel.OutputValueCB.click();
    EXPECT_FALSE(panel.OutputValueCB.isChecked()) << "an Icom's TX level follows the RF power";
    panel.RFPowerCB.click();
    ASSERT_TRUE(panel.RFPower.isEnabled());
    // The two positions are the ends of the calibration, 255 for 20000 and 0 for 1000. They
    // differ, so the second move is a change too and sends its own command.
    panel.RFPower.setValue(255);
    EXPECT_EQ(panel.OutputValue.value(), 20000);
    panel.RFPower.setValue(0);
    EXPECT_EQ(panel.OutputValue.value(), 1000);
    EXPECT_EQ(sent, (QList<int>{255, 0}));
    EXPECT_EQ(storage_.ReadValue("MMvari1", "RFPower", -1).toInt(), 0);
    EXPECT_EQ(tx_.Levels.at(std::make_pair(0, -1)).Left, 1000) << "the card follows";
    EXPECT_TRUE(panel.OutputValueTimer1.isActive());
    // Calls the timer's handler directly instead of waiting for it; it locks the slider again.
    panel.OutputValueTimer1Timer();
    EXPECT_FALSE(panel.RFPowerCB.isChecked());
    EXPECT_FALSE(panel.RFPower.isEnabled());

    // The panel already exists, so the setting must be read at the click. The two locks now swap:
    // RF power refuses, and the TX level refused above opens.
    storage_.SaveValue("TfmOmniRig", "ShowICOM", false);
    panel.RFPowerCB.click();
    EXPECT_FALSE(panel.RFPowerCB.isChecked()) << "without an Icom the power cannot be unlocked";
    panel.OutputValueCB.click();
    EXPECT_TRUE(panel.OutputValue.isEnabled());
}

} // namespace
