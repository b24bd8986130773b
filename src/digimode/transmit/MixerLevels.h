#pragma once

#include <QStringList>

#include <functional>

class FormStorage;
class LevelMixer;

// The sound-card levels of digital work: the levels found on the card are
// saved when the digital window opens, the stored digital levels applied (0:
// not yet known, the card's level is taken and stored), and the saved levels
// put back when it closes. Only levels this opening saved are put back, so a
// card is never set to levels it did not have. Errors of the mixer are ignored.
class MixerLevels {
public:
    // rx serves the recording side, tx the playback side.
    MixerLevels(FormStorage& storage, LevelMixer& rx, LevelMixer& tx);
    // Puts the saved levels back when the window ends without closing.
    ~MixerLevels();
    MixerLevels(const MixerLevels&) = delete;
    MixerLevels& operator=(const MixerLevels&) = delete;

    // The names of the sound devices the stored "SoundDriver" numbers count.
    std::function<QStringList()> RecordingDevices;
    std::function<QStringList()> PlaybackDevices;

    bool AutoSetVolumeControl() const;
    // The stored recording line (1-based); below 0 there is none.
    int InputLine() const;

    void ApplyMixerLevels(bool saveOld);
    void RestoreMixerLevels();
    // The window's sliders: the recording level, and the playback wave and master levels.
    void InputValueChange(int position);
    void OutputValueChange(int position);

private:
    int Read(const char* name, int defaultValue) const;
    void Save(const char* name, int value);
    void SelectDevices();
    void ApplyOrLearn(const char* stored, LevelMixer& mixer, int destination, int line, int current);

    FormStorage& storage_;
    LevelMixer& rx_;
    LevelMixer& tx_;
    bool saved_ = false;
};

// The playback level that goes with an Icom RF power position (0..255) on the
// calibration of the sound settings. Without a calibration (both levels the
// same) or with no span of powers the level is not derived: current stays.
int OutputValueForRfPower(int position, int powerMin, int powerMax, int valueMin, int valueMax, int current);
