#include "TerritoryFinder.h"

#include "TPrefixList.h"
#include "TProvinceList.h"
#include "TUniqueCallList.h"

#include <QDateTime>

namespace {

// ---------------------------------------------------------------------------
// STAND-IN, to be replaced by NormalizeCallsignForLookup and
// ExtractBaseCallsign of CallsignRules.h once they land in the data library.
// Only CleanCallForLookup and IsCallSign below call into this block.
// ---------------------------------------------------------------------------

const QString kSuffixes = QStringLiteral(
    ":AM:MM:QRP:QRPP:A:BCN:R:P:M:LH:BWL:B:B1:B2:B3:B4:B5:FF:ANT:MCS:CC:N:D:W:V:L:LGT:MSW:ND:MILL:GA:JZK:WLK:AAW:GRA:F1:"
    "LV:NLD:WAP:EURO:YL:");

bool IsSuffix(QStringView part) {
    if (part.isEmpty())
        return false;
    for (qsizetype at = kSuffixes.indexOf(part); at >= 0; at = kSuffixes.indexOf(part, at + 1))
        if (kSuffixes[at - 1] == ':' && kSuffixes[at + part.size()] == ':')
            return true;
    return false;
}
bool IsDigit(QChar c) { return c >= '0' && c <= '9'; }
bool IsLetter(QChar c) { return c >= 'A' && c <= 'Z'; }

struct CallParts {
    QString P1, P2, P3;
    bool Special = false; // HK0/0M and FR/G forms stay whole
};

// Common front of both cleaning routines.
bool SplitCall(const QString& call, CallParts& parts) {
    QString s = call.trimmed().toUpper();
    if (s.size() < 2 || s.startsWith('/') || s.contains(QStringLiteral("//")))
        return false;
    if (s.endsWith('/'))
        s.chop(1);
    for (QChar c : s)
        if (!IsDigit(c) && !IsLetter(c) && c != '/')
            return false;
    constexpr int kMaxParts = 8;
    QStringView list[kMaxParts];
    int count = 0;
    const QStringView whole(s);
    for (qsizetype start = 0; start <= whole.size();) {
        qsizetype end = whole.indexOf('/', start);
        if (end < 0)
            end = whole.size();
        if (count == kMaxParts)
            return false;
        list[count++] = whole.mid(start, end - start);
        start = end + 1;
    }
    int kept = 1;
    for (int i = 1; i < count; ++i)
        if (!IsSuffix(list[i]))
            list[kept++] = list[i];
    if (kept > 3)
        return false;
    parts.P1 = list[0].toString();
    parts.P2 = kept > 1 ? list[1].toString() : QString();
    parts.P3 = kept > 2 && list[2].size() <= 1 ? list[2].toString() : QString();
    parts.Special = (parts.P1.startsWith(QStringLiteral("HK")) && parts.P2 == QStringLiteral("0M"))
        || (parts.P1.startsWith(QStringLiteral("FR")) && parts.P2 == QStringLiteral("G"));
    return true;
}

void ApplyZeroRules(CallParts& p) {
    static const QString firstPart = QStringLiteral("BFGIKMNRUW");
    static const QString secondPart = QStringLiteral("FGIKNUW");
    if (p.P1.size() == 1 && firstPart.contains(p.P1[0]))
        p.P1 += '0';
    else if (p.P2.size() == 1 && p.P3.size() == 1 && firstPart.contains(p.P1[0]))
        p.P2 += '0';
    else if (p.P2.size() == 1 && secondPart.contains(p.P2[0]))
        p.P2 += '0';
}

bool NormalizeStandIn(QString& call, const std::function<bool(const QString&)>& inCountryTable) {
    CallParts p;
    if (!SplitCall(call, p))
        return false;
    if (p.Special) {
        call = p.P1 + '/' + p.P2;
        return true;
    }
    if (p.P2.size() == 1 && IsDigit(p.P2[0])) {
        if (!p.P3.isEmpty() && IsDigit(p.P3[0]))
            return false;
        static const QString oneLetter = QStringLiteral("GIKNRUW");
        if (p.P1.size() > 1 && IsDigit(p.P1[1]) && oneLetter.contains(p.P1[0]))
            p.P1 = p.P1.left(1);
        else if (p.P1.size() > 2 && IsDigit(p.P1[2]))
            p.P1 = p.P1.left(2);
        else if (p.P1.size() > 3 && IsDigit(p.P1[3]))
            p.P1 = p.P1.left(3);
        else
            return false;
        p.P1 += p.P2;
        p.P2.clear();
    }
    ApplyZeroRules(p);
    const QString base =
        (p.P2.size() >= 2 && p.P2.size() < p.P1.size() && inCountryTable(p.P2)) ? p.P2 : p.P1;
    if (base.size() < 2)
        return false;
    QString suffix;
    if (p.P2.size() == 1) {
        if (!p.P3.isEmpty())
            return false;
        suffix = p.P2;
    } else {
        suffix = p.P3;
    }
    QString result = suffix.isEmpty() ? base : base + '/' + suffix;
    if (p.P2.size() >= 2 && IsDigit(p.P2[0]) && IsDigit(p.P2[1]))
        result = p.P1;
    call = result;
    return true;
}

// Whether the home-call extraction accepts the text.
bool IsCallSign(const QString& call) {
    CallParts p;
    if (!SplitCall(call, p))
        return false;
    if (!p.Special && p.P2.size() == 1 && IsDigit(p.P2[0]) && !p.P3.isEmpty() && IsDigit(p.P3[0]))
        return false;
    return true;
}

// --------------------------------------------------------------------------- end of stand-in

bool SystemInDaylightTime() { return QDateTime::currentDateTime().isDaylightTime(); }

} // namespace

