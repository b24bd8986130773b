#include "core/CallsignRules.h"

#include <QRegularExpression>
#include <QStringView>
#include <QVarLengthArray>

#include <algorithm>
#include <array>
#include <optional>
#include <string_view>

namespace {

const CountryCallsignFinder* g_countryFinder = nullptr;

// Parts that never describe a location, sorted for the search.
constexpr std::array<std::u16string_view, 41> Suffixes = {
    u"A",   u"AAW",  u"AM", u"ANT",  u"B",    u"B1",  u"B2",  u"B3",  u"B4",  u"B5",  u"BCN",
    u"BWL", u"CC",   u"D",  u"EURO", u"F1",   u"FF",  u"GA",  u"GRA", u"JZK", u"L",   u"LGT",
    u"LH",  u"LV",   u"M",  u"MCS",  u"MILL", u"MM",  u"MSW", u"N",   u"ND",  u"NLD", u"P",
    u"QRP", u"QRPP", u"R",  u"V",    u"W",    u"WAP", u"WLK", u"YL"};
static_assert(std::is_sorted(Suffixes.begin(), Suffixes.end()));
// Blocks of one letter (China, France, UK, Italy, USA, Russia).
const QString OneLetterPrefixes = QStringLiteral("BFGIKMNRUW");
const QString SecondPartZeroLetters = QStringLiteral("FGIKNUW");

bool IsLetter(QChar c) {
    return c >= 'A' && c <= 'Z';
}
bool IsDigit(QChar c) {
    return c >= '0' && c <= '9';
}

// Character at 1-based position, or a null character past the end.
QChar At(const QString& text, int position) {
    return position >= 1 && position <= text.size() ? text.at(position - 1) : QChar();
}

// Whole entries only: "QR" is not a suffix although "QRP" is.
bool IsSuffix(QStringView part) {
    const std::u16string_view text(part.utf16(), static_cast<size_t>(part.size()));
    return std::binary_search(Suffixes.begin(), Suffixes.end(), text);
}

bool IsSingleIn(const QString& part, const QString& letters) {
    return part.size() == 1 && letters.contains(part.at(0));
}

bool StartsWithTwoDigits(const QString& part) {
    return IsDigit(At(part, 1)) && IsDigit(At(part, 2));
}

// trimmed().toUpper(), with a plain upper-case call (nearly every call)
// passed on as it is: the general case conversion costs more than the
// cleaning itself.
QString UpperTrimmed(const QString& text) {
    const auto plain = [](QChar c) {
        return c.unicode() > ' ' && c.unicode() < 0x7F && !(c >= 'a' && c <= 'z');
    };
    if (!text.isEmpty() && plain(text.front()) && plain(text.back()) &&
        std::all_of(text.begin(), text.end(),
                    [](QChar c) { return c.unicode() < 0x7F && !(c >= 'a' && c <= 'z'); }))
        return text;
    return text.trimmed().toUpper();
}

struct CallParts {
    QString P1;
    QString P2;
    QString P3;
    std::optional<QString> Kept; // a call the cleaning leaves as it is
};

// The front both cleaning routines share; nothing when the text cannot be a call.
std::optional<CallParts> SplitCall(const QString& callsign) {
    QString s = UpperTrimmed(callsign);
    if (s.size() < 2 || s.startsWith('/'))
        return std::nullopt;
    // One pass finds "//", stray characters and whether there is a slash at all.
    bool slashed = false;
    QChar previous;
    for (const QChar c : s) {
        if (c == '/') {
            if (previous == '/')
                return std::nullopt;
            slashed = true;
        } else if (!IsLetter(c) && !IsDigit(c)) {
            return std::nullopt;
        }
        previous = c;
    }
    if (s.endsWith('/'))
        s.chop(1);
    slashed = slashed && s.contains('/');
    CallParts call;
    if (!slashed) { // most calls: the whole text is the first part, shared, not copied
        call.P1 = s;
        return call;
    }
    QVarLengthArray<QStringView, 8> parts;
    for (const QStringView part : QStringView(s).tokenize(u'/'))
        parts.append(part);
    qsizetype kept = 1;
    for (qsizetype i = 1; i < parts.size(); ++i) {
        if (!IsSuffix(parts.at(i)))
            parts[kept++] = parts.at(i);
    }
    if (kept > 3)
        return std::nullopt;
    call.P1 = parts.at(0).toString();
    if (kept > 1)
        call.P2 = parts.at(1).toString();
    if (kept > 2 && parts.at(2).size() <= 1)
        call.P3 = parts.at(2).toString();
    if ((call.P1.startsWith(QLatin1String("HK")) && call.P2 == QLatin1String("0M")) ||
        (call.P1.startsWith(QLatin1String("FR")) && call.P2 == QLatin1String("G")))
        call.Kept = call.P1 + '/' + call.P2;
    return call;
}

// Which of the zero rules applies to a call; the first that fits.
enum class LoneLetter { None, First, SecondBesideThird, Second };

LoneLetter FindLoneLetter(const CallParts& call) {
    if (IsSingleIn(call.P1, OneLetterPrefixes))
        return LoneLetter::First;
    if (call.P2.size() == 1 && call.P3.size() == 1 && OneLetterPrefixes.contains(At(call.P1, 1)))
        return LoneLetter::SecondBesideThird;
    if (IsSingleIn(call.P2, SecondPartZeroLetters))
        return LoneLetter::Second;
    return LoneLetter::None;
}

// For the home call a lone letter takes a zero, so that it is never the
// longer part: "K/DL1ABC", "DL1ABC/F".
void ApplyZeroRules(CallParts& call) {
    switch (FindLoneLetter(call)) {
    case LoneLetter::First:
        call.P1 += '0';
        break;
    case LoneLetter::SecondBesideThird:
    case LoneLetter::Second:
        call.P2 += '0';
        break;
    case LoneLetter::None:
        break;
    }
}

// A lone letter of a one-letter block names its whole country as it stands
// where the table knows it so ("K/DL1ABC" -> "K", "9A5J/U" -> "U"): a zero
// would make it call area 0, another place in the USA and in Russia.
// Otherwise it takes the zero ("B/DL1ABC" -> "B0").
QString LoneLetterForm(const QString& letter, const CountryCallsignFinder* countries) {
    return countries && countries->IsCountryCallsign(letter) ? letter : letter + '0';
}

// Two-letter prefixes of the US possessions (Hawaii, Alaska, Guam, Puerto
// Rico, ...).
bool IsUsPossessionPrefix(const QString& prefix) {
    if (prefix.size() != 2)
        return false;
    const QChar second = prefix.at(1);
    if (prefix.at(0) == 'A')
        return second == 'H' || second == 'L';
    return QStringLiteral("KNW").contains(prefix.at(0)) && QStringLiteral("HLP").contains(second);
}

// The call area a portable digit names: "DL" and 3 give "DL3". A station of a
// US possession signing a call area is on the mainland: "KH6" and 4 give "K4".
QString AreaPrefix(const QString& prefix, QChar digit) {
    if (IsUsPossessionPrefix(prefix))
        return (prefix.at(0) == 'A' ? QStringLiteral("K") : prefix.left(1)) + digit;
    return prefix + digit;
}

// "DL1ABC" -> "DL", "W1ABC" -> "W", "UA9ABC" -> "UA"; a prefix that ends in
// a digit and has no call area after it stays whole ("S5OG" -> "S5");
// nothing without a digit in the first four places.
std::optional<QString> PrefixBeforeDigit(const QString& call) {
    if (IsDigit(At(call, 2)) && OneLetterPrefixes.contains(At(call, 1)))
        return call.left(1);
    if (IsDigit(At(call, 3)))
        return call.left(2);
    if (IsDigit(At(call, 4)))
        return call.left(3);
    if (IsDigit(At(call, 2)))
        return call.left(2);
    return std::nullopt;
}

// Keeps text up to, not including, the first letter at position or later.
QString CutFrom(const QString& text, int position) {
    for (int i = position; i <= text.size(); ++i) {
        if (IsLetter(At(text, i)))
            return text.left(i - 1);
    }
    return text;
}

// pattern: 'L' letter, 'D' digit.
bool BeginsWith(const QString& text, const char* pattern) {
    int position = 1;
    for (const char* p = pattern; *p; ++p, ++position) {
        const QChar c = At(text, position);
        if (*p == 'L' ? !IsLetter(c) : !IsDigit(c))
            return false;
    }
    return true;
}

bool IsSixCharacterLocator(const QString& text) {
    static const QRegularExpression locator(QStringLiteral("^[A-R][A-R][0-9][0-9][A-X][A-X]\\z"));
    return locator.match(text).hasMatch();
}

// The look-up form; the country look-up moves stations of the US
// possessions that sign a call area to the mainland, the WPX prefix keeps
// their own letters ("KH6ABC/4" is in the USA and counts as KH4).
bool NormalizeCall(QString& callsign, const CountryCallsignFinder* countries, bool possessionsToMainland) {
    std::optional<CallParts> split = SplitCall(callsign);
    if (!split)
        return false;
    if (split->Kept) {
        callsign = *split->Kept;
        return true;
    }
    CallParts& call = *split;
    // A portable digit moves the call to that call area: "DL1ABC/3" -> "DL3".
    if (call.P2.size() == 1 && IsDigit(call.P2.at(0))) {
        if (IsDigit(At(call.P3, 1)))
            return false;
        const std::optional<QString> prefix = PrefixBeforeDigit(call.P1);
        if (!prefix)
            return false;
        call.P1 = possessionsToMainland ? AreaPrefix(*prefix, call.P2.at(0)) : *prefix + call.P2;
        call.P2.clear();
    }
    const LoneLetter lone = FindLoneLetter(call);
    if (lone == LoneLetter::First)
        call.P1 = LoneLetterForm(call.P1, countries);
    else if (lone == LoneLetter::SecondBesideThird)
        call.P2 += '0';
    else if (lone == LoneLetter::Second)
        call.P2 = LoneLetterForm(call.P2, countries);
    const bool loneSecond = lone == LoneLetter::Second;
    const bool secondIsCountry = (call.P2.size() >= 2 || loneSecond) && call.P2.size() < call.P1.size() &&
                                 countries && countries->IsCountryCallsign(call.P2);
    const QString base = secondIsCountry ? call.P2 : call.P1;
    const bool baseIsLoneLetter = secondIsCountry ? loneSecond : lone == LoneLetter::First;
    if (base.size() < 2 && !baseIsLoneLetter)
        return false;
    QString suffix;
    if (call.P2.size() == 1 && !loneSecond) {
        if (!call.P3.isEmpty())
            return false;
        suffix = call.P2;
    } else {
        suffix = call.P3;
    }
    QString result = suffix.isEmpty() ? base : base + '/' + suffix;
    if (call.P2.size() >= 2 && StartsWithTwoDigits(call.P2))
        result = call.P1;
    callsign = result;
    return true;
}

} // namespace

