#pragma once

#include <QString>
#include <QStringList>

#include <deque>
#include <optional>

// What the voice alerts say, in order: .wav files of the folder's sounds/
// (names matched ignoring case, missing files skipped) and one-second pauses.
// An announcement made while another is spoken follows it after a pause.
class VoiceQueue {
public:
    static constexpr int PauseMs = 1000;

    // An empty step is a pause.
    struct Step {
        QString File;
        bool IsPause() const { return File.isEmpty(); }
        bool operator==(const Step&) const = default;
    };

    // kind 0 new country, 2 new band or mode, 3 new mode, 4 new band: its
    // opening file first; any other kind has none.
    void Add(int kind, const QString& programFolder, const QString& text);
    // The next step; nothing once the queue is spoken, which ends the busy state.
    std::optional<Step> Next();
    bool IsBusy() const { return busy_; }

    // The file of name in programFolder/sounds, ignoring case; empty when none.
    static QString FindSound(const QString& programFolder, const QString& name);

private:
    void AddCharacters(const QString& programFolder, const QString& text);

    std::deque<Step> steps_;
    bool busy_ = false;
};
