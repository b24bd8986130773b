#include "reference/PrefixMatcher.h"

#include <algorithm>

namespace {

constexpr int kExpansionLimit = 1024;

// The alphabet reached a character set reaches.
std::vector<int> SlotsOf(const CharSet& set) {
    std::vector<int> reached;
    for (int c = '0'; c <= '9'; ++c)
        if (set.Contains(c))
            reached.push_back(PrefixMatcher::Slot(c));
    for (int c = 'A'; c <= 'Z'; ++c)
        if (set.Contains(c))
            reached.push_back(PrefixMatcher::Slot(c));
    CharSet others = set;
    CharSet alnum;
    alnum.AddRange('0', '9');
    alnum.AddRange('A', 'Z');
    others.Low &= ~alnum.Low;
    others.High &= ~alnum.High;
    if (!others.Empty())
        reached.push_back(PrefixMatcher::kOtherSlot);
    return reached;
}

// First two alphabet reached a regular expression can begin with, read the way
// the bucket index reads masks: a bracket set, or a single character. Anything
// else (groups, classes) may begin with any character.
std::vector<int> LeadingSlots(const QString& text, qsizetype& pos) {
    std::vector<int> all(PrefixMatcher::kSlots);
    for (int i = 0; i < PrefixMatcher::kSlots; ++i)
        all[i] = i;
    while (pos < text.size() && text[pos] == '^')
        ++pos;
    if (pos >= text.size())
        return all;
    const QChar c = text[pos];
    if (c == '[') {
        const qsizetype end = text.indexOf(']', pos + 1);
        if (end < 0 || text[pos + 1] == '^' || text.mid(pos + 1, end - pos - 1).contains('\\'))
            return all;
        std::vector<PatternSequence> seq;
        if (!CallPattern::Parse(text.mid(pos, end - pos + 1), seq))
            return all;
        pos = end + 1;
        if (pos < text.size() && QStringLiteral("?*{").contains(text[pos]))
            return all;
        return SlotsOf(seq.front().Positions.front());
    }
    if (QStringLiteral("()\\.|?*+{$").contains(c))
        return all;
    ++pos;
    if (pos < text.size() && QStringLiteral("?*{").contains(text[pos]))
        return all;
    return {PrefixMatcher::Slot(c.unicode())};
}

} // namespace

void PrefixMatcher::Clear() {
    sequences_.clear();
    nodes_.clear();
    regexBuckets_.clear();
    regexes_.clear();
    warnings_.clear();
}

void PrefixMatcher::Build(const std::vector<QString>& prefixLists) {
    Clear();
    nodes_.emplace_back();
    regexBuckets_.assign(kSlots * kSlots, {});
    for (int entry = 0; entry < static_cast<int>(prefixLists.size()); ++entry) {
        for (const QString& alternative : CallPattern::SplitAlternatives(prefixLists[entry])) {
            std::vector<PatternSequence> parsed;
            if (!CallPattern::Parse(alternative, parsed)) {
                AddRegex(entry, alternative);
                continue;
            }
            for (auto& s : parsed) {
                sequences_.push_back(std::move(s));
                Insert(entry, static_cast<int>(sequences_.size()) - 1);
            }
        }
    }
    // Entries were added in ascending order, so every candidate list is sorted;
    // a sequence can reach one node twice only through equal reached, drop those.
    for (Node& n : nodes_) {
        auto same = [](const Candidate& a, const Candidate& b) {
            return a.Entry == b.Entry && a.Sequence == b.Sequence;
        };
        n.Candidates.erase(std::unique(n.Candidates.begin(), n.Candidates.end(), same), n.Candidates.end());
    }
}

void PrefixMatcher::Insert(int entry, int sequenceIndex) {
    const auto& positions = sequences_[sequenceIndex].Positions;
    // Go as deep as the trie allows while the expansion of sets stays small.
    int depth = std::min<int>(kTrieDepth, static_cast<int>(positions.size()));
    while (depth > 0) {
        long long product = 1;
        for (int i = 0; i < depth && product <= kExpansionLimit; ++i)
            product *= static_cast<long long>(SlotsOf(positions[i]).size());
        if (product <= kExpansionLimit)
            break;
        --depth;
    }
    InsertAt(0, 0, depth, entry, sequenceIndex);
}

void PrefixMatcher::InsertAt(int node, int depth, int limit, int entry, int sequenceIndex) {
    if (depth == limit) {
        nodes_[node].Candidates.push_back({entry, sequenceIndex});
        return;
    }
    for (int slot : SlotsOf(sequences_[sequenceIndex].Positions[depth])) {
        int child = nodes_[node].Children[slot];
        if (child < 0) {
            child = static_cast<int>(nodes_.size());
            nodes_.emplace_back();
            nodes_[node].Children[slot] = child;
        }
        InsertAt(child, depth + 1, limit, entry, sequenceIndex);
    }
}

void PrefixMatcher::AddRegex(int entry, const QString& alternative) {
    QRegularExpression expression(QStringLiteral("^(?:") + alternative + QLatin1Char(')'));
    if (!expression.isValid()) {
        warnings_.append(QStringLiteral("Entry %1: mask \"%2\" is not a valid expression (%3); skipped")
                             .arg(entry)
                             .arg(alternative, expression.errorString()));
        return;
    }
    expression.optimize();
    const int index = static_cast<int>(regexes_.size());
    regexes_.push_back({entry, expression});
    qsizetype pos = 0;
    const std::vector<int> first = LeadingSlots(alternative, pos);
    std::vector<int> second = LeadingSlots(alternative, pos);
    // A mask of one character reaches every second character, and calls of
    // one character (no second) sit in the "other" column.
    for (int a : first)
        for (int b : second) {
            auto& bucket = regexBuckets_[a * kSlots + b];
            if (bucket.empty() || bucket.back() != index)
                bucket.push_back(index);
        }
}
