/*
 * Expands a mask into the full list of fixed shapes it can match, so that a match is a plain
 * position-by-position set test. CallPattern::Parse runs the local Parser, in which alternation
 * calls branch, branch calls atom and quantifier, and a group in an atom calls alternation again.
 * All of them share one read position that only moves forward. Alternation adds the shapes of its
 * branches together, while a branch multiplies those of its atoms. A false from any step ends the
 * whole parse, so an alternative is either expanded completely or not at all.
 */
#include "reference/CallPattern.h"

#include <QStringList>

namespace {

// Bounds the expansion, because optional parts multiply: six optional characters in a row give 64
// shapes and still pass, a seventh would give 128 and is refused.
constexpr size_t kMaxSequences = 64;

CharSet Digits() {
    CharSet s;
    s.AddRange('0', '9');
    return s;
}

// The inverted form also holds code 127, so \W accepts characters beyond ASCII.
CharSet WordChars() {
    CharSet s;
    s.AddRange('0', '9');
    s.AddRange('A', 'Z');
    s.AddRange('a', 'z');
    s.Add('_');
    return s;
}

CharSet Spaces() {
    CharSet s;
    for (char c : {' ', '\t', '\n', '\r', '\f', '\v'})
        s.Add(c);
    return s;
}

// Recursive-descent reader over one alternative. Each parse step yields the
// list of fixed sequences the text so far can stand for.
class Parser {
public:
    explicit Parser(const QString& text) : text_(text) {}

    bool ParseAll(std::vector<PatternSequence>& out) {
        // Shapes are compared from the start of the call anyway, so a leading "^" adds nothing and
        // is skipped.
        if (Peek() == '^')
            ++pos_;
        std::vector<PatternSequence> result;
        if (!ParseAlternation(result))
            return false;
        // A branch also stops at ")", so an unmatched one, as in "K)A", leaves text unread and is
        // refused here.
        if (pos_ != text_.size())
            return false;
        out = std::move(result);
        return !out.empty();
    }

private:
    // Yields 0 at the end of the text, which equals none of the syntax characters, so callers can
    // compare without a length check.
    char16_t Peek() const { return pos_ < text_.size() ? text_[pos_].unicode() : 0; }
    bool AtEnd() const { return pos_ >= text_.size(); }

    bool ParseAlternation(std::vector<PatternSequence>& out) {
        std::vector<PatternSequence> branch;
        if (!ParseBranch(branch))
            return false;
        out.insert(out.end(), branch.begin(), branch.end());
        while (Peek() == '|') {
            ++pos_;
            branch.clear();
            if (!ParseBranch(branch))
                return false;
            out.insert(out.end(), branch.begin(), branch.end());
            // A single branch is already limited by ParseBranch; this limits the sum over the
            // branches.
            if (out.size() > kMaxSequences)
                return false;
        }
        return true;
    }

    bool ParseBranch(std::vector<PatternSequence>& out) {
        // Starts with one empty shape so that the first atom has something to extend. "[KN]A?"
        // becomes one shape of one position, then two shapes: the set alone and the set followed
        // by A. An empty branch keeps the empty shape, which Parse later refuses.
        out.assign(1, PatternSequence{});
        while (!AtEnd() && Peek() != '|' && Peek() != ')') {
            if (Peek() == '$') {
                ++pos_;
                // "$" is accepted only as the last sign of its branch.
                if (!AtEnd() && Peek() != '|' && Peek() != ')')
                    return false;
                for (auto& s : out)
                    s.AnchoredAtEnd = true;
                continue;
            }
            std::vector<PatternSequence> atom;
            if (!ParseAtom(atom) || !ApplyQuantifier(atom))
                return false;
            std::vector<PatternSequence> next;
            for (const auto& head : out) {
                // Reached when a group with "$" inside is followed by more, as in "(K$|N)A":
                // nothing can follow an anchored shape.
                if (head.AnchoredAtEnd)
                    return false;
                for (const auto& tail : atom) {
                    PatternSequence s = head;
                    s.Positions.insert(s.Positions.end(), tail.Positions.begin(), tail.Positions.end());
                    // The heads are unanchored here, so the anchor can come only from the new
                    // tail, for instance a closing group "(A|B$)".
                    s.AnchoredAtEnd = tail.AnchoredAtEnd;
                    next.push_back(std::move(s));
                    if (next.size() > kMaxSequences)
                        return false;
                }
            }
            out = std::move(next);
        }
        return true;
    }

