#pragma once

#include <QString>
#include <QThread>

class QObject;

// Speaks voice alerts from .wav files on a thread of its own, one file after
// another (see VoiceQueue). Announce may be called from any thread.
class VoiceAnnouncer {
public:
    VoiceAnnouncer();
    ~VoiceAnnouncer();
    VoiceAnnouncer(const VoiceAnnouncer&) = delete;
    VoiceAnnouncer& operator=(const VoiceAnnouncer&) = delete;

    void Announce(int alertKind, const QString& programFolder, const QString& text);

private:
    QThread thread_;
    QObject* player_; // lives on thread_, deleted when it ends
};
