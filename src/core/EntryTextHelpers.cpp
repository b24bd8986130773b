#include "core/EntryTextHelpers.h"

#include <QStringView>

#include <algorithm>
#include <array>

namespace {

// Position for position the same keys: the Russian layout and the Latin keys
// under them. Only the first 33 Latin keys are reachable.
constexpr QStringView kRussianLayout = u"ЙЦУКЕНГШЩЗХЪФЫВАПРОЛДЖЭЯЧСМИТЬБЮ.";
constexpr QStringView kPlainKeys = u"QWERTYUIOP[]ASDFGHJKL;'ZXCVBNM,../";
constexpr QStringView kCallKeys = u"QWERTYUIOP[]ASDFGHJKL;'ZXCVBNM,./";

constexpr QStringView kLowerCyrillic = u"абвгдеёжзийклмнопрстуфхцчшщьыъэюя";
constexpr QStringView kUpperCyrillic = u"АБВГДЕЁЖЗИЙКЛМНОПРСТУФХЦЧШЩЬЫЪЭЮЯ";
constexpr std::array<const char*, 33> kLatin = {
    "a", "b", "v", "g", "d", "e",  "yo", "zh", "z",  "i",    "y", "k", "l", "m", "n",  "o", "p",
    "r", "s", "t", "u", "f", "kh", "ts", "ch", "sh", "shch", "'", "y", "'", "e", "yu", "ya"};

// Kept in lower case by the QTH capitalisation, checked in this order.
constexpr std::array<QStringView, 16> kPlaceAbbreviations = {u"п",   u"пос", u"с",  u"о-в", u"р",   u"ст",
                                                             u"оз",  u"пгт", u"г",  u"д",   u"дер", u"isl",
                                                             u"р-н", u"км",  u"km", u"nr"};

// Letter case changed character by character, so the length (and with it the
// caret position) never changes.
QString ToUpper(QString text) {
    for (QChar& c : text)
        c = c.toUpper();
    return text;
}

QString ToLower(QString text) {
    for (QChar& c : text)
        c = c.toLower();
    return text;
}

// Trims control characters and blanks like the classic Trim.
QString TrimBlanks(const QString& text) {
    qsizetype begin = 0;
    qsizetype end = text.size();
    while (begin < end && text[begin].unicode() <= ' ')
        ++begin;
    while (end > begin && text[end - 1].unicode() <= ' ')
        --end;
    return text.mid(begin, end - begin);
}

QString MapLayout(const QString& text, QStringView latinKeys) {
    QString result = ToUpper(text);
    for (QChar& c : result) {
        const qsizetype at = kRussianLayout.indexOf(c);
        if (at >= 0)
            c = latinKeys[at];
    }
    return result;
}

bool IsWordSeparator(QChar c) {
    return c == ' ' || c == '-' || c == '.';
}

QString CapitalizeWords(const QString& text) {
    QString result = ToLower(text);
    bool wordStart = true;
    for (QChar& c : result) {
        if (IsWordSeparator(c)) {
            wordStart = true;
        } else {
            if (wordStart)
                c = c.toUpper();
            wordStart = false;
        }
    }
    return result;
}

QString LowerPlaceAbbreviations(QString text) {
    for (const QStringView abbreviation : kPlaceAbbreviations) {
        const QString listed = abbreviation.toString();
        const qsizetype length = listed.size();
        if (text.size() > length && ToUpper(text.left(length)) == ToUpper(listed) &&
            (text[length] == ' ' || text[length] == '.'))
            text = ToLower(text.left(length)) + text.mid(length);
        text.replace(' ' + listed + ' ', ' ' + listed + ' ', Qt::CaseInsensitive);
        text.replace(' ' + listed + '.', ' ' + listed + '.', Qt::CaseInsensitive);
    }
    return text;
}

EditedText Capitalize(const QString& text, int cursor, bool places) {
    if (text.isEmpty())
        return {text, cursor};
    const bool endedWithBlank = text.endsWith(' ');
    QString result = CapitalizeWords(text);
    if (places)
        result = LowerPlaceAbbreviations(result);
    result = TrimBlanks(result);
    if (endedWithBlank)
        result += ' ';
    return {result, std::clamp(cursor, 0, static_cast<int>(result.size()))};
}

QChar Clamp(int code, char low, char high) {
    return QChar(std::clamp(code, static_cast<int>(low), static_cast<int>(high)));
}

} // namespace