    // Reads one unit without its quantifier. A group hands back all the shapes of its alternation,
    // everything else exactly one shape with a single position.
    bool ParseAtom(std::vector<PatternSequence>& out) {
        const char16_t c = Peek();
        if (c == '(') {
            ++pos_;
            if (Peek() == '?') {
                // Only the non-capturing group "(?:" is a plain group.
                if (pos_ + 1 < text_.size() && text_[pos_ + 1] == ':')
                    pos_ += 2;
                else
                    return false;
            }
            if (!ParseAlternation(out) || Peek() != ')')
                return false;
            ++pos_;
            return true;
        }
        CharSet set;
        if (c == '[') {
            if (!ParseSet(set))
                return false;
        } else if (c == '\\') {
            if (!ParseEscape(set))
                return false;
        } else if (c == '.') {
            ++pos_;
            set = CharSet::Any();
        } else if (c == '*' || c == '+' || c == '?' || c == '{' || c == '^' || c == ']' || c == '}') {
            // A quantifier with nothing before it, a "^" inside the mask or a stray closing
            // bracket is refused rather than taken literally.
            return false;
        } else {
            ++pos_;
            set.Add(CharSet::Code(c));
        }
        PatternSequence s;
        s.Positions.push_back(set);
        out.assign(1, s);
        return true;
    }

    // Expects the position on the backslash and leaves it behind the escaped character. ParseSet
    // uses it too, so an escape means the same inside and outside brackets.
    bool ParseEscape(CharSet& set) {
        ++pos_;
        if (AtEnd())
            return false;
        const char16_t e = text_[pos_++].unicode();
        switch (e) {
        case 'd':
            set = Digits();
            return true;
        case 'D':
            set = Digits().Inverted();
            return true;
        case 'w':
            set = WordChars();
            return true;
        case 'W':
            set = WordChars().Inverted();
            return true;
        case 's':
            set = Spaces();
            return true;
        case 'S':
            set = Spaces().Inverted();
            return true;
        default:
            // Letters and digits after a backslash are classes, anchors or
            // references we do not know: leave them to the engine.
            if ((e >= 'a' && e <= 'z') || (e >= 'A' && e <= 'Z') || (e >= '0' && e <= '9'))
                return false;
            // Only escaped punctuation and other signs get here, so "\." is a literal dot.
            set.Add(CharSet::Code(e));
            return true;
        }
    }

    bool ParseSet(CharSet& set) {
        ++pos_; // '['
        bool negate = false;
        if (Peek() == '^') {
            negate = true;
            ++pos_;
        }
        // A "]" directly after "[" or "[^" is a member of the set and does not close it.
        bool first = true;
        while (!AtEnd() && (Peek() != ']' || first)) {
            first = false;
            int low;
            if (Peek() == '\\') {
                CharSet escaped;
                if (!ParseEscape(escaped))
                    return false;
                // A class inside a set cannot start a range.
                if (escaped.Low & (escaped.Low - 1) || escaped.High & (escaped.High - 1) ||
                    (escaped.Low && escaped.High)) {
                    // x & (x - 1) clears the lowest set bit, so a remainder, or bits in both
                    // words, means more than one character: the escape was a class such as \d and
                    // is merged whole.
                    set.Unite(escaped);
                    continue;
                }
                // Turns the single set bit back into its character code: "\." has bit 46 of the
                // low word and gives 46, "\_" has bit 31 of the high word and gives 64 + 31 = 95.
                // The set is never empty here, which the bit count needs.
                low = escaped.Low ? __builtin_ctzll(escaped.Low) : 64 + __builtin_ctzll(escaped.High);
            } else {
                low = CharSet::Code(text_[pos_++].unicode());
            }
            // A hyphen right before the closing bracket is a literal member, so "[A-]" holds A and
            // the hyphen.
            if (Peek() == '-' && pos_ + 1 < text_.size() && text_[pos_ + 1] != ']') {
                ++pos_;
                int high;
                if (Peek() == '\\') {
                    ++pos_;
                    if (AtEnd())
                        return false;
                    high = CharSet::Code(text_[pos_++].unicode());
                } else {
                    high = CharSet::Code(text_[pos_++].unicode());
                }
                if (high < low)
                    return false; // not a valid range: the engine reports it
                set.AddRange(low, high);
            } else {
                set.Add(low);
            }
        }
        // The loop also ends when the text runs out, which leaves the set unclosed.
        if (Peek() != ']')
            return false;
        ++pos_;
        if (negate)
            set = set.Inverted();
        return !set.Empty();
    }

    // Takes one or two digits. No digits is a failure, so the open forms "{,3}" and "{2,}" are
    // refused.
    bool ReadNumber(int& value) {
        const qsizetype start = pos_;
        while (!AtEnd() && Peek() >= '0' && Peek() <= '9')
            ++pos_;
        if (pos_ == start || pos_ - start > 2)
            return false;
        value = text_.mid(start, pos_ - start).toInt();
        return true;
    }