TerritoryFinder::TerritoryFinder(const TPrefixList& countries, const TProvinceList& provinces,
                                 const TUniqueCallList& uniqueCalls, const QStringList& noDstPrefixes)
    : countries_(countries), provinces_(provinces), uniqueCalls_(uniqueCalls), daylightSource_(SystemInDaylightTime) {
    SetNoDstPrefixes(noDstPrefixes);
}

void TerritoryFinder::SetNoDstPrefixes(const QStringList& prefixes) {
    noDst_.clear();
    for (const QString& p : prefixes)
        noDst_.insert(p.trimmed().toUpper());
}

void TerritoryFinder::SetDaylightSource(std::function<bool()> source) {
    daylightSource_ = std::move(source);
    daylightKnown_ = false;
}

bool TerritoryFinder::InDaylightTime() const {
    const auto now = std::chrono::steady_clock::now();
    if (!daylightKnown_ || now - daylightCheckedAt_ > std::chrono::minutes(1)) {
        daylightCached_ = daylightSource_ ? daylightSource_() : false;
        daylightCheckedAt_ = now;
        daylightKnown_ = true;
    }
    return daylightCached_;
}

bool TerritoryFinder::CleanCallForLookup(QString& call, const QDate& date) const {
    return NormalizeStandIn(call, [&](const QString& part) { return countries_.FindEntryByCall(part, date) >= 0; });
}

bool TerritoryFinder::IsMaritimeMobile(const QString& call) {
    // Parts are separated by "/" or blanks; the first part never counts.
    qsizetype start = -1;
    for (qsizetype i = 0; i <= call.size(); ++i) {
        const bool separator = i == call.size() || call[i] == '/' || call[i] == ' ';
        if (!separator)
            continue;
        if (start >= 0 && i - start == 2 && call[start] == 'M' && call[start + 1] == 'M')
            return true;
        start = i + 1;
    }
    return false;
}

bool TerritoryFinder::FindUniqueCall(const QString& call, const QDate& date, TFindTerritory& result) const {
    return uniqueCalls_.FindUniqueCall(call, date, countries_, result);
}

bool TerritoryFinder::FindCountryByCallsign(const QString& call, const QDate& date, TFindTerritory& result) const {
    QString cleaned = call;
    CleanCallForLookup(cleaned, date); // on failure the call is used as given
    if (cleaned.size() < 2)
        return false;
    return countries_.FindCountryByCleanedCall(cleaned, date, result);
}

bool TerritoryFinder::FindCountryByPrefix(const QString& prefix, const QDate& date, TFindTerritory& result) const {
    return countries_.FindCountryByPrefix(prefix, date, result);
}

bool TerritoryFinder::FindProvinceByCallsign(const QString& call, const QDate& date, TFindTerritory& result) const {
    QString cleaned = call;
    CleanCallForLookup(cleaned, date);
    if (cleaned.size() < 2)
        return false;
    return provinces_.FindProvinceByCleanedCall(cleaned, date, result);
}

bool TerritoryFinder::FindProvinceByPrefix(const QString& prefix, const QDate& date, TFindTerritory& result) const {
    return provinces_.FindProvinceByPrefix(prefix, date, result);
}

bool TerritoryFinder::FindTerritory(const QString& call, const QDate& date, TFindTerritory& result) const {
    QString c = call.size() < 2 ? call.leftJustified(2, '0') : call;
    if (IsMaritimeMobile(c) || !IsCallSign(c))
        return false;
    bool found = FindUniqueCall(c, date, result);
    if (!found) {
        CleanCallForLookup(c, date);
        // The call is clean now; the finders by call would only clean it again.
        found = c.size() >= 2
            && (provinces_.FindProvinceByCleanedCall(c, date, result)
                || countries_.FindCountryByCleanedCall(c, date, result)
                || provinces_.FindProvinceByPrefix(c, date, result)
                || countries_.FindCountryByPrefix(c, date, result));
    }
    if (found && InDaylightTime() && !noDst_.contains(result.ARRLPrefix.toUpper()))
        result.TimeDiff += 1.0;
    return found;
}
