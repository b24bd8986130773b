#pragma once

#include <QString>
#include <QStringList>

#include <memory>
#include <optional>

// Line levels through ALSA's simple mixer. Destination 0 is playback, 1
// recording; connection -1 is the destination itself (its master control:
// "Master" or "Capture" where the card has them), 0.. the other lines in the
// card's order. Volumes run 0..65535 whatever the card's own range.
class AlsaMixer {
public:
    AlsaMixer();
    ~AlsaMixer();
    AlsaMixer(const AlsaMixer&) = delete;
    AlsaMixer& operator=(const AlsaMixer&) = delete;

    // The control device that serves a sound device of this name: the card
    // whose name the description contains, else "default".
    static QString ControlFor(const QString& deviceDescription);

    // Opens a control device ("default", "hw:0", "pulse"); false when there is none.
    bool Open(const QString& device);
    bool IsOpen() const;
    QString DestinationName(int destination) const;
    QStringList LineNames(int destination) const;
    enum Side { Left, Right };
    // The line's volume on one side; none when it has no volume control.
    std::optional<int> Volume(int destination, int connection, Side side = Left) const;
    // The same as a share of the control's range: 1.0 at its top, above it
    // where the device amplifies beyond its nominal level (a sound server's 150 %).
    std::optional<double> Level(int destination, int connection, Side side = Left) const;
    // right -1 takes left's value for both sides.
    bool SetVolume(int destination, int connection, int left, int right, bool mute);
    // Recording: the line becomes a recording source; playback: the line sounds.
    bool SetLineOn(int destination, int connection, bool on);

private:
    // A volume above the bottom of its control's range, and the range's span (never 0).
    struct Reading {
        long value;
        long span;
    };
    std::optional<Reading> Read(int destination, int connection, Side side) const;

    struct Impl;
    std::unique_ptr<Impl> impl_;
};
