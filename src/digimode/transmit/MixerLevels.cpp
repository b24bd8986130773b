#include "digimode/transmit/MixerLevels.h"
#include "digimode/transmit/TransmitStores.h"

#include "digimode/SoundSettings.h"
#include "digimode/transmit/LevelMixer.h"
#include "widgets/FormStorage.h"

namespace {

constexpr int kPlayback = 0;
constexpr int kRecording = 1;
constexpr int kMaster = -1;

QString At(const QStringList& names, int index) {
    return index >= 0 && index < names.size() ? names.at(index) : QString();
}

} // namespace

MixerLevels::MixerLevels(FormStorage& storage, LevelMixer& rx, LevelMixer& tx)
    : storage_(storage), rx_(rx), tx_(tx) {}

MixerLevels::~MixerLevels() {
    RestoreMixerLevels();
}

int MixerLevels::Read(const char* name, int defaultValue) const {
    return storage_.ReadValue(TransmitStores::Main, QString::fromLatin1(name), defaultValue).toInt();
}

void MixerLevels::Save(const char* name, int value) {
    storage_.SaveValue(TransmitStores::Main, QString::fromLatin1(name), value);
}

bool MixerLevels::AutoSetVolumeControl() const {
    return storage_.ReadValue(TransmitStores::Main, QStringLiteral("AutoSetVolumeControl"), true).toBool();
}

int MixerLevels::InputLine() const {
    return Read("VolumeControlInputChanel", 7);
}

void MixerLevels::SelectDevices() {
    const SoundSettings::DeviceChoice choice = SoundSettings::LoadSoundDriver(
        storage_.ReadValue(TransmitStores::Main, QStringLiteral("SoundDriver"), QStringLiteral("-1")).toString());
    rx_.Select(At(RecordingDevices ? RecordingDevices() : QStringList(), choice.recording));
    tx_.Select(At(PlaybackDevices ? PlaybackDevices() : QStringList(), choice.playback));
}

void MixerLevels::ApplyMixerLevels(bool saveOld) {
    if (!AutoSetVolumeControl())
        return;
    SelectDevices();
    if (Read("VolumeControlOutputChanel", 1) < 0)
        Save("VolumeControlOutputChanel", 0);
    // Every level is read before any is set: the wave line may be the master itself.
    const int inputLine = InputLine();
    const int recording = inputLine - 1;
    const int outputLine = Read("VolumeControlOutputChanel", 1);
    const int wave = outputLine - 1;
    if (inputLine >= 0)
        rx_.SetLineOn(kRecording, recording, true);
    tx_.SetLineOn(kPlayback, wave, true);
    tx_.SetLineOn(kPlayback, kMaster, true);
    const int input = rx_.Volume(kRecording, recording).value_or(LevelMixer::Level{}).Left;
    const LevelMixer::Level waveLevel = tx_.Volume(kPlayback, wave).value_or(LevelMixer::Level{});
    const LevelMixer::Level master = tx_.Volume(kPlayback, kMaster).value_or(LevelMixer::Level{});
    if (saveOld) {
        // Also without a recording line, so closing never restores an earlier one.
        Save("oldVolumeControlInputChanel", inputLine);
        Save("oldInputValue", input);
        Save("oldVolumeControlOutputChanel", outputLine);
        Save("oldOutputWaveValueL", waveLevel.Left);
        Save("oldOutputWaveValueR", waveLevel.Right);
        Save("oldOutputMasterValueR", master.Right);
        Save("oldOutputMasterValueL", master.Left);
    }
    if (inputLine >= 0)
        ApplyOrLearn("InputValue", rx_, kRecording, recording, input);
    ApplyOrLearn("OutputWaveValue", tx_, kPlayback, wave, waveLevel.Left);
    ApplyOrLearn("OutputMasterValue", tx_, kPlayback, kMaster, master.Left);
    saved_ = saved_ || saveOld;
}

void MixerLevels::ApplyOrLearn(const char* stored, LevelMixer& mixer, int destination, int line, int current) {
    // 0: the digital level is not known yet; the card's level becomes it.
    if (const int level = Read(stored, 0); level != 0)
        mixer.SetVolume(destination, line, level, -1);
    else
        Save(stored, current);
}

void MixerLevels::RestoreMixerLevels() {
    if (!saved_ || !AutoSetVolumeControl())
        return;
    saved_ = false;
    if (const int inputLine = Read("oldVolumeControlInputChanel", 7); inputLine >= 0)
        rx_.SetVolume(kRecording, inputLine - 1, Read("oldInputValue", 0), -1);
    tx_.SetVolume(kPlayback, Read("oldVolumeControlOutputChanel", 1) - 1, Read("oldOutputWaveValueL", 0),
                  Read("oldOutputWaveValueR", 0));
    tx_.SetVolume(kPlayback, kMaster, Read("oldOutputMasterValueL", 0), Read("oldOutputMasterValueR", 0));
}

void MixerLevels::InputValueChange(int position) {
    const int inputLine = InputLine();
    if (!AutoSetVolumeControl() || inputLine < 0)
        return;
    rx_.SetVolume(kRecording, inputLine - 1, position, -1);
    Save("InputValue", position);
}

void MixerLevels::OutputValueChange(int position) {
    if (!AutoSetVolumeControl())
        return;
    Save("OutputWaveValue", position);
    Save("OutputMasterValue", position);
    tx_.SetVolume(kPlayback, Read("VolumeControlOutputChanel", 1) - 1, position, -1);
    tx_.SetVolume(kPlayback, kMaster, position, position);
}

int OutputValueForRfPower(int position, int powerMin, int powerMax, int valueMin, int valueMax, int current) {
    if (valueMax == valueMin || powerMax == powerMin)
        return current;
    return int(valueMax - double(valueMax - valueMin) / (powerMax - powerMin) * (255 - position));
}
