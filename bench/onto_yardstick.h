#pragma once
// The search for a shortest orphan as it was before its sets were read a word at a time and its
// finders kept: the yardstick of the onto benchmarks. Kept here only to be measured against.
#include "debruijn/onto.h"

#include <algorithm>
#include <array>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace kesh::debruijn::yardstick {

namespace detail {

using NodeSet = std::array<uint64_t, BASE_NODES / 64>;

struct NodeSetHash {
    size_t operator()(const NodeSet& s) const {
        uint64_t h = 0x9E3779B97F4A7C15u;
        for (uint64_t w : s) h = (h ^ w) * 0xBF58476D1CE4E5B9u, h ^= h >> 31;
        return static_cast<size_t>(h);
    }
};

// The different sets of the blocks of one length, each with the set and cell of the
// length before that it came from (so one block for each set can be written out).
struct Level {
    std::vector<NodeSet> sets;
    std::vector<uint32_t> parent;
    std::vector<uint8_t> cell;
};

// Reading forwards appends a cell: the links out of the set labelled with it lead to the next
// set. Reading backwards prepends one: the next set is the nodes with such a link into it.
NodeSet readCell(const RuleTable& rule, const NodeSet& s, int cell, bool forwards) {
    NodeSet next{};
    for (int word = 0; word < static_cast<int>(s.size()); ++word)
        for (uint64_t bits = s[word]; bits; bits &= bits - 1) {
            const uint32_t node = static_cast<uint32_t>(64 * word + __builtin_ctzll(bits));
            for (uint32_t c = 0; c < 2; ++c) {
                // Forwards: the link node -> (node, c); backwards: the link (c, node) -> node.
                const uint32_t link = forwards ? node << 1 | c : node | c << (2 * BASE_RADIUS);
                if (rule[link] != cell) continue;
                const uint32_t reach = forwards ? link & (BASE_NODES - 1) : link >> 1;
                next[reach >> 6] |= uint64_t{1} << (reach & 63);
            }
        }
    return next;
}

Level nextLevel(const RuleTable& rule, const Level& level, bool forwards) {
    Level next;
    std::unordered_map<NodeSet, uint32_t, NodeSetHash> index;
    for (uint32_t i = 0; i < level.sets.size(); ++i)
        for (int cell = 0; cell < 2; ++cell) {
            const NodeSet s = readCell(rule, level.sets[i], cell, forwards);
            if (!index.emplace(s, static_cast<uint32_t>(next.sets.size())).second) continue;
            next.sets.push_back(s);
            next.parent.push_back(i);
            next.cell.push_back(static_cast<uint8_t>(cell));
        }
    return next;
}

// The block of set i of levels[k], in reading order (backward blocks read right to left).
Cells blockOf(const std::vector<Level>& levels, size_t k, uint32_t i, bool forwards) {
    Cells cells;
    for (; k > 0; i = levels[k].parent[i], --k) cells.push_back(levels[k].cell[i]);
    if (forwards) std::reverse(cells.begin(), cells.end());
    return cells;
}

// Finds a set of `right` with no node of the set `left`: for each 64 sets of `right`, the
// union over the nodes of `left` of the bits of the sets that hold the node; a bit still
// clear is a disjoint set. The union mostly fills after a few nodes, which ends the word.
class DisjointFinder {
public:
    explicit DisjointFinder(const std::vector<NodeSet>& right)
        : count_(right.size()), words_((right.size() + 63) / 64), holders_(words_ * BASE_NODES, 0) {
        for (size_t j = 0; j < right.size(); ++j)
            for (uint32_t n = 0; n < BASE_NODES; ++n)
                if ((right[j][n >> 6] >> (n & 63)) & 1) holders_[(j >> 6) * BASE_NODES + n] |= uint64_t{1} << (j & 63);
    }

