/*
 * Reads the text lines of the WSJT programs and extracts calls, reports, locators and modes. Lines
 * are split into words and judged by position, with the addressee first, the sender second and the
 * report or locator third in a message. The received scans go back through the lines until one
 * tells something about the DX, while the sent scans let the newest transmission alone decide. The
 * functions keep no state between calls, so the caller brings the lines and the calls known so
 * far.
 */
#include "station/outside/WsjtFileRules.h"

#include "core/CallsignRules.h"
#include "core/CommaText.h"
#include "station/outside/EntryHandOver.h"

#include <QRegularExpression>

namespace {

using Kind = WsjtHeard::Kind;

// Runs of blanks count as one, so column padding does not shift the word positions. Words after
// the tenth are dropped.
QStringList WordsOf(const QString& message) {
    return message.simplified().split(QLatin1Char(' '), Qt::SkipEmptyParts).mid(0, 10);
}

// The comparison is exact, including case. An empty word fails first, so an unknown, empty
// expected call matches nothing.
bool IsCall(const QString& word, const QString& expected) {
    return !word.isEmpty() && word == expected && IsValidCallsign(word);
}

// "RR73" is a sign-off, never the DX's square.
bool IsLocator(const QString& word) {
    return word.size() == 4 && IsSquareLocator(word) && word != QLatin1String("RR73");
}

// The text between the first separator and the next one.
QString FirstSection(const QString& line, QChar separator) {
    return line.section(separator, 1, 1).trimmed();
}

// A line of WSJT-X's ALL.TXT: a received message, a transmitted one or neither.
struct AllTxtLine {
    enum class Way { Other, Received, Sent };
    Way Direction = Way::Other;
    QStringList Words;
};

AllTxtLine ReadWsjtxLine(const QString& line) {
    static const QRegularExpression fourDigits(QStringLiteral("^\\d{4}$"));
    static const QRegularExpression stamp(QStringLiteral("^\\d{6}_\\d{4,6}$"));
    const QStringList words = WordsOf(line);
    AllTxtLine read;
    // The lines of WSJT-X 2 and later: "240504_183015 14.074 Rx FT8 -12 0.2 1234 UA3AAA DL1ABC JO62".
    if (words.size() > 7 && stamp.match(words[0]).hasMatch() &&
        (words[2] == QLatin1String("Rx") || words[2] == QLatin1String("Tx"))) {
        // The line is split again because WordsOf stops at ten words and the message begins at the
        // eighth, which would leave only three of its words.
        const QStringList all = line.simplified().split(QLatin1Char(' '), Qt::SkipEmptyParts);
        read.Direction = words[2] == QLatin1String("Rx") ? AllTxtLine::Way::Received : AllTxtLine::Way::Sent;
        read.Words = all.mid(7, 10);
        return read;
    }
    // The lines of WSJT-X 1: "1830  -12  0.2 1234 # UA3AAA DL1ABC JO62" and
    // "1830  Transmitting 14.076 MHz  JT9:  DL1ABC UA3AAA -12".
    if (words.value(1).startsWith(QLatin1String("Transmitt"))) {
        read.Direction = AllTxtLine::Way::Sent;
        read.Words = WordsOf(FirstSection(line, QLatin1Char(':')));
        return read;
    }
    if (!fourDigits.match(words.value(0)).hasMatch())
        return read;
    // Without a "#" section the message is what follows the first "@". With neither mark the line
    // counts as received but has no words, and the scan passes over it.
    QString message = FirstSection(line, QLatin1Char('#'));
    if (message.isEmpty())
        message = line.section(QLatin1Char('@'), 1).trimmed();
    read.Direction = AllTxtLine::Way::Received;
    read.Words = WordsOf(message);
    return read;
}

bool IsSentReport(const QString& word) {
    return EntryHandOver::IsPlainReport(word) || EntryHandOver::IsRReport(word);
}

} // namespace

// Words from the DX count only if the second word is its call. With UA3AAA as own call and DL1ABC
// as DX, "UA3AAA DL1ABC -12" is taken as a report, and "UA3AAA DL2XYZ -12" gives nothing.
WsjtHeard WsjtxHeardFromDx(const QStringList& words, const QString& myCall, const QString& dxCall) {
    const QString w1 = words.value(0);
    const QString w2 = words.value(1);
    const QString w3 = words.value(2);
    const bool fromDx = IsCall(w2, dxCall);
    const bool toMe = IsCall(w1, myCall);
    if (fromDx && toMe && EntryHandOver::IsPlainReport(w3))
        return {Kind::Report, EntryHandOver::ReportValue(w3)};
    // A locator is also taken from the DX's CQ, as it holds for everyone; a report has to be
    // addressed to the operator.
    if (fromDx && (toMe || w1 == QLatin1String("CQ")) && IsLocator(w3))
        return {Kind::Grid, w3};
    if (fromDx && toMe && EntryHandOver::IsRReport(w3))
        return {Kind::Report, EntryHandOver::ReportValue(w3)};
    return {};
}

