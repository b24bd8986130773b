#include "PulseAudioServer.h"

#include "digimode/sound/MasterVolume.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// ALSA's configuration for one test: "default" is the sound server, as
// Debian's own configuration makes it while a server runs, whatever this
// computer's cards and settings. ALSA reads it anew when the path changes.
class AlsaDefaultIsPulse {
public:
    AlsaDefaultIsPulse()
        : previous_(qgetenv("ALSA_CONFIG_PATH")),
          hadPrevious_(qEnvironmentVariableIsSet("ALSA_CONFIG_PATH")) {
        const QString path = dir_.filePath(QStringLiteral("asound.conf"));
        QFile file(path);
        if (file.open(QIODevice::WriteOnly))
            file.write("pcm.!default { type pulse }\nctl.!default { type pulse }\n");
        qputenv("ALSA_CONFIG_PATH", path.toLocal8Bit());
    }
    ~AlsaDefaultIsPulse() {
        if (hadPrevious_)
            qputenv("ALSA_CONFIG_PATH", previous_);
        else
            qunsetenv("ALSA_CONFIG_PATH");
    }

private:
    QTemporaryDir dir_;
    QByteArray previous_;
    bool hadPrevious_;
};

int Stored(const std::optional<double>& scalar) {
    return scalar ? qRound(*scalar * 65535) : -1;
}

// The default sink's volume as the digital-mode window stores it, read where
// pactl set it; the server's amplification beyond 100 % ends at the top.
// Without the server there is no master volume, taken earlier or now.
TEST(PulseAudioMasterVolume, IsTheDefaultSinksVolumeAndNoneWithoutTheServer) {
    if (!PulseAudioServer::Available())
        GTEST_SKIP() << "pulseaudio is not installed";
    AlsaDefaultIsPulse config;
    PulseAudioServer server;
    ASSERT_TRUE(server.Start());
    const std::unique_ptr<MasterVolume> endpoint = MasterVolume::OfDefaultPlayback();
    ASSERT_TRUE(endpoint);

    struct Case {
        QStringList volumes;
        int stored;
    };
    const Case cases[] = {
        {{"40%"}, 26214},  {{"100%"}, 65535},       {{"0%"}, 0},
        {{"150%"}, 65535}, {{"20%", "40%"}, 26214}, // the louder side
    };
    for (const Case& c : cases) {
        ASSERT_TRUE(server.Pactl(QStringList{"set-sink-volume", "vornik_test"} + c.volumes));
        EXPECT_EQ(Stored(endpoint->Scalar()), c.stored) << c.volumes.join(' ').toStdString();
    }

    server.Kill();
    EXPECT_EQ(Stored(endpoint->Scalar()), -1);
    EXPECT_FALSE(MasterVolume::OfDefaultPlayback());
}

} // namespace
