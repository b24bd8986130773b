/*
 * Writes call masks as pattern text and does set arithmetic on sequences, in which each position
 * holds the characters allowed there. A sequence stands for the calls that begin with it, or, when
 * anchored, for those that end with its last position. Within keeps the calls that begin with a
 * literal, Without and CarveOut remove them, and Merged joins sequences that differ in one
 * position only. FromSequence turns a result into text.
 */
#include "MaskText.h"

#include <QByteArray>
#include <QHash>
#include <algorithm>

namespace MaskText {

namespace {

// Only these characters are written without a backslash, and only these form ranges.
bool IsAlnum(QChar c) {
    return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z');
}

// The characters with which CarveOut lets a call continue after the part it shares with the longer
// prefix.
CharSet CallCharacters() {
    CharSet s;
    s.AddRange('0', '9');
    s.AddRange('A', 'Z');
    return s;
}

// A single member is written bare, several as a class: A, B, C and E give "[A-CE]", while A and B
// alone give "[AB]".
QString SetText(const CharSet& set) {
    QString members;
    int count = 0;
    // Walking the codes upwards leaves the members sorted, which the search for runs below depends
    // on.
    for (int c = 32; c < 127; ++c)
        if (set.Contains(static_cast<char16_t>(c))) {
            ++count;
            members += QChar(c);
        }
    if (count == 1)
        return IsAlnum(members[0]) ? members : QStringLiteral("\\") + members;
    // Runs of three or more become ranges.
    QString text = QStringLiteral("[");
    for (qsizetype i = 0; i < members.size();) {
        qsizetype j = i;
        // A run needs neighbouring codes, and 9 and A are not neighbours, so no range crosses from
        // digits to letters.
        while (j + 1 < members.size() && members[j + 1].unicode() == members[j].unicode() + 1 &&
               IsAlnum(members[j + 1]) && IsAlnum(members[i]))
            ++j;
        auto put = [&](QChar c) { text += IsAlnum(c) ? QString(c) : QStringLiteral("\\") + c; };
        if (j - i >= 2) {
            put(members[i]);
            text += '-';
            put(members[j]);
        } else {
            for (qsizetype k = i; k <= j; ++k)
                put(members[k]);
        }
        i = j + 1;
    }
    return text + ']';
}

} // namespace

QString FromSequence(const PatternSequence& sequence) {
    QString text;
    for (const CharSet& set : sequence.Positions)
        text += SetText(set);
    if (sequence.AnchoredAtEnd)
        text += '$';
    return text;
}

// "K#%" becomes "K[0-9][A-Z]". Other characters are copied without a backslash, unlike in
// FromLiteral.
QString FromAreaMask(const QString& mask) {
    QString text;
    for (QChar c : mask) {
        if (c == '%')
            text += QStringLiteral("[A-Z]");
        else if (c == '#')
            text += QStringLiteral("[0-9]");
        else if (c == '?')
            text += QStringLiteral("[0-9A-Z]");
        else
            text += c;
    }
    return text;
}

QString FromLiteral(const QString& prefix) {
    QString text;
    for (QChar c : prefix)
        text += IsAlnum(c) ? QString(c) : QStringLiteral("\\") + c;
    return text;
}

bool MatchesStartOf(const PatternSequence& sequence, const QString& literal) {
    // The literal may be longer than the sequence but not shorter, which also keeps the index
    // below within the literal.
    if (literal.size() < static_cast<qsizetype>(sequence.Positions.size()))
        return false;
    for (size_t i = 0; i < sequence.Positions.size(); ++i)
        if (!sequence.Positions[i].Contains(literal[static_cast<qsizetype>(i)].unicode()))
            return false;
    return true;
}

// Splits the sequence by the point at which a call leaves the longer prefix. K without "KH6" gives
// four parts: K alone, K with any next character but H, KH alone, and KH with any next character
// but 6. The parts do not overlap.
std::vector<PatternSequence> CarveOut(const PatternSequence& sequence, const QString& longer) {
    std::vector<PatternSequence> result;
    // Nothing to remove: an anchored sequence ends too early, or the prefix does not match, or it
    // is no longer than the sequence. Without handles a literal of equal length itself.
    if (sequence.AnchoredAtEnd || !MatchesStartOf(sequence, longer) ||
        longer.size() <= static_cast<qsizetype>(sequence.Positions.size())) {
        result.push_back(sequence);
        return result;
    }
    // The call that ends here is not the longer prefix's.
    PatternSequence exact = sequence;
    exact.AnchoredAtEnd = true;
    result.push_back(exact);
    PatternSequence walk = sequence;
    for (qsizetype i = static_cast<qsizetype>(sequence.Positions.size()); i < longer.size(); ++i) {
        CharSet other = CallCharacters();
        const int code = CharSet::Code(longer[i].unicode());
        CharSet own;
        own.Add(code);
        // The members are bits spread over Low and High, so both words have to be masked.
        other.Low &= ~own.Low;
        other.High &= ~own.High;
        PatternSequence branch = walk;
        branch.Positions.push_back(other);
        result.push_back(branch);
        walk.Positions.push_back(own);
        // No stop after the last character: that call is the longer prefix itself and has to stay
        // out.
        if (i + 1 < longer.size()) {
            PatternSequence stop = walk;
            stop.AnchoredAtEnd = true;
            result.push_back(stop);
        }
    }
    return result;
}

// "[A-Z][0-9]" within "K" gives "K[0-9]", and within "K1A" it gives "K1A", because characters past
// the end are appended. The result is empty when a position excludes the literal's character, or
// when the sequence is anchored and shorter than the literal.
std::vector<PatternSequence> Within(const PatternSequence& sequence, const QString& literal) {
    const auto length = static_cast<qsizetype>(sequence.Positions.size());
    if (sequence.AnchoredAtEnd && literal.size() > length)
        return {};
    PatternSequence part = sequence;
    for (qsizetype i = 0; i < literal.size(); ++i) {
        CharSet own;
        own.Add(CharSet::Code(literal[i].unicode()));
        if (i >= length) {
            part.Positions.push_back(own);
        } else {
            if (!sequence.Positions[static_cast<size_t>(i)].Contains(literal[i].unicode()))
                return {};
            part.Positions[static_cast<size_t>(i)] = own;
        }
    }
    return {part};
}

// "[AB][12]" without "A1" gives "B[12]" and "A2". The result is empty when every call of the
// sequence begins with the literal.
std::vector<PatternSequence> Without(const PatternSequence& sequence, const QString& literal) {
    if (literal.size() > static_cast<qsizetype>(sequence.Positions.size()))
        return CarveOut(sequence, literal);
    std::vector<PatternSequence> result;
    // One position that excludes the literal's character means no call is shared, so the sequence
    // comes back whole. This has to be settled before any branch is built.
    for (qsizetype i = 0; i < literal.size(); ++i)
        if (!sequence.Positions[static_cast<size_t>(i)].Contains(literal[i].unicode())) {
            result.push_back(sequence);
            return result;
        }
    // Calls that leave the literal at position i keep the sequence's own
    // characters there, minus the literal's.
    PatternSequence walk = sequence;
    for (qsizetype i = 0; i < literal.size(); ++i) {
        const auto at = static_cast<size_t>(i);
        CharSet own;
        own.Add(CharSet::Code(literal[i].unicode()));
        PatternSequence branch = walk;
        branch.Positions[at].Low &= ~own.Low;
        branch.Positions[at].High &= ~own.High;
        // A position with no characters left would match no call, so that branch is dropped.
        if (!branch.Positions[at].Empty())
            result.push_back(branch);
        // Later branches keep the literal's character here, so they cannot overlap this one.
        walk.Positions[at] = own;
    }
    return result;
}

// Sequences that agree everywhere but in one position become one: "B1" and "B2" give "B[12]". The
// calls covered stay the same, and duplicates collapse into one.
std::vector<PatternSequence> Merged(std::vector<PatternSequence> sequences) {
    // The sequence without position i, as a key; position i itself unites.
    auto keyWithout = [](const PatternSequence& s, size_t i) {
        QByteArray key;
        // The anchor belongs to the key, since a call that ends here must not be joined with one
        // that may go on.
        key.append(s.AnchoredAtEnd ? '$' : '.');
        for (size_t p = 0; p < s.Positions.size(); ++p) {
            if (p == i) {
                key.append('*');
                continue;
            }
            key.append(reinterpret_cast<const char*>(&s.Positions[p].Low), sizeof(s.Positions[p].Low));
            key.append(reinterpret_cast<const char*>(&s.Positions[p].High), sizeof(s.Positions[p].High));
        }
        return key;
    };
    // Uniting at a later position can make two sequences equal at an earlier one, so the passes
    // repeat until one changes nothing. Each union removes a sequence, so this ends.
    for (bool merged = true; merged;) {
        merged = false;
        size_t longest = 0;
        for (const PatternSequence& s : sequences)
            longest = std::max(longest, s.Positions.size());
        for (size_t i = 0; i < longest; ++i) {
            QHash<QByteArray, size_t> first; // key -> index of the sequence kept
            std::vector<PatternSequence> next;
            for (PatternSequence& s : sequences) {
                if (i >= s.Positions.size()) {
                    next.push_back(std::move(s));
                    continue;
                }
                const QByteArray key = keyWithout(s, i);
                const auto it = first.constFind(key);
                if (it == first.constEnd()) {
                    // Taken before the push, the size is the index the sequence is about to get in
                    // next.
                    first.insert(key, next.size());
                    next.push_back(std::move(s));
                } else {
                    next[*it].Positions[i].Unite(s.Positions[i]);
                    merged = true;
                }
            }
            sequences = std::move(next);
        }
    }
    return sequences;
}

} // namespace MaskText