void SetCountryCallsignFinder(const CountryCallsignFinder* finder) {
    g_countryFinder = finder;
}

const CountryCallsignFinder* InstalledCountryCallsignFinder() {
    return g_countryFinder;
}

bool NormalizeCallsignForLookup(QString& callsign, const CountryCallsignFinder* countries) {
    return NormalizeCall(callsign, countries, true);
}

bool ExtractBaseCallsign(QString& callsign) {
    std::optional<CallParts> split = SplitCall(callsign);
    if (!split)
        return false;
    if (split->Kept) {
        callsign = *split->Kept;
        return true;
    }
    CallParts& call = *split;
    if (call.P2.size() == 1 && IsDigit(call.P2.at(0))) {
        if (IsDigit(At(call.P3, 1)))
            return false;
        call.P2.clear();
    }
    if (call.P3.size() == 1 && IsDigit(call.P3.at(0)))
        call.P3.clear();
    ApplyZeroRules(call);
    // The longer part is the home call; on equal length the second.
    const QString base = call.P2.size() >= 2 && call.P2.size() < call.P1.size() ? call.P1 : call.P2;
    if (base.size() < 2) {
        callsign = call.P2.isEmpty() ? call.P1 : call.P1 + '/' + call.P2;
        return true;
    }
    QString result = call.P3.isEmpty() ? base : base + '/' + call.P3;
    if (StartsWithTwoDigits(call.P2))
        result = call.P1;
    callsign = result;
    return true;
}

