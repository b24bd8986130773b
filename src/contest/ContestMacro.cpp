#include "contest/ContestMacro.h"

#include <array>
#include <utility>

namespace {

QString CutNumbers(QString text, const ContestMacroValues& values) {
    if (values.Cut9)
        text.replace(QLatin1Char('9'), QLatin1Char('n'));
    if (values.Cut0)
        text.replace(QLatin1Char('0'), QLatin1Char('t'));
    if (values.Cut1)
        text.replace(QLatin1Char('1'), QLatin1Char('a'));
    return text;
}

} // namespace

QString ContestMacro::ExpandMacro(const QString& text, const ContestMacroValues& values, bool forSending) {
    const QString rst = forSending ? CutNumbers(values.Rst, values) : values.Rst;
    const QString number = forSending ? CutNumbers(values.Number, values) : values.Number;
    const std::array<std::pair<QLatin1String, QString>, 11> tokens{{
        {QLatin1String("<RST>"), values.UseRst ? rst : QString()},
        {QLatin1String("<NUMBER>"), number},
        {QLatin1String("<CR>"), QStringLiteral(" ")},
        {QLatin1String("<LF>"), QString()},
        {QLatin1String("<CTIME>"), values.LogTime.toString(QStringLiteral("hhmm"))},
        {QLatin1String("<CALL>"), values.Call},
        {QLatin1String("<MYCALL>"), values.MyCall},
        {QLatin1String("<TEXTFIRST>"), values.TextFirst},
        {QLatin1String("<TEXTLAST>"), values.TextLast},
        {QLatin1String("<TEST>"), values.Test},
        {QLatin1String("<NR>"), values.Nr},
    }};
    QString result;
    result.reserve(text.size() + 32);
    qsizetype at = 0;
    while (at < text.size()) {
        bool replaced = false;
        if (text[at] == QLatin1Char('<')) {
            for (const auto& [token, value] : tokens) {
                if (QStringView(text).mid(at, token.size()).compare(token, Qt::CaseInsensitive) == 0) {
                    result += value;
                    at += token.size();
                    replaced = true;
                    break;
                }
            }
        }
        if (!replaced)
            result += text[at++];
    }
    return result;
}

int ContestMacro::MacroNumber(int n, bool runMode) {
    if (!runMode && n == 3)
        return 300;
    if (!runMode && n == 5)
        return 500;
    return n;
}

QString ContestMacro::SerialNumberText(int number) {
    return QStringLiteral("%1").arg(number, 3, 10, QLatin1Char('0'));
}

QString ContestMacro::ReceivedExchange(const QString& rstReceived, const QString& number, bool useRst) {
    return useRst ? rstReceived + QLatin1Char(' ') + number : number;
}

QStringList ContestMacro::TokenRows(bool withNr) {
    QStringList rows{QStringLiteral("<CALL>      callsign of the other station"),
                     QStringLiteral("<RST>       RST to send"),
                     QStringLiteral("<NUMBER>    Auto inc Number to send"),
                     QStringLiteral("<NR>        Number"),
                     QStringLiteral("<CTIME>     Time for the contest (HHMM format)"),
                     QStringLiteral("<TEXTFIRST> TEXT to send"),
                     QStringLiteral("<TEXTLAST>  TEXT to send"),
                     QStringLiteral("<MYCALL>    your callsign"),
                     QStringLiteral("<TEST>      Contest Call")};
    if (!withNr)
        rows.removeAt(3);
    return rows;
}
