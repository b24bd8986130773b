/*
 * Implements the sound ports on Qt's audio source and sink. Factory picks a device from the stored
 * text, builds the port, which starts its stream in the constructor, and returns it only if Ok
 * finds the stream running; otherwise the caller gets null and the error text. The modem's side is
 * always float: input is converted from the device's sample format and stays interleaved, while
 * output is mono and is copied to every channel.
 */
#include "digimode/sound/QtSoundPorts.h"

#include "digimode/DigimodeLogging.h"
#include "digimode/SoundSettings.h"

#include <QAudioSink>
#include <QAudioSource>
#include <QIODevice>
#include <QMediaDevices>

namespace {

QList<QAudioDevice> Devices(bool recording)
{
    return recording ? QMediaDevices::audioInputs() : QMediaDevices::audioOutputs();
}

// Only the sample format is changed; rate and channel count stay the device's preferred ones,
// which the ports report through Rate and Channels. Int16 is the fallback where Float is not
// supported.
QAudioFormat FormatFor(const QAudioDevice& device)
{
    QAudioFormat format = device.preferredFormat();
    format.setSampleFormat(QAudioFormat::Float);
    if (!device.isFormatSupported(format))
        format.setSampleFormat(QAudioFormat::Int16);
    return format;
}

// Scales one sample to about -1..1, where i counts samples and not bytes or frames. Int16 -32768
// gives -1.0, and the unsigned UInt8 has its silence at 128. Int32 is divided as a double, since a
// float cannot hold all its digits.
float SampleAt(const char* data, QAudioFormat::SampleFormat kind, qsizetype i)
{
    switch (kind) {
    case QAudioFormat::Float:
        return reinterpret_cast<const float*>(data)[i];
    case QAudioFormat::Int16:
        return reinterpret_cast<const qint16*>(data)[i] / 32768.0f;
    case QAudioFormat::Int32:
        return float(reinterpret_cast<const qint32*>(data)[i] / 2147483648.0);
    case QAudioFormat::UInt8:
        return (reinterpret_cast<const quint8*>(data)[i] - 128) / 128.0f;
    default:
        return 0;
    }
}

class QtSoundInput : public SoundInput {
public:
    explicit QtSoundInput(const QAudioDevice& device) : format_(FormatFor(device)), source_(device, format_)
    {
        // Half a second of room: the modem's thread reads every few milliseconds.
        source_.setBufferSize(format_.bytesForDuration(500000));
        io_ = source_.start();
    }

    bool Ok(QString* error) const
    {
        if (io_ && source_.error() == QAudio::NoError)
            return true;
        if (error)
            *error = QStringLiteral("the recording device could not be opened");
        return false;
    }

    double Rate() const override { return format_.sampleRate(); }
    int Channels() const override { return format_.channelCount(); }

    bool Read(std::vector<float>& frames, QString* error) override
    {
        if (!io_ || source_.error() != QAudio::NoError ||
            (source_.state() == QAudio::StoppedState && source_.error() != QAudio::NoError)) {
            if (error)
                *error = QStringLiteral("the recording device stopped");
            return false;
        }
        // Takes whatever has arrived without waiting. No bytes is no failure: the call then
        // returns true with nothing appended.
        const QByteArray bytes = io_->readAll();
        const int bytesPerSample = format_.bytesPerSample();
        if (bytesPerSample <= 0)
            return true;
        const qsizetype n = bytes.size() / bytesPerSample;
        frames.reserve(frames.size() + size_t(n));
        for (qsizetype i = 0; i < n; ++i)
            frames.push_back(SampleAt(bytes.constData(), format_.sampleFormat(), i));
        return true;
    }

private:
    // Must stay declared before source_, because members are initialised in this order and source_
    // is built from the format.
    QAudioFormat format_;
    QAudioSource source_;
    // Belongs to source_ and is never deleted here; null when the stream could not start.
    QIODevice* io_ = nullptr;
};

class QtSoundOutput : public SoundOutput {
public:
    explicit QtSoundOutput(const QAudioDevice& device) : format_(FormatFor(device)), sink_(device, format_)
    {
        // A short buffer keeps the end of a transmission close to the PTT release.
        sink_.setBufferSize(format_.bytesForDuration(200000));
        io_ = sink_.start();
    }