QString FixRussianLayoutText(const QString& text) {
    return MapLayout(text, kPlainKeys);
}

QString FixRussianLayoutButtonText(const QString& text) {
    return MapLayout(text, kCallKeys);
}

EditedText FixRussianLayoutEdit(const QString& text, int cursor) {
    return {FixRussianLayoutText(text), cursor};
}

EditedText FixRussianLayoutDxEdit(const QString& text, int cursor) {
    return FixRussianLayoutEdit(text, cursor);
}

EditedText FixRussianLayoutDxButtonEdit(const QString& text, int cursor) {
    return {FixRussianLayoutButtonText(text), cursor};
}

EditedText CapitalizeEdit(const QString& text, int cursor) {
    return Capitalize(text, cursor, false);
}

EditedText CapitalizeQthEdit(const QString& text, int cursor) {
    return Capitalize(text, cursor, true);
}

QString TransliterateCyrillic(const QString& text) {
    QString result;
    result.reserve(text.size() * 2);
    for (const QChar c : text) {
        if (const qsizetype lower = kLowerCyrillic.indexOf(c); lower >= 0) {
            result += QLatin1String(kLatin[lower]);
        } else if (const qsizetype upper = kUpperCyrillic.indexOf(c); upper >= 0) {
            QString latin = QLatin1String(kLatin[upper]);
            latin[0] = latin[0].toUpper();
            result += latin;
        } else {
            result += c;
        }
    }
    return result;
}

QString StepRst(const QString& report, RstDirection direction) {
    if (report.size() < 2)
        return report;
    // Readability 1..5; anything at or below "0" counts as the lowest.
    const QChar readability = Clamp(report[0].unicode(), '1', '5');
    const int step = direction == RstDirection::Up ? 1 : -1;
    const QChar strength = Clamp(report[1].unicode() + step, '1', '9');
    QString result = QString(readability) + strength;
    if (report.size() > 2)
        result += Clamp(report[2].unicode(), '1', '9');
    return result;
}

namespace {

// Both cases of both layouts, position for position the same key.
constexpr QStringView kLatinKeys = u"QWERTYUIOP[]ASDFGHJKL;'ZXCVBNM,./qwertyuiop[]asdfghjkl;'zxcvbnm,./";
constexpr QStringView kCyrillicKeys = u"ЙЦУКЕНГШЩЗХЪФЫВАПРОЛДЖЭЯЧСМИТЬБЮ.йцукенгшщзхъфывапролджэячсмитьбю.";
static_assert(kLatinKeys.size() == kCyrillicKeys.size());

QChar MapKey(QChar c, QStringView from, QStringView to) {
    const qsizetype at = from.indexOf(c);
    return at >= 0 ? to[at] : c;
}

} // namespace

QString SwapKeyboardLayout(const QString& text) {
    QString result = text;
    for (QChar& c : result) {
        if (kLatinKeys.contains(c))
            c = MapKey(c, kLatinKeys, kCyrillicKeys);
        else
            c = MapKey(c, kCyrillicKeys, kLatinKeys);
    }
    if (!result.isEmpty())
        result[0] = result[0].toUpper();
    return result;
}

QString MapTypedText(const QString& text, TypingLayout layout) {
    if (layout == TypingLayout::AsTyped)
        return text;
    const QStringView from = layout == TypingLayout::Cyrillic ? kLatinKeys : kCyrillicKeys;
    const QStringView to = layout == TypingLayout::Cyrillic ? kCyrillicKeys : kLatinKeys;
    QString result = text;
    for (QChar& c : result) {
        // A key typed without Shift gives the lower-case letter: the punctuation
        // keys stand in both halves, so the lower half is searched first.
        const qsizetype at = from.lastIndexOf(c);
        if (at >= 0)
            c = to[at];
    }
    return result;
}

bool IsLayoutKeyText(const QString& text) {
    return text.size() == 1 && (kLatinKeys.contains(text[0]) || kCyrillicKeys.contains(text[0]));
}