    // Replaces the atom's shapes by those of all its permitted repetitions; without a quantifier
    // the atom stays as it is.
    bool ApplyQuantifier(std::vector<PatternSequence>& atom) {
        int low = 1;
        int high = 1;
        if (Peek() == '?') {
            ++pos_;
            low = 0;
        } else if (Peek() == '{') {
            ++pos_;
            if (!ReadNumber(low))
                return false;
            // "{n}" means exactly n, so the upper bound follows the lower one unless a comma
            // brings its own.
            high = low;
            if (Peek() == ',') {
                ++pos_;
                if (!ReadNumber(high))
                    return false;
            }
            if (Peek() != '}' || high < low || high > 8)
                return false;
            ++pos_;
        } else if (Peek() == '*' || Peek() == '+') {
            return false;
        } else {
            return true;
        }
        if (Peek() == '?' || Peek() == '+' || Peek() == '*' || Peek() == '{')
            return false; // lazy or nested quantifiers
        std::vector<PatternSequence> result;
        std::vector<PatternSequence> repeated(1, PatternSequence{});
        // At the top of each round, repeated holds the atom written count times. For "\d{1,2}"
        // round 0 adds nothing, round 1 adds one digit and round 2 adds two digits. With "?" round
        // 0 already adds the empty shape.
        for (int count = 0; count <= high; ++count) {
            if (count >= low)
                result.insert(result.end(), repeated.begin(), repeated.end());
            if (count == high)
                break;
            std::vector<PatternSequence> next;
            for (const auto& head : repeated)
                for (const auto& tail : atom) {
                    // An anchored shape cannot be repeated, so even "(A$)?" is left to the engine.
                    if (tail.AnchoredAtEnd)
                        return false;
                    PatternSequence s = head;
                    s.Positions.insert(s.Positions.end(), tail.Positions.begin(), tail.Positions.end());
                    next.push_back(std::move(s));
                }
            repeated = std::move(next);
            // Counts the shapes collected so far plus the next round's, which stops the growth
            // before another multiplication.
            if (result.size() + repeated.size() > kMaxSequences)
                return false;
        }
        atom = std::move(result);
        return true;
    }

    // Only a reference, so the text must outlive the parser; in Parse both last for the same call.
    const QString& text_;
    qsizetype pos_ = 0;
};

} // namespace

// A call longer than the shape still matches unless the shape is anchored: a shape for "DL"
// accepts DL1ABC, one for "DL$" does not. The length test comes first because the loop reads one
// character for each position.
bool PatternSequence::Matches(const QString& call) const {
    const size_t n = Positions.size();
    if (static_cast<size_t>(call.size()) < n || (AnchoredAtEnd && static_cast<size_t>(call.size()) != n))
        return false;
    const QChar* data = call.constData();
    for (size_t i = 0; i < n; ++i)
        if (!Positions[i].Contains(data[i].unicode()))
            return false;
    return true;
}

bool CallPattern::Parse(const QString& alternative, std::vector<PatternSequence>& sequences) {
    // Cleared before parsing, so that a failure cannot leave shapes of an earlier mask behind.
    sequences.clear();
    Parser parser(alternative);
    std::vector<PatternSequence> result;
    if (!parser.ParseAll(result))
        return false;
    // A sequence of length 0 would match every call; that is a mask fault the
    // engine path reports more plainly.
    for (const auto& s : result)
        if (s.Positions.empty())
            return false;
    sequences = std::move(result);
    return true;
}

// Cuts only at bars outside all nesting: "K|N[A|B]|(W|X)" gives "K", "N[A|B]" and "(W|X)".
QStringList CallPattern::SplitAlternatives(const QString& prefixList) {
    QStringList parts;
    QString current;
    int depth = 0;
    bool inSet = false;
    for (qsizetype i = 0; i < prefixList.size(); ++i) {
        const QChar c = prefixList[i];
        // An escaped character is copied together with its backslash, so "\|" does not split and
        // "\[" does not open a set.
        if (c == '\\' && i + 1 < prefixList.size()) {
            current += c;
            current += prefixList[++i];
            continue;
        }
        // Inside a set parentheses and bars are plain characters, so only "]" matters until it
        // closes.
        if (inSet) {
            if (c == ']')
                inSet = false;
        } else if (c == '[') {
            inSet = true;
        } else if (c == '(') {
            ++depth;
        } else if (c == ')') {
            --depth;
        } else if (c == '|' && depth == 0) {
            if (!current.trimmed().isEmpty())
                parts.append(current.trimmed());
            current.clear();
            continue;
        }
        current += c;
    }
    // The last alternative has no bar after it and is added here.
    if (!current.trimmed().isEmpty())
        parts.append(current.trimmed());
    return parts;
}