    // The index of a set of `right` disjoint from `left`, or UINT32_MAX.
    uint32_t find(const NodeSet& left) const {
        std::array<uint16_t, BASE_NODES> nodes;
        int count = 0;
        for (int word = 0; word < static_cast<int>(left.size()); ++word)
            for (uint64_t bits = left[word]; bits; bits &= bits - 1)
                nodes[count++] = static_cast<uint16_t>(64 * word + __builtin_ctzll(bits));
        for (size_t w = 0; w < words_; ++w) {
            const size_t used = std::min<size_t>(64, count_ - 64 * w);
            uint64_t taken = used == 64 ? 0 : ~uint64_t{0} << used;
            const uint64_t* row = &holders_[w * BASE_NODES];
            for (int k = 0; k < count && taken != ~uint64_t{0}; ++k) taken |= row[nodes[k]];
            if (taken != ~uint64_t{0}) return static_cast<uint32_t>(64 * w + static_cast<size_t>(__builtin_ctzll(~taken)));
        }
        return UINT32_MAX;
    }
    size_t words() const { return words_; }

private:
    size_t count_;
    size_t words_;
    std::vector<uint64_t> holders_;  // for each 64 sets, 256 words: bit j of word n when set j holds node n
};

}  // namespace detail

using namespace detail;

inline OntoResult checkOnto(const RuleTable& rule, Progress& progress, uint32_t setLimit = ONTO_SET_LIMIT,
                            uint64_t pairLimit = ONTO_PAIR_LIMIT) {
    OntoResult result;
    result.balanced = std::count(rule.begin(), rule.end(), 1) == BASE_LINKS / 2;
    NodeSet all;
    all.fill(~uint64_t{0});
    std::vector<Level> ahead{Level{{all}, {0}, {0}}}, behind{Level{{all}, {0}, {0}}};
    std::unordered_set<NodeSet, NodeSetHash> seen{all};
    bool closed = false;
    WorkMeter meter(progress, 0, 1 << 16);
    auto finish = [&](Outcome outcome) {
        result.outcome = outcome;
        result.subsets = static_cast<uint32_t>(seen.size());
        return result;
    };
    for (int m = 1;; ++m) {
        const size_t a = static_cast<size_t>(m + 1) / 2, b = static_cast<size_t>(m) / 2;
        while (ahead.size() <= a) {
            ahead.push_back(nextLevel(rule, ahead.back(), true));
            // No set that was not met at a shorter length: every later set was met too.
            size_t fresh = 0;
            for (const NodeSet& s : ahead.back().sets) fresh += seen.insert(s).second;
            closed = fresh == 0;
            if (!meter.add(ahead.back().sets.size())) return finish(Outcome::stopped);
        }
        while (behind.size() <= b) {
            behind.push_back(nextLevel(rule, behind.back(), false));
            if (!meter.add(behind.back().sets.size())) return finish(Outcome::stopped);
        }
        const Level& u = ahead[a];
        const Level& v = behind[b];
        size_t held = 0;
        for (const Level& level : ahead) held += level.sets.size();
        for (const Level& level : behind) held += level.sets.size();
        if (held > setLimit) return finish(Outcome::boundReached);
        if (uint64_t{u.sets.size()} * v.sets.size() > pairLimit) return finish(Outcome::boundReached);
        const DisjointFinder finder(v.sets);
        for (uint32_t i = 0; i < u.sets.size(); ++i) {
            const uint32_t j = finder.find(u.sets[i]);
            if (j != UINT32_MAX) {
                result.orphan = blockOf(ahead, a, i, true);
                const Cells right = blockOf(behind, b, j, false);
                result.orphan.insert(result.orphan.end(), right.begin(), right.end());
                result.lengthsDone = m;
                return finish(Outcome::complete);
            }
            if (!meter.add(finder.words())) return finish(Outcome::stopped);
        }
        result.lengthsDone = m;
        if (closed) {
            result.onto = true;
            return finish(Outcome::complete);
        }
    }
}

}  // namespace kesh::debruijn::yardstick
