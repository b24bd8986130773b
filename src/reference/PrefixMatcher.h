#pragma once

#include "reference/CallPattern.h"

#include <QRegularExpression>
#include <QString>
#include <QStringList>
#include <array>
#include <functional>
#include <vector>

// Finds, for a call sign, the first entry (lowest index) whose prefix masks
// match it from the start and that the caller accepts (validity on a date).
// Masks are compiled once: most become fixed character-set sequences kept in
// a trie over the first characters; the rest stay regular expressions, kept in
// buckets of their possible first two characters.
class PrefixMatcher {
public:
    // Compiles the mask lists, one per entry index. Masks that do not compile
    // are skipped and described in Warnings(), one line each.
    void Build(const std::vector<QString>& prefixLists);
    void Clear();

    // Lowest entry index matching call for which accept(index) holds; -1 when none.
    template <typename Accept> int FindFirst(const QString& call, Accept&& accept) const;

    const QStringList& Warnings() const { return warnings_; }

    // Alphabet slot of a character: 0-9, A-Z, then one slot for all others.
    static int Slot(char16_t c) {
        if (c >= '0' && c <= '9')
            return c - '0';
        if (c >= 'A' && c <= 'Z')
            return 10 + (c - 'A');
        return kOtherSlot;
    }
    static constexpr int kSlots = 37;
    static constexpr int kOtherSlot = 36;
    static constexpr int kTrieDepth = 4;

private:
    struct Candidate {
        int Entry;
        int Sequence;
    };
    struct Node {
        std::array<int, kSlots> Children;
        std::vector<Candidate> Candidates;
        Node() { Children.fill(-1); }
    };
    struct RegexCandidate {
        int Entry;
        QRegularExpression Expression;
    };

    void Insert(int entry, int sequenceIndex);
    void InsertAt(int node, int depth, int limit, int entry, int sequenceIndex);
    void AddRegex(int entry, const QString& alternative);

    std::vector<PatternSequence> sequences_;
    std::vector<Node> nodes_;
    // Buckets of the first two alphabet slots (37 x 37) for masks left to the engine.
    std::vector<std::vector<int>> regexBuckets_;
    std::vector<RegexCandidate> regexes_;
    QStringList warnings_;
};

template <typename Accept> int PrefixMatcher::FindFirst(const QString& call, Accept&& accept) const {
    int best = -1;
    if (nodes_.empty() || call.isEmpty())
        return -1;
    auto scan = [&](const std::vector<Candidate>& list) {
        for (const Candidate& c : list) {
            if (best >= 0 && c.Entry >= best)
                break;
            if (sequences_[c.Sequence].Matches(call) && accept(c.Entry)) {
                best = c.Entry;
                break;
            }
        }
    };
    int node = 0;
    scan(nodes_[0].Candidates);
    const int depth = std::min<int>(kTrieDepth, static_cast<int>(call.size()));
    for (int i = 0; i < depth; ++i) {
        node = nodes_[node].Children[Slot(call[i].unicode())];
        if (node < 0)
            break;
        scan(nodes_[node].Candidates);
    }
    if (!regexes_.empty()) {
        const int second = call.size() > 1 ? Slot(call[1].unicode()) : kOtherSlot;
        for (int r : regexBuckets_[Slot(call[0].unicode()) * kSlots + second]) {
            const RegexCandidate& c = regexes_[r];
            if (best >= 0 && c.Entry >= best)
                break;
            if (c.Expression.match(call).hasMatch() && accept(c.Entry)) {
                best = c.Entry;
                break;
            }
        }
    }
    return best;
}
