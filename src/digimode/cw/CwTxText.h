#pragma once

#include <QString>

// The TX window as the CW keying reads it: its text and the marks of what
// was sent.
class CwTxText {
public:
    virtual ~CwTxText() = default;
    virtual QString Text() const = 0;
    // The character at index is sent: it turns red; caret and selection stay.
    virtual void MarkSent(int index) = 0;
    // Emptied, typing again in black.
    virtual void Clear() = 0;
};
