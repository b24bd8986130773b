#include "station/keyer/Sidetone.h"

#include "platform/ThreadEnd.h"
#include "station/keyer/ToneSource.h"

#include <QAudioSink>
#include <QMediaDevices>

#include <memory>

namespace {

class SidetonePlayer : public QObject {
public:
    void Play(int durationMs) {
        if (!sink_) {
            const QAudioDevice device = QMediaDevices::defaultAudioOutput();
            if (device.isNull())
                return;
            sink_ = std::make_unique<QAudioSink>(device, ToneSource::Format(Sidetone::SampleRate));
        }
        sink_->stop();
        tone_ = std::make_unique<ToneSource>(Sidetone::SampleRate, Sidetone::FrequencyHz, durationMs);
        sink_->start(tone_.get());
    }

    ~SidetonePlayer() override {
        if (sink_)
            sink_->stop();
    }

private:
    std::unique_ptr<ToneSource> tone_;
    std::unique_ptr<QAudioSink> sink_;
};

} // namespace

Sidetone::Sidetone() : player_(new SidetonePlayer) {
    player_->moveToThread(&thread_);
    DeleteWhenThreadEnds(thread_, player_);
    thread_.setObjectName(QStringLiteral("sidetone"));
    thread_.start();
}

Sidetone::~Sidetone() {
    thread_.quit();
    thread_.wait();
}

void Sidetone::Play(int durationMs) {
    auto* player = static_cast<SidetonePlayer*>(player_);
    QMetaObject::invokeMethod(player_, [player, durationMs] { player->Play(durationMs); }, Qt::QueuedConnection);
}