    bool Ok(QString* error) const
    {
        if (io_ && sink_.error() == QAudio::NoError)
            return true;
        if (error)
            *error = QStringLiteral("the playback device could not be opened");
        return false;
    }

    double Rate() const override { return format_.sampleRate(); }
    // The answer is in frames, which equals mono samples because Write makes one frame of each.
    // With 1600 bytes free in stereo Float, at 8 bytes a frame, that is 200.
    size_t Free() const override
    {
        const int frame = format_.bytesPerFrame();
        return frame > 0 ? size_t(sink_.bytesFree() / frame) : 0;
    }

    bool Write(const std::vector<float>& samples, QString* error) override
    {
        // Only a fatal error ends the output. An underrun, which a sink reports when it runs dry
        // between transmissions, must not.
        if (!io_ || sink_.error() == QAudio::FatalError) {
            if (error)
                *error = QStringLiteral("the playback device stopped");
            return false;
        }
        QByteArray bytes;
        const int channels = format_.channelCount();
        bytes.reserve(qsizetype(samples.size()) * format_.bytesPerFrame());
        for (float s : samples) {
            // Each mono sample is repeated for every channel, so a stereo device plays the same
            // sound on both sides.
            for (int c = 0; c < channels; ++c) {
                if (format_.sampleFormat() == QAudioFormat::Float) {
                    bytes.append(reinterpret_cast<const char*>(&s), sizeof s);
                } else {
                    // Clamped first, as a value beyond the integer's range would not convert to
                    // anything defined.
                    const qint16 v = qint16(std::clamp(s, -1.0f, 1.0f) * 32767);
                    bytes.append(reinterpret_cast<const char*>(&v), sizeof v);
                }
            }
        }
        io_->write(bytes);
        return true;
    }

private:
    QAudioFormat format_;
    QAudioSink sink_;
    QIODevice* io_ = nullptr;
};

// Same order as the list PickDevice indexes, so a position here is a valid device number as long
// as no device comes or goes.
QStringList Names(bool recording)
{
    QStringList names;
    for (const QAudioDevice& d : Devices(recording))
        names << d.description();
    return names;
}

} // namespace

namespace QtSoundPorts {

QStringList RecordingDeviceNames() { return Names(true); }
QStringList PlaybackDeviceNames() { return Names(false); }

QAudioDevice PickDevice(const QString& soundId, bool recording)
{
    const QList<QAudioDevice> devices = Devices(recording);
    const QAudioDevice fallback = recording ? QMediaDevices::defaultAudioInput() : QMediaDevices::defaultAudioOutput();
    const QString text = soundId.trimmed();
    bool number = false;
    text.section(QLatin1Char(','), 0, 0).toInt(&number);
    // A leading number or a comma marks the text as device numbers; everything else is looked up
    // as part of a device name.
    if (number || text.contains(QLatin1Char(','))) {
        const SoundSettings::DeviceChoice choice = SoundSettings::LoadSoundDriver(text);
        if (text == QLatin1String("-1"))
            return fallback;
        const int index = recording ? choice.recording : choice.playback;
        // An index outside the current list, for instance after a device was unplugged, falls back
        // to the default device.
        return index >= 0 && index < devices.size() ? devices[index] : fallback;
    }
    // The first device in list order whose name contains the text wins, ignoring case. Empty text
    // is excluded because every name contains it, which would pick the first device and not the
    // default.
    for (const QAudioDevice& d : devices)
        if (!text.isEmpty() && d.description().contains(text, Qt::CaseInsensitive))
            return d;
    return fallback;
}

// The two functions hold no state, so each call looks at the devices present at that moment and
// opens a port of its own.
SoundPortFactory Factory()
{
    SoundPortFactory f;
    f.OpenInput = [](const QString& soundId, QString* error) -> std::unique_ptr<SoundInput> {
        auto input = std::make_unique<QtSoundInput>(PickDevice(soundId, true));
        if (!input->Ok(error))
            return nullptr;
        return input;
    };
    f.OpenOutput = [](const QString& soundId, QString* error) -> std::unique_ptr<SoundOutput> {
        auto output = std::make_unique<QtSoundOutput>(PickDevice(soundId, false));
        if (!output->Ok(error))
            return nullptr;
        return output;
    };
    return f;
}

} // namespace QtSoundPorts
