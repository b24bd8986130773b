/*
 * Reduces a call with portable parts to the text its country is looked up by. Unusable characters
 * are refused first, then operating suffixes are dropped, a portable digit is merged into the
 * prefix, lone letters are completed, and at last the deciding part is chosen. The order matters,
 * since each step relies on the parts the earlier ones left.
 */
#include "CtyCallCleaner.h"

#include <QStringList>

namespace CtyCallCleaner {

namespace {

bool IsLetter(QChar c) {
    return c >= 'A' && c <= 'Z';
}
bool IsDigit(QChar c) {
    return c >= '0' && c <= '9';
}

// Operating suffixes that never describe a location.
bool IsDroppedSuffix(const QString& part) {
    static const QString list = QStringLiteral(
        ":AM:MM:QRP:QRPP:A:BCN:R:P:M:LH:BWL:B:B1:B2:B3:B4:B5:FF:ANT:MCS:CC:N:D:W:V:L:LGT:MSW:ND:MILL:GA:"
        "JZK:WLK:AAW:GRA:F1:LV:NLD:WAP:EURO:YL:");
    // The colons on both sides make only whole entries match, so "BC" is not found inside "BCN".
    return list.contains(':' + part + ':');
}

bool In(const char* set, QChar c) {
    for (const char* p = set; *p; ++p)
        if (c == QLatin1Char(*p))
            return true;
    return false;
}

constexpr const char* kOneLetterPrefixes = "GIKNRUW";
constexpr const char* kZeroFirstPart = "BFGIKMNRUW";
constexpr const char* kZeroSecondPart = "FGIKNUW";

} // namespace

bool NormalizeForLookup(QString& callsign, const KnownPrefix& isKnownPrefix) {
    QString s = callsign.trimmed().toUpper();
    if (s.size() < 2 || s.startsWith('/') || s.contains(QStringLiteral("//")))
        return false;
    if (s.endsWith('/'))
        s.chop(1);
    bool slash = false;
    for (QChar c : s) {
        if (c == '/')
            slash = true;
        else if (!IsLetter(c) && !IsDigit(c))
            return false;
    }
    if (!slash) { // the common case: the call is its own look-up form
        // Taking off the final slash can leave one character, as with "K/".
        if (s.size() < 2)
            return false;
        callsign = s;
        return true;
    }

    QStringList parts = s.split('/');
    // Runs backwards so that a removal does not shift the parts still to be tested; the first part
    // is never dropped.
    for (qsizetype i = parts.size() - 1; i >= 1; --i)
        if (IsDroppedSuffix(parts[i]))
            parts.removeAt(i);
    if (parts.size() > 3)
        return false;
    QString p1 = parts.value(0);
    QString p2 = parts.value(1);
    QString p3 = parts.value(2);
    if (p3.size() > 1)
        p3.clear();
    if ((p1.startsWith(QStringLiteral("HK")) && p2 == QStringLiteral("0M")) ||
        (p1.startsWith(QStringLiteral("FR")) && p2 == QStringLiteral("G"))) {
        callsign = p1 + '/' + p2;
        return true;
    }

    // Portable digit: the call area moves (DL1ABC/3 is looked up as DL3).
    if (p2.size() == 1 && IsDigit(p2[0])) {
        if (!p3.isEmpty() && IsDigit(p3[0]))
            return false;
        // The letter list separates one-letter prefixes from those with a digit in second place:
        // W1AW/4 becomes W4, but E71AB/3 fails this test and becomes E73 through the next one.
        if (p1.size() >= 2 && IsDigit(p1[1]) && In(kOneLetterPrefixes, p1[0]))
            p1 = p1.left(1);
        else if (p1.size() >= 3 && IsDigit(p1[2]))
            p1 = p1.left(2);
        else if (p1.size() >= 4 && IsDigit(p1[3]))
            p1 = p1.left(3);
        else
            return false;
        p1 += p2;
        p2.clear();
    }

    // A lone letter stands for the prefix with zero (K/DL1ABC is K0).
    if (p1.size() == 1 && In(kZeroFirstPart, p1[0]))
        p1 += '0';
    else if (p2.size() == 1 && p3.size() == 1 && In(kZeroFirstPart, p1[0]))
        p2 += '0';
    else if (p2.size() == 1 && In(kZeroSecondPart, p2[0]))
        p2 += '0';

    // DL1ABC/OE gives OE if the callback knows it. In OE/DL1ABC the second part is the longer one,
    // so the first part stands.
    const QString base =
        (p2.size() >= 2 && p2.size() < p1.size() && isKnownPrefix && isKnownPrefix(p2)) ? p2 : p1;
    if (base.size() < 2)
        return false;
    QString suffix;
    if (p2.size() == 1) {
        if (!p3.isEmpty())
            return false;
        suffix = p2;
    } else {
        suffix = p3;
    }
    QString result = suffix.isEmpty() ? base : base + '/' + suffix;
    // A second part starting with two digits, as in DL1ABC/25, names no place, so the first part
    // is used alone.
    if (p2.size() >= 2 && IsDigit(p2[0]) && IsDigit(p2[1]))
        result = p1;
    callsign = result;
    return true;
}

} // namespace CtyCallCleaner
