/*
 * Finds the last word of a received line and decides what it should set off. TakeWord cuts out the
 * word and its offset; Decide compares it with a snapshot of the window's state and returns
 * actions without carrying them out. It keeps no state, so the caller must supply the last spoken
 * text and the CQ flag each time.
 */
#include "digimode/recognition/RxWordRecognizer.h"

#include "core/CallsignRules.h"

#include <array>

namespace {

const std::array<const char*, 26> kPhonetic = {
    "Alpha", "Bravo",   "Charlie", "Delta",  "Echo",    "Foxtrot", "Golf",   "Hotel", "Item",
    "Juliet", "Kilo",   "Lima",    "Mike",   "November", "Oscar",  "Papa",   "Quebec", "Radio",
    "Sierra", "Tango",  "Uniform", "Victor", "Whisky",  "X-ray",   "Yankee", "Zulu"};

bool IsSpokenWord(const QString& word) {
    return word == QLatin1String("CQ") || word == QLatin1String("DE") || word == QLatin1String("PSE") ||
           word == QLatin1String("73");
}

} // namespace

bool RxWordRecognizer::IsWordChar(QChar c) {
    const char16_t u = c.unicode();
    return u == '/' || (u >= '0' && u <= '9') || (u >= 'A' && u <= 'Z') || (u >= 'a' && u <= 'z');
}

RxWordRecognizer::WordEnd RxWordRecognizer::TakeWord(const QString& text) {
    QString plain = text;
    plain.remove(QLatin1Char('\r'));
    const qsizetype end = plain.size();
    const qsizetype lineStart = plain.lastIndexOf(QLatin1Char('\n')) + 1;
    const QStringView line = QStringView(plain).mid(lineStart);
    WordEnd result;
    // Two trailing non-word characters mean there is no word to take. "CQ" gives the word at
    // offset 0; "CQ" with one blank gives an empty word that sets off nothing; with two blanks it
    // is skipped.
    if (line.size() > 2 && !IsWordChar(line.back()) && !IsWordChar(line[line.size() - 2])) {
        result.Skipped = true;
        return result;
    }
    qsizetype start = end;
    while (start > lineStart && IsWordChar(plain[start - 1]))
        --start;
    result.Start = start;
    result.Word = plain.mid(start, end - start).toUpper();
    return result;
}

bool RxWordRecognizer::IsRecognisedCall(const QString& word) {
    // Words of up to three characters never count, and subsquare locators are ruled out before the
    // callsign rules are asked.
    return word.size() > 3 && !IsSubsquareLocator(word) && IsValidCallsign(word);
}

QString RxWordRecognizer::PhoneticSpelling(const QString& word) {
    QString spoken;
    // Letters become words and other characters stay, each followed by two blanks: "A1" gives
    // "Alpha", two blanks, "1", two blanks.
    for (const QChar c : word) {
        const char16_t u = c.toUpper().unicode();
        if (u >= 'A' && u <= 'Z')
            spoken += QLatin1String(kPhonetic[u - 'A']);
        else
            spoken += c;
        spoken += QLatin1String("  ");
    }
    return spoken;
}

RxWordRecognizer::Actions RxWordRecognizer::Decide(const QString& word, const Situation& s) {
    Actions a;
    QString speech;
    if (s.SpeakText)
        speech = word;
    else if (s.SpeakCallsign && IsSpokenWord(word))
        speech = word;
    a.MarkCq = word == QLatin1String("CQ");
    if (IsRecognisedCall(word)) {
        a.Recognised = true;
        if (word == s.OwnCall.trimmed().toUpper()) {
            a.OwnCall = true;
        } else {
            const bool mainChannel = s.Channel == 0;
            // Without auto CQ a call is handed over only while a CQ is open. With auto CQ, below,
            // any other station's call on channel 0 stops it, but contest mode still holds back
            // the hand-over.
            if (!s.AutoCQ && s.CQCalled && mainChannel && !s.ContestMode) {
                a.ClearCQCalled = true;
                a.HandOver = true;
            }
            if (s.AutoCQ && mainChannel) {
                a.StopAutoCq = true;
                a.HandOver = !s.ContestMode;
            }
            a.Check = true;
            // Replaces the plain word chosen above, so a call is spelled out even when all
            // received text is spoken.
            if (s.SpeakCallsign)
                speech = PhoneticSpelling(word);
        }
    }
    // Only channel 0 speaks. The comparison uses the final speech text, so a call spelled out
    // twice running is heard once.
    if (s.Channel == 0 && s.SpeechReady && !speech.isEmpty() && speech != s.LastSpoken)
        a.Speak = speech;
    return a;
}