// Fields are counted between semicolons, the third being the DX call and the fifth the mode.
// Fields past the end read as empty, so "a;b;DL1ABC" gives DL1ABC with the default JT9.
WsjtxStatus ParseWsjtxStatus(const QString& lastLine) {
    const QStringList fields = lastLine.split(QLatin1Char(';'));
    WsjtxStatus status;
    status.DxCall = lastLine.isEmpty() ? QString() : fields.value(2);
    status.Mode = fields.value(4).isEmpty() ? QStringLiteral("JT9") : fields.value(4);
    return status;
}

WsjtHeard ScanWsjtxReceived(const QStringList& newestFirst, const QString& myCall, const QString& dxCall) {
    for (const QString& line : newestFirst) {
        const AllTxtLine read = ReadWsjtxLine(line);
        if (read.Direction != AllTxtLine::Way::Received || read.Words.isEmpty())
            continue;
        // A line from another station or without a value does not end the search; an older one may
        // still hold the DX's report or locator.
        const WsjtHeard heard = WsjtxHeardFromDx(read.Words, myCall, dxCall);
        if (heard.What != Kind::Nothing)
            return heard;
    }
    return {};
}

WsjtHeard ScanWsjtxSent(const QStringList& newestFirst, const QString& myCall, const QString& dxCall) {
    for (const QString& line : newestFirst) {
        const AllTxtLine read = ReadWsjtxLine(line);
        if (read.Direction != AllTxtLine::Way::Sent)
            continue;
        // In a sent message the roles are swapped: the DX is the addressee in the first word and
        // the own call is the second.
        const QString w3 = read.Words.value(2);
        if (IsCall(read.Words.value(0), dxCall) && IsCall(read.Words.value(1), myCall) && IsSentReport(w3))
            return {Kind::Report, EntryHandOver::ReportValue(w3)};
        // The newest transmission ends the search even without a report, so a report from an older
        // one is not brought back.
        return {};
    }
    return {};
}

WsjtHeard ScanWsjt6Received(const QStringList& newestFirst, const QString& myCall, const QString& dxCall) {
    static const QRegularExpression sixDigits(QStringLiteral("^\\d{6}$"));
    for (const QString& line : newestFirst) {
        const QStringList words = WordsOf(line);
        // A line counts only with a six-digit time in front and "*" as its seventh word. In
        // "183000 a b c d e * UA3AAA DL1ABC JO62" the message is words eight to ten, the last that
        // WordsOf keeps.
        if (!sixDigits.match(words.value(0)).hasMatch() || words.value(6) != QLatin1String("*"))
            continue;
        const QString w8 = words.value(7);
        const QString w9 = words.value(8);
        const QString w10 = words.value(9);
        if (w8 == QLatin1String("CQ") && IsCall(w9, dxCall) && IsLocator(w10))
            return {Kind::Grid, w10};
        const bool fromDxToMe = IsCall(w9, dxCall) && IsCall(w8, myCall);
        if (fromDxToMe && IsSentReport(w10))
            return {Kind::Report, EntryHandOver::ReportValue(w10)};
        if (fromDxToMe && IsLocator(w10))
            return {Kind::Grid, w10};
    }
    return {};
}

// The third word is the mode and the message follows. "183000 Transmitting JT65 DL1ABC UA3AAA
// KO85" gives mode JT65, own call UA3AAA and DX DL1ABC with the kind CallWithLocator.
Wsjt6Sent ScanWsjt6Sent(const QStringList& newestFirst) {
    for (const QString& line : newestFirst) {
        const QStringList words = WordsOf(line);
        if (!words.value(1).startsWith(QLatin1String("Transmitt")))
            continue;
        const QString mode = words.value(2);
        const QString w4 = words.value(3);
        const QString w5 = words.value(4);
        const QString w6 = words.value(5);
        const bool calls = IsValidCallsign(w4) && IsValidCallsign(w5);
        if (calls && IsLocator(w6))
            return {Wsjt6Sent::Kind::CallWithLocator, mode, w5, w4, {}};
        // A CQ names no DX, so only the mode and the own call are filled.
        if (w4 == QLatin1String("CQ") && IsValidCallsign(w5) && IsLocator(w6))
            return {Wsjt6Sent::Kind::OwnCq, mode, w5, {}, {}};
        if (calls && IsSentReport(w6))
            return {Wsjt6Sent::Kind::Report, mode, w5, w4, EntryHandOver::ReportValue(w6)};
        // Any other text in the newest transmission gives the empty result; older transmissions
        // are not consulted.
        return {};
    }
    return {};
}

// Takes the call from the third field, the locator from the fourth and the mode from the sixth:
// "a,b,dl1abc,jo62qm,c,JT65" gives DL1ABC, JO62QM and JT65. With fewer than three fields the call
// is empty, which the file bridge refuses.
Wsjt6LogLine ParseWsjt6LogLine(const QString& line) {
    const QStringList fields = SplitCommaText(line);
    if (fields.size() < 3)
        return {};
    const QString grid = fields.value(3).trimmed().toUpper();
    // Only the first four characters are tested, so a six-character locator passes and is kept
    // whole; anything else becomes empty while the call and mode still stand.
    return {fields[2].trimmed().toUpper(), IsLocator(grid.left(4)) ? grid : QString(),
            fields.value(5).trimmed()};
}