QString GetWpxPrefix(const QString& callsign, const CountryCallsignFinder* countries) {
    if (callsign.size() < 3 || callsign.contains(QLatin1String("//")))
        return QString();
    QString c = callsign;
    NormalizeCall(c, countries, false);
    if (c.size() >= 4 && BeginsWith(c, "DLLD"))
        return CutFrom(c, 4);
    if (c.size() >= 3 && BeginsWith(c, "LLD"))
        return CutFrom(c, 3);
    if (c.size() >= 3 && BeginsWith(c, "DLD"))
        return CutFrom(c, 3);
    if (c.size() >= 2 && BeginsWith(c, "LD"))
        return CutFrom(c, 2);
    for (const QChar ch : c) {
        if (IsDigit(ch))
            return c;
    }
    return c.left(2) + '0';
}

QString WithoutOperatingSuffixes(const QString& callsign) {
    const QString s = UpperTrimmed(callsign);
    const auto parts = QStringView(s).tokenize(u'/', Qt::SkipEmptyParts);
    // Most calls carry none: they come back without a copy.
    bool first = true;
    bool suffixed = false;
    for (const QStringView part : parts) {
        suffixed = suffixed || (!first && IsSuffix(part));
        first = false;
    }
    if (!suffixed)
        return s;
    QString kept;
    kept.reserve(s.size());
    for (const QStringView part : parts) {
        if (!kept.isEmpty()) {
            if (IsSuffix(part))
                continue;
            kept += u'/';
        }
        kept += part;
    }
    return kept;
}

