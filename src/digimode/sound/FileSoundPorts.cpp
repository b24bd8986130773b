/*
 * Reads and writes 16-bit PCM WAV files, plays one back as if it were a recording device, and
 * collects played samples in memory. WavFileInput::Open loads the whole file through
 * WavFile::Read; each later Read turns the time since the previous one into a number of frames and
 * hands out that many from the loaded samples. RecordedOutput appends to a tape that it shares,
 * under the tape's mutex, with whoever reads it.
 */
#include "digimode/sound/FileSoundPorts.h"

#include <QFile>

#include <algorithm>
#include <cstring>

namespace WavFile {

// Writes a mono file with the plain 44-byte header. The RIFF size leaves out its own first 8
// bytes, hence the 36: 100 samples give 236 there, 200 as the data size and a file of 244 bytes.
bool Write(const QString& path, const std::vector<float>& samples, int rate)
{
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly))
        return false;
    QByteArray bytes;
    auto u32 = [&](uint32_t v) { bytes.append(reinterpret_cast<const char*>(&v), 4); };
    auto u16 = [&](uint16_t v) { bytes.append(reinterpret_cast<const char*>(&v), 2); };
    bytes.append("RIFF");
    u32(uint32_t(36 + samples.size() * 2));
    bytes.append("WAVEfmt ");
    u32(16);
    u16(1);
    u16(1);
    u32(uint32_t(rate));
    u32(uint32_t(rate * 2));
    u16(2);
    u16(16);
    bytes.append("data");
    u32(uint32_t(samples.size() * 2));
    for (float s : samples) {
        // Clamping comes before the conversion, because a float too large for the integer has no
        // defined result. 1.0 becomes 32767 and -1.0 becomes -32767.
        const int16_t v = int16_t(std::clamp(s, -1.0f, 1.0f) * 32767);
        bytes.append(reinterpret_cast<const char*>(&v), 2);
    }
    return f.write(bytes) == bytes.size();
}

std::vector<float> Read(const QString& path, int* rate, int* channels)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    const QByteArray bytes = f.readAll();
    if (bytes.size() < 44 || !bytes.startsWith("RIFF") || bytes.mid(8, 4) != "WAVE")
        return {};
    qsizetype at = 12;
    bool pcm16 = false;
    std::vector<float> out;
    // Walks the chunks, each with an 8-byte head of name and size, and skips unknown ones. The
    // data chunk is taken only after a format chunk has announced 16-bit PCM.
    while (at + 8 <= bytes.size()) {
        const QByteArray id = bytes.mid(at, 4);
        uint32_t size = 0;
        std::memcpy(&size, bytes.constData() + at + 4, 4);
        if (id == "fmt " && at + 24 <= bytes.size()) {
            uint16_t format = 0, count = 0, bits = 0;
            uint32_t hz = 0;
            std::memcpy(&format, bytes.constData() + at + 8, 2);
            std::memcpy(&count, bytes.constData() + at + 10, 2);
            std::memcpy(&hz, bytes.constData() + at + 12, 4);
            std::memcpy(&bits, bytes.constData() + at + 22, 2);
            pcm16 = format == 1 && bits == 16 && count > 0;
            if (rate)
                *rate = int(hz);
            if (channels)
                *channels = count;
        }
        if (id == "data" && pcm16) {
            // The stated size is limited to the bytes present, so a file cut short still gives the
            // samples it has; an odd last byte is dropped.
            const qsizetype n = std::min<qsizetype>(size, bytes.size() - at - 8) / 2;
            out.resize(size_t(n));
            for (qsizetype i = 0; i < n; ++i) {
                int16_t v = 0;
                std::memcpy(&v, bytes.constData() + at + 8 + 2 * i, 2);
                out[size_t(i)] = float(v) / 32768.0f;
            }
            return out;
        }
        // Chunks are padded to even length: one of 5 bytes moves the position by 8 + 5 + 1 = 14.
        at += 8 + qsizetype(size) + (size & 1);
    }
    return {};
}

} // namespace WavFile

std::unique_ptr<WavFileInput> WavFileInput::Open(const QString& path, double pace, QString* error)
{
    std::unique_ptr<WavFileInput> input(new WavFileInput);
    int rate = 0;
    int channels = 0;
    input->samples_ = WavFile::Read(path, &rate, &channels);
    if (input->samples_.empty() || rate <= 0 || channels <= 0) {
        if (error)
            *error = QStringLiteral("%1 is not a 16-bit PCM WAV file").arg(path);
        return nullptr;
    }
    input->rate_ = rate;
    input->channels_ = channels;
    input->pace_ = pace > 0 ? pace : 1;
    // Started after loading, so the time spent reading the file is not owed as sound.
    input->clock_.start();
    return input;
}

bool WavFileInput::Read(std::vector<float>& frames, QString*)
{
    const qint64 now = clock_.nsecsElapsed();
    // Owed frames are fractional and the remainder is carried over: at 11025 Hz and pace 1, 10 ms
    // are 110.25 frames, of which 110 go out and 0.25 stays. The cap trims only the debt; at_
    // moves by what was delivered, so no sample is skipped.
    owed_ = std::min(owed_ + double(now - readAt_) * 1e-9 * rate_ * pace_, kMostPerRead * rate_);
    readAt_ = now;
    const auto whole = size_t(owed_);
    if (whole == 0)
        return true;
    owed_ -= double(whole);
    const size_t from = at_;
    const size_t due = from + whole * size_t(channels_);
    // The position runs on beyond the last sample, and from there the loop supplies zeros.
    at_ = due;
    for (size_t i = from; i < due; ++i)
        frames.push_back(i < samples_.size() ? samples_[i] : 0.0f);
    return true;
}

bool RecordedOutput::Write(const std::vector<float>& samples, QString*)
{
    std::lock_guard lock(tape_->mutex);
    tape_->samples.insert(tape_->samples.end(), samples.begin(), samples.end());
    return true;
}
