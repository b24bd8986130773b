#pragma once

#include <QColor>
#include <QString>

class QTextDocument;

// The TX window's text as a queue. Characters before SentPos have gone to the
// transmitter and are coloured; those from SentPos up to the caret wait; text
// right of the caret is not sent until the caret moves past it.
class TxTextQueue {
public:
    // The end-of-transmission sign a macro's "<RX>" leaves in the text.
    static const QString EndSign; // "(RX&C)"

    explicit TxTextQueue(QTextDocument& document) : document_(document) {}

    struct Taken {
        enum Kind { Nothing, Char, End } kind = Nothing;
        QChar ch;
    };
    // The next character to hand on, given the caret: nothing while the caret
    // is not beyond SentPos, End at the end-of-transmission sign (the caller
    // ends the transmission and empties the window). A taken character is
    // coloured sentColour and SentPos moves past it.
    Taken Take(int caret, const QColor& sentColour);

    enum class KeyOutcome { Pass, Discard, Backspace };
    // A key typed at caret while transmitting: sent text cannot change, and a
    // backspace at or before SentPos takes back the last sent character
    // (Backspace: the caller queues "\b"; SentPos has moved back by one).
    KeyOutcome KeyPress(QChar key, int caret);

    int SentPos() const { return sentPos_; }
    void Restart() { sentPos_ = 0; }
    // Empties the window and starts again at its beginning.
    void Clear();

private:
    QTextDocument& document_;
    int sentPos_ = 0;
};
