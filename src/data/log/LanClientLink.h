#pragma once

#include <QStringList>

// The multi-user LAN client as the data module needs it: whether the program
// is in multi-user mode with a connected client, and sending one message.
// The LAN client implements it.
class LanClientLink {
public:
    virtual ~LanClientLink() = default;
    virtual bool IsLanConnected() const = 0;
    // Sends the lines as one framed message; a failure throws.
    virtual void SendLines(const QStringList& lines) = 0;
};
