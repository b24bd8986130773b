/*
 * Keeps one single-shot timer per channel, and the running timer is itself the mark. Mark starts
 * it, its timeout or ClearAll ends it, and MarkChanged reports both.
 */
#include "digimode/recognition/CqMarkTimers.h"

CqMarkTimers::CqMarkTimers(int intervalMs, QObject* parent) : QObject(parent) {
    for (int channel = 0; channel < kChannels; ++channel) {
        QTimer& timer = timers_[channel];
        timer.setSingleShot(true);
        timer.setInterval(intervalMs);
        connect(&timer, &QTimer::timeout, this, [this, channel] { emit MarkChanged(channel, false); });
    }
}

bool CqMarkTimers::Mark(int channel) {
    if (channel < 0 || channel >= kChannels || timers_[channel].isActive())
        return false;
    timers_[channel].start();
    emit MarkChanged(channel, true);
    return true;
}

bool CqMarkTimers::IsMarked(int channel) const {
    return channel >= 0 && channel < kChannels && timers_[channel].isActive();
}

void CqMarkTimers::ClearAll() {
    for (int channel = 0; channel < kChannels; ++channel) {
        // Stopping a timer fires no timeout, so the signal is sent by hand, also for channels that
        // had no mark.
        timers_[channel].stop();
        emit MarkChanged(channel, false);
    }
}
