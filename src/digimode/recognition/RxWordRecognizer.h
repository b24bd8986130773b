#pragma once

#include <QString>

// The word a received non-word character ends, taken from the text already in
// a receive window, and what the word end does: mark a CQ, recognise a call,
// hand it to the entry panel, stop AutoCQ and speak. Pure rules, no widgets.
class RxWordRecognizer {
public:
    struct WordEnd {
        // The last line ends in two non-word characters: nothing happens at all.
        bool Skipped = false;
        QString Word; // upper case, possibly empty
        qsizetype Start = 0; // the word's first character in the text without carriage returns
    };

    // What the window knows when a word ends on a channel.
    struct Situation {
        int Channel = 0;
        QString OwnCall;
        bool AutoCQ = false;
        bool CQCalled = false;
        bool ContestMode = false;
        bool SpeakText = false;     // "Speak received text"
        bool SpeakCallsign = false; // "Speak received callsign"
        bool SpeechReady = false;
        QString LastSpoken;
    };

    struct Actions {
        bool MarkCq = false;
        bool Recognised = false; // bold, tab caption, colour
        bool OwnCall = false;    // coloured as a new country, never checked
        bool Check = false;
        bool StopAutoCq = false;
        bool ClearCQCalled = false;
        bool HandOver = false; // into the main window's call field
        QString Speak;         // empty: nothing is spoken
    };

    // Word characters: "/", digits and the letters A-Z in either case.
    static bool IsWordChar(QChar c);
    static WordEnd TakeWord(const QString& text);
    // More than three characters, no six-character locator, a call's form.
    static bool IsRecognisedCall(const QString& word);
    // Each letter as its word of the phonetic alphabet, other characters as
    // they are, every element followed by two blanks.
    static QString PhoneticSpelling(const QString& word);
    static Actions Decide(const QString& word, const Situation& situation);
};
