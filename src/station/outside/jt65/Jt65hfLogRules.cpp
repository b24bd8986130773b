/*
 * Reads what a JT65 program's log lines and its ADIF log tell about the contact under way. The two
 * scans go from the newest line to older ones and stop at the first message that fits, returning
 * its locator or report together with the line. Jt65AdifContactToSave reads the last ADIF record
 * and gives a contact only when the line is new and its call is the one in the entry.
 */
#include "station/outside/jt65/Jt65hfLogRules.h"

#include "core/AdifItems.h"
#include "core/CallsignRules.h"
#include "core/CommaText.h"

#include <QRegularExpression>

namespace {

// Matches whole words of two digits with or without a sign: "-15", "+03" and "07" fit, "-5" does
// not.
const QRegularExpression& PlainReport() {
    static const QRegularExpression pattern(QStringLiteral("^\\+\\d{2}$|^\\-\\d{2}$|^\\d{2}$"));
    return pattern;
}

const QRegularExpression& RogerReport() {
    static const QRegularExpression pattern(QStringLiteral("^R\\d{2}$|^R\\+\\d{2}$|^R\\-\\d{2}$"));
    return pattern;
}

// Takes the end of the word, which drops "R" and "+": "R-15" gives "-15", "R+03" gives "03".
QString ReportOf(const QString& word) {
    static const QRegularExpression number(QStringLiteral("\\d{2}$|\\-\\d{2}$"));
    return number.match(word).captured();
}

// "73", the closing greeting, has the form of a two-digit report and must not be taken for one.
bool IsPlainReport(const QString& word) {
    return PlainReport().match(word).hasMatch() && !word.contains(QLatin1String("73"));
}

bool IsRogerReport(const QString& word) {
    return RogerReport().match(word).hasMatch();
}

// Needs at least seven fields; both scans check for eight first.
bool Transmitted(const QStringList& fields) {
    return fields.at(6).contains(u'T');
}

} // namespace

std::optional<Jt65LogFinding> ScanJt65ReceivedLines(const QStringList& newestFirst,
                                                    const QString& stationCall, const QString& dxCall) {
    using Kind = Jt65LogFinding::Kind;
    for (const QString& line : newestFirst) {
        const QStringList fields = SplitCommaText(line);
        if (fields.size() < 8 || Transmitted(fields))
            continue;
        // Received lines carry their message in the ninth field. One of exactly eight fields ends
        // the scan, and older lines are not searched.
        if (fields.size() < 9)
            return std::nullopt;
        const QStringList words = SplitCommaText(fields.at(8));
        if (words.size() != 3)
            continue;
        const QString& w0 = words[0];
        const QString& w1 = words[1];
        const QString& w2 = words[2];
        if (w1 != dxCall)
            continue;
        // A locator counts from a CQ too, but a report only when the message is addressed to the
        // station call.
        if ((w0 == stationCall || w0 == QLatin1String("CQ")) && w2.size() == 4 && IsSquareLocator(w2))
            return Jt65LogFinding{Kind::Grid, w2, line};
        if (w0 == stationCall && (IsPlainReport(w2) || IsRogerReport(w2)))
            return Jt65LogFinding{Kind::ReportReceived, ReportOf(w2), line};
    }
    return std::nullopt;
}

std::optional<Jt65LogFinding> ScanJt65SentLines(const QStringList& newestFirst, const QString& stationCall,
                                                const QString& dxCall) {
    for (const QString& line : newestFirst) {
        const QStringList fields = SplitCommaText(line);
        if (fields.size() < 8 || !Transmitted(fields))
            continue;
        // Sent lines hold the message one field earlier, and the calls change places: the DX call
        // comes first.
        const QStringList words = SplitCommaText(fields.at(7));
        if (words.size() != 3 || words[1] != stationCall || words[0] != dxCall)
            continue;
        if (IsRogerReport(words[2]) || IsPlainReport(words[2]))
            return Jt65LogFinding{Jt65LogFinding::Kind::ReportSent, ReportOf(words[2]), line};
    }
    return std::nullopt;
}

std::optional<Jt65AdifContact> Jt65AdifContactToSave(const QString& lastLine, const QString& lastActedLine,
                                                     const QString& entryCall) {
    if (lastLine.isEmpty() || lastLine == lastActedLine)
        return std::nullopt;
    Jt65AdifContact contact;
    for (const QString& item : ParseAdifRecord(lastLine)) {
        const QString name = item.section(u'=', 0, 0).toUpper();
        // Everything after the first "=", so a value may itself contain one.
        const QString value = item.section(u'=', 1);
        if (name == QLatin1String("CALL"))
            contact.Call = value;
        else if (name == QLatin1String("GRIDSQUARE"))
            contact.Grid = value;
        else if (name == QLatin1String("RST_RCVD"))
            contact.ReportReceived = value;
        else if (name == QLatin1String("RST_SENT"))
            contact.ReportSent = value;
    }
    // The calls are compared exactly as written, with no trimming and no change of case.
    if (contact.Call.isEmpty() || contact.Call != entryCall)
        return std::nullopt;
    return contact;
}
