// Writes the voice alerts' .wav files into a folder, spoken by espeak-ng.
// A file that is there already, in any case of its name, is left as it is.
#include "VoiceFileList.h"

#include <espeak-ng/speak_lib.h>

#include <QDir>
#include <QFile>
#include <QtEndian>

#include <cstdio>
#include <vector>

namespace {

std::vector<short>* g_samples = nullptr;

int Collect(short* samples, int count, espeak_EVENT*) {
    if (samples && count > 0 && g_samples)
        g_samples->insert(g_samples->end(), samples, samples + count);
    return 0;
}

template <typename Number>
void Append(QByteArray& bytes, Number value) {
    char little[sizeof(Number)];
    qToLittleEndian(value, little);
    bytes.append(little, sizeof(Number));
}

// 16-bit mono PCM.
QByteArray Wave(const std::vector<short>& samples, int rate) {
    const quint32 dataBytes = static_cast<quint32>(samples.size() * sizeof(short));
    QByteArray wave("RIFF");
    Append<quint32>(wave, 36 + dataBytes);
    wave += "WAVEfmt ";
    Append<quint32>(wave, 16);
    Append<quint16>(wave, 1);
    Append<quint16>(wave, 1);
    Append<quint32>(wave, static_cast<quint32>(rate));
    Append<quint32>(wave, static_cast<quint32>(rate) * 2);
    Append<quint16>(wave, 2);
    Append<quint16>(wave, 16);
    wave += "data";
    Append<quint32>(wave, dataBytes);
    for (short sample : samples)
        Append<qint16>(wave, sample);
    return wave;
}

bool Present(const QDir& folder, const QString& name) {
    for (const QString& entry : folder.entryList(QDir::Files))
        if (entry.compare(name, Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: make-voice-files <folder>\n");
        return 2;
    }
    const QDir folder(QString::fromLocal8Bit(argv[1]));
    if (!folder.mkpath(QStringLiteral("."))) {
        std::fprintf(stderr, "cannot create %s\n", argv[1]);
        return 1;
    }
    const int rate = espeak_Initialize(AUDIO_OUTPUT_SYNCHRONOUS, 0, nullptr, espeakINITIALIZE_DONT_EXIT);
    if (rate <= 0) {
        std::fprintf(stderr, "espeak-ng did not start\n");
        return 1;
    }
    espeak_SetSynthCallback(Collect);
    espeak_SetVoiceByName("en");
    for (const VoiceFile& file : VoiceFileList()) {
        if (Present(folder, file.Name))
            continue;
        std::vector<short> samples;
        g_samples = &samples;
        const QByteArray words = file.Words.toUtf8();
        const espeak_ERROR spoken = espeak_Synth(words.constData(), static_cast<size_t>(words.size()) + 1, 0,
                                                 POS_CHARACTER, 0, espeakCHARS_UTF8, nullptr, nullptr);
        espeak_Synchronize();
        g_samples = nullptr;
        QFile out(folder.filePath(file.Name));
        if (spoken != EE_OK || samples.empty() || !out.open(QIODevice::WriteOnly) ||
            out.write(Wave(samples, rate)) < 0) {
            std::fprintf(stderr, "cannot write %s\n", qPrintable(out.fileName()));
            return 1;
        }
    }
    espeak_Terminate();
    return 0;
}
