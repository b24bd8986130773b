#pragma once

#include <QString>

// Where received text lands: the receive windows on the tabs (channels 0..8)
// and the rows of the twelve-channel window (channels 1..12).
class RxTextTarget {
public:
    enum class Pane { Tabs, MultiMode };

    virtual ~RxTextTarget() = default;
    // text holds "\n" for a line break; echo is transmitted text, drawn in the
    // transmit colour.
    virtual void InsertRxText(Pane pane, int channel, const QString& text, bool echo) = 0;
    // Removes the last character (a line break counts as one); nothing on an
    // empty window.
    virtual void RemoveLastRxChar(Pane pane, int channel) = 0;
    // The window's last line holds text.
    virtual bool LineOpen(Pane pane, int channel) const = 0;
};