bool HasPartAfterFirst(const QString& callsign, QStringView part) {
    // Parts are separated by "/" or blanks; the first part never counts.
    qsizetype start = -1;
    for (qsizetype i = 0; i <= callsign.size(); ++i) {
        if (i < callsign.size() && callsign[i] != '/' && callsign[i] != ' ')
            continue;
        if (start >= 0 && QStringView(callsign).sliced(start, i - start) == part)
            return true;
        start = i + 1;
    }
    return false;
}

bool IsMobileOutsideAnyCountry(const QString& callsign) {
    return HasPartAfterFirst(callsign, u"MM") || HasPartAfterFirst(callsign, u"AM");
}

bool IsValidCallsign(const QString& text) {
    QString c = text.toUpper();
    if (!ExtractBaseCallsign(c))
        return false;
    if (IsSixCharacterLocator(c))
        return false;
    bool hasDigit = false;
    bool hasLetter = false;
    for (const QChar ch : c) {
        hasDigit = hasDigit || IsDigit(ch);
        hasLetter = hasLetter || IsLetter(ch);
    }
    if (!hasDigit || !hasLetter)
        return false;
    return BeginsWith(c, "DLLD") || BeginsWith(c, "LLD") || BeginsWith(c, "DLD") || BeginsWith(c, "LD");
}

bool IsSquareLocator(const QString& text) {
    static const QRegularExpression square(QStringLiteral("[A-R][A-R][0-9]{2}\\z"));
    return square.match(text).hasMatch();
}

bool IsSubsquareLocator(const QString& text) {
    static const QRegularExpression subsquare(QStringLiteral("[A-R][A-R][0-9]{2}[A-Z][A-Z]\\z"));
    return subsquare.match(text).hasMatch();
}
