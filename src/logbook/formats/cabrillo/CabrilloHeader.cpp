#include "logbook/formats/cabrillo/CabrilloHeader.h"

#include "logbook/formats/ContestRowFields.h"

#include <QRegularExpression>

namespace {

// The lines of a memo; the empty ones after its last text (a final line
// break) are no lines of it.
QStringList MemoLines(const QString& text) {
    static const QRegularExpression lineEnds(QStringLiteral("\r\n|\n|\r"));
    QStringList lines = text.split(lineEnds);
    while (lines.size() > 1 && lines.constLast().trimmed().isEmpty())
        lines.removeLast();
    return lines;
}

// ADDRESS: lines of a Cabrillo 3.0 header, and the characters of each.
constexpr qsizetype kAddressLines = 6;
constexpr qsizetype kAddressLineLength = 45;

bool Blank(const QString& text) {
    return text.trimmed().isEmpty();
}

void AddMemo(QStringList& lines, const QString& tag, const QString& text) {
    if (Blank(text))
        return;
    for (const QString& line : MemoLines(text))
        lines << tag + line;
}

} // namespace

namespace CabrilloHeader {

QStringList Version2(const CabrilloHeaderFields& fields, const QString& versionText) {
    const auto value = [&](const char* name) { return fields.Value(QString::fromLatin1(name)); };
    QStringList lines{QStringLiteral("START-OF-LOG: 2.0")};
    if (!Blank(value("ARRL_SECTION")))
        lines << QStringLiteral("ARRL-SECTION: ") + value("ARRL_SECTION");
    lines << QStringLiteral("CONTEST: ") + value("CONTEST")
          << QStringLiteral("CREATED-BY: VORNIK log v.") + versionText.trimmed()
          << QStringLiteral("CALLSIGN: ") + value("CALLSIGN");
    if (fields.SingleLine)
        lines << QStringLiteral("CATEGORY: ") + value("CATEGORY_OPERATOR") + QLatin1Char(' ') +
                     value("CATEGORY_BAND") + QLatin1Char(' ') + value("CATEGORY_POWER") + QLatin1Char(' ') +
                     value("CATEGORY_MODE");
    else
        lines << QStringLiteral("CATEGORY-OPERATOR: ") + value("CATEGORY_OPERATOR")
              << QStringLiteral("CATEGORY-BAND: ") + value("CATEGORY_BAND")
              << QStringLiteral("CATEGORY-POWER: ") + value("CATEGORY_POWER")
              << QStringLiteral("CATEGORY-MODE: ") + value("CATEGORY_MODE");
    lines << QStringLiteral("CLAIMED-SCORE: ") + value("CLAIMED_SCORE");
    if (value("CATEGORY_OPERATOR").contains(QLatin1String("SINGLE-OP")))
        lines << QStringLiteral("NAME: ") + value("NAME");
    else
        lines << QStringLiteral("OPERATORS: ") + value("OPERATORS");
    if (!Blank(value("CLUB")))
        lines << QStringLiteral("CLUB: ") + value("CLUB");
    AddMemo(lines, QStringLiteral("ADDRESS: "), value("ADDRESS"));
    AddMemo(lines, QStringLiteral("SOAPBOX: "), value("SOAPBOX"));
    return lines;
}

QStringList Version3(const CabrilloHeaderFields& fields) {
    QStringList lines{QStringLiteral("START-OF-LOG: 3.0")};
    for (const char* name :
         {"CONTEST", "CALLSIGN", "CATEGORY_OPERATOR", "CATEGORY_BAND", "CATEGORY_MODE", "CATEGORY_POWER",
          "CATEGORY_ASSISTED", "CATEGORY_STATION", "CATEGORY_TIME", "CATEGORY_TRANSMITTER", "CATEGORY_OVERLAY",
          "CLAIMED_SCORE", "LOCATION", "CLUB", "CREATED_BY", "EMAIL", "NAME"}) {
        const QString field = QString::fromLatin1(name);
        const QString text = fields.Value(field);
        if (!Blank(text))
            lines << QString(field).replace(QLatin1Char('_'), QLatin1Char('-')) + QStringLiteral(": ") + text;
    }
    // Every address line is written, blank ones too, once the address holds anything.
    const QString address = fields.Value(QStringLiteral("ADDRESS"));
    if (!address.isEmpty())
        for (const QString& line : MemoLines(address))
            lines << QStringLiteral("ADDRESS: ") + line;
    AddMemo(lines, QStringLiteral("OPERATORS: "), fields.Value(QStringLiteral("OPERATORS")));
    AddMemo(lines, QStringLiteral("SOAPBOX: "), fields.Value(QStringLiteral("SOAPBOX")));
    const QString offtime = fields.Value(QStringLiteral("OFFTIME"));
    if (!Blank(offtime))
        lines << QStringLiteral("OFFTIME: ") + offtime;
    return lines;
}

QStringList Faults(const QStringList& lines) {
    const QLatin1StringView address("ADDRESS: ");
    QStringList faults;
    qsizetype count = 0;
    for (const QString& line : lines) {
        if (!line.startsWith(address))
            continue;
        ++count;
        const qsizetype length = line.size() - address.size();
        if (length > kAddressLineLength)
            faults << QStringLiteral(
                          "The address line \"%1\" has %2 characters; a Cabrillo address line holds %3.")
                          .arg(line.mid(address.size()))
                          .arg(length)
                          .arg(kAddressLineLength);
    }
    if (count > kAddressLines)
        faults << QStringLiteral("The address has %1 lines; a Cabrillo address holds %2.")
                      .arg(count)
                      .arg(kAddressLines);
    return faults;
}

QStringList InAscii(const QStringList& lines, QStringList* refused) {
    QStringList ascii;
    ascii.reserve(lines.size());
    for (const QString& line : lines) {
        if (const std::optional<QString> text = AsciiTransliteration(line))
            ascii << *text;
        else
            *refused << line;
    }
    return ascii;
}

} // namespace CabrilloHeader
