#pragma once

#include "station/keyer/KeyerClock.h"
#include "station/keyer/KeyerTiming.h"
#include "station/keyer/VoiceAnnouncer.h"

#include <QObject>
#include <QString>

#include <atomic>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>

// The program's Morse keyer. Text is sent character by character on one
// keying thread that lives as long as the keyer, at the highest priority the
// system allows it; every element ends at an absolute deadline of the
// keyer's clock, so timing errors do not add up. The buffers are shared with
// the caller's thread under one lock, which the keying thread never holds
// while it waits for an edge: a caller's thread that the machine's load holds
// up while it holds the lock cannot make an element late.
class TCWtype : public QObject {
    Q_OBJECT
public:
    explicit TCWtype(std::shared_ptr<KeyerClock> clock = KeyerClock::Steady(), QObject* parent = nullptr);
    ~TCWtype() override;

    // --- Plugged in before the first text; called on the keying thread -----------------
    // The transmitter's key line: down (true) or up.
    std::function<void(bool)> KeyLine;
    // The sidetone of one key-down, in ms; must not wait for the tone.
    std::function<void(int)> Tone;

    // Ignored while a Morse announcement runs; otherwise appends the text and sends.
    void SendText(const QString& text);
    void StartSending();
    // Stops keying at once and empties the send buffer.
    void StopSending();
    bool IsSending() const;
    bool IsAnnouncing() const;
    // The keying thread is working through a text (it may still be releasing
    // the key after a stop).
    bool IsKeying() const;
    // The characters sent since the last stop, after a leading blank; each
    // counts from the start of its letter space.
    QString GetSentText() const;
    // The characters still to send.
    QString BufferedText() const;
    int GetSpeed() const;
    // Taken only for 51 to 249 characters a minute.
    void SetSpeed(int value);
    // The stored letter space: 3 gives the standard gap of 3 units after a character.
    void SetLetterSpace(int value);
    void SetDashLength(double units);
    void SetSound(bool on);
    // A Morse announcement, sounded and never keyed; dropped while a text is sent.
    void AnnounceMorse(const QString& text);
    // A spot alert: as Morse, or spoken from the .wav files of programFolder/sounds.
    void Announce(bool asMorse, int alertKind, const QString& programFolder, const QString& text);

signals:
    // True before sending starts, false when it is stopped.
    void OnTX(bool on);
    // Key down (true) and up of each element; not for announcements.
    void OnKey(bool down);
    // After each sent character, with false.
    void OnSentChar(bool value);
    // A spot alert was handed to the Morse or the voice side.
    void AlertAnnounced(bool asMorse, int alertKind, const QString& text);

private:
    void Run();
    // Sends the front character; false when stopped during it.
    bool SendFront(std::unique_lock<std::mutex>& lock, KeyerClock::TimePoint& deadline, bool keyed, quint64 run);
    bool Stopped(bool keyed, quint64 run) const;
    // Waits without the buffers' lock until the deadline or a stop; true at the deadline.
    bool WaitUntil(KeyerClock::TimePoint deadline, bool keyed, quint64 run);
    // Wakes the keying thread from either of its waits.
    void Wake();

    std::shared_ptr<KeyerClock> clock_;
    mutable std::mutex mutex_;
    std::condition_variable wake_; // with mutex_: text to send
    // The waits between edges; taken by others only for a moment, to wake them.
    std::mutex edgeMutex_;
    std::condition_variable edge_;
    KeyerTiming timing_;
    QString buffer_;
    QString sent_ = QStringLiteral(" ");
    // Written under mutex_; read without it by the waits between edges.
    std::atomic<bool> sending_ = false;
    std::atomic<bool> announcing_ = false;
    std::atomic<bool> quit_ = false;
    std::atomic<quint64> generation_ = 0; // counts the stops
    bool sound_ = true;
    bool keying_ = false;
    bool txKeyed_ = false; // the transmitter is on since the last stop
    std::thread thread_;
    VoiceAnnouncer voice_;
};
