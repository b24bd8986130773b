#include "station/keyer/VoiceAnnouncer.h"

#include "platform/ThreadEnd.h"
#include "station/keyer/VoiceQueue.h"

#include <QSoundEffect>
#include <QTimer>
#include <QUrl>

namespace {

class VoicePlayer : public QObject {
public:
    VoicePlayer() : pause_(this) {
        pause_.setSingleShot(true);
        pause_.setInterval(VoiceQueue::PauseMs);
        connect(&pause_, &QTimer::timeout, this, &VoicePlayer::PlayNext);
    }

    void Add(int kind, const QString& folder, const QString& text) {
        const bool idle = !queue_.IsBusy();
        queue_.Add(kind, folder, text);
        if (idle)
            PlayNext();
    }

private:
    void PlayNext() {
        const std::optional<VoiceQueue::Step> step = queue_.Next();
        if (!step)
            return;
        if (step->IsPause()) {
            pause_.start();
            return;
        }
        sound_ = std::make_unique<QSoundEffect>();
        connect(sound_.get(), &QSoundEffect::playingChanged, this, [this] {
            if (!sound_->isPlaying())
                QMetaObject::invokeMethod(this, &VoicePlayer::PlayNext, Qt::QueuedConnection);
        });
        connect(sound_.get(), &QSoundEffect::statusChanged, this, [this] {
            if (sound_->status() == QSoundEffect::Error)
                QMetaObject::invokeMethod(this, &VoicePlayer::PlayNext, Qt::QueuedConnection);
        });
        sound_->setSource(QUrl::fromLocalFile(step->File));
        sound_->play();
    }

    VoiceQueue queue_;
    QTimer pause_;
    std::unique_ptr<QSoundEffect> sound_;
};

} // namespace

VoiceAnnouncer::VoiceAnnouncer() : player_(new VoicePlayer) {
    player_->moveToThread(&thread_);
    DeleteWhenThreadEnds(thread_, player_);
    thread_.setObjectName(QStringLiteral("voice alerts"));
    thread_.start();
}

VoiceAnnouncer::~VoiceAnnouncer() {
    thread_.quit();
    thread_.wait();
}

void VoiceAnnouncer::Announce(int alertKind, const QString& programFolder, const QString& text) {
    auto* player = static_cast<VoicePlayer*>(player_);
    QMetaObject::invokeMethod(
        player_, [player, alertKind, programFolder, text] { player->Add(alertKind, programFolder, text); },
        Qt::QueuedConnection);
}
