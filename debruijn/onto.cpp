#include "debruijn/onto.h"

#include <algorithm>
#include <array>
#include <optional>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace kesh::debruijn {

namespace {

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

// Bit j of a word to bit 2j (j < 32), and back.
uint64_t spreadBits(uint64_t x) {
    x &= 0xFFFFFFFFu;
    x = (x | x << 16) & 0x0000FFFF0000FFFFu;
    x = (x | x << 8) & 0x00FF00FF00FF00FFu;
    x = (x | x << 4) & 0x0F0F0F0F0F0F0F0Fu;
    x = (x | x << 2) & 0x3333333333333333u;
    return (x | x << 1) & 0x5555555555555555u;
}

uint64_t evenBits(uint64_t x) {
    x &= 0x5555555555555555u;
    x = (x | x >> 1) & 0x3333333333333333u;
    x = (x | x >> 2) & 0x0F0F0F0F0F0F0F0Fu;
    x = (x | x >> 4) & 0x00FF00FF00FF00FFu;
    x = (x | x >> 8) & 0x0000FFFF0000FFFFu;
    return (x | x >> 16) & 0xFFFFFFFFu;
}

NodeSet operator&(const NodeSet& a, const NodeSet& b) {
    return {a[0] & b[0], a[1] & b[1], a[2] & b[2], a[3] & b[3]};
}

// Reading a cell, a word at a time. Forwards appends it: node n has the link n -> (n, c) of
// label rule[2n + c], which leads to node (2n + c) mod 256, so nodes n and n + 128 lead to the
// same node. Backwards prepends it: the link (c, n) -> n has label rule[256c + n] and comes
// from node 128c + n / 2, so nodes 2m and 2m + 1 come from the same node.
class CellReader {
public:
    explicit CellReader(const RuleTable& rule) {
        for (uint32_t n = 0; n < BASE_NODES; ++n)
            for (int c = 0; c < 2; ++c) {
                const uint64_t bit = uint64_t{1} << (n & 63);
                ahead_[rule[n << 1 | c]][c][n >> 6] |= bit;
                behind_[rule[n | c << (2 * BASE_RADIUS)]][c][n >> 6] |= bit;
            }
    }

    NodeSet read(const NodeSet& s, int cell, bool forwards) const { return forwards ? ahead(s, cell) : behind(s, cell); }

private:
    NodeSet ahead(const NodeSet& s, int cell) const {
        NodeSet next{};
        for (int c = 0; c < 2; ++c) {
            const NodeSet t = s & ahead_[cell][c];
            // Bit m of the folded half is node m or m + 128; it leads to node 2m + c.
            const uint64_t low = t[0] | t[2], high = t[1] | t[3];
            next[0] |= spreadBits(low) << c;
            next[1] |= spreadBits(low >> 32) << c;
            next[2] |= spreadBits(high) << c;
            next[3] |= spreadBits(high >> 32) << c;
        }
        return next;
    }

    NodeSet behind(const NodeSet& s, int cell) const {
        NodeSet next{};
        for (int c = 0; c < 2; ++c) {
            const NodeSet t = s & behind_[cell][c];
            // Nodes 2m and 2m + 1 of the set come from node 128c + m.
            uint64_t half[2];
            for (int h = 0; h < 2; ++h) {
                const uint64_t a = t[2 * h] | t[2 * h] >> 1, b = t[2 * h + 1] | t[2 * h + 1] >> 1;
                half[h] = evenBits(a) | evenBits(b) << 32;
            }
            next[2 * c] |= half[0];
            next[2 * c + 1] |= half[1];
        }
        return next;
    }

    NodeSet ahead_[2][2]{};   // [label][c]: the nodes n with rule[2n + c] = label
    NodeSet behind_[2][2]{};  // [label][c]: the nodes n with rule[256c + n] = label
};

Level nextLevel(const CellReader& reader, const Level& level, bool forwards) {
    Level next;
    std::unordered_map<NodeSet, uint32_t, NodeSetHash> index;
    index.reserve(2 * level.sets.size());
    for (uint32_t i = 0; i < level.sets.size(); ++i)
        for (int cell = 0; cell < 2; ++cell) {
            const NodeSet s = reader.read(level.sets[i], cell, forwards);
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
// clear is a disjoint set. The nodes are taken with those held by the most sets first, so that
// the union mostly fills after a few of them, which ends the word.
class DisjointFinder {
public:
    explicit DisjointFinder(const std::vector<NodeSet>& right)
        : count_(right.size()), words_((right.size() + 63) / 64), holders_(words_ * ROWS, 0) {
        std::array<uint32_t, BASE_NODES> held{};
        for (const NodeSet& set : right)
            forEachNode(set, [&](uint32_t n) { ++held[n]; });
        std::array<uint16_t, BASE_NODES> byHolders;
        for (uint32_t n = 0; n < BASE_NODES; ++n) byHolders[n] = static_cast<uint16_t>(n);
        std::stable_sort(byHolders.begin(), byHolders.end(), [&](uint16_t x, uint16_t y) { return held[x] > held[y]; });
        for (uint32_t r = 0; r < BASE_NODES; ++r) rank_[byHolders[r]] = static_cast<uint8_t>(r);
        for (size_t j = 0; j < right.size(); ++j)
            forEachNode(right[j], [&](uint32_t n) { holders_[(j >> 6) * ROWS + rank_[n]] |= uint64_t{1} << (j & 63); });
    }

    // The index of a set of `right` disjoint from `left`, or UINT32_MAX.
    uint32_t find(const NodeSet& left) const {
        NodeSet ranks{};
        forEachNode(left, [&](uint32_t n) { ranks[rank_[n] >> 6] |= uint64_t{1} << (rank_[n] & 63); });
        std::array<uint16_t, BASE_NODES + 3> order;
        int count = 0;
        forEachNode(ranks, [&](uint32_t r) { order[count++] = static_cast<uint16_t>(r); });
        // Padded to whole groups of four with a row of no sets.
        while (count % 4) order[count++] = EMPTY_ROW;
        for (size_t w = 0; w < words_; ++w) {
            const size_t used = std::min<size_t>(64, count_ - 64 * w);
            uint64_t taken = used == 64 ? 0 : ~uint64_t{0} << used;
            const uint64_t* row = &holders_[w * ROWS];
            for (int k = 0; k < count && taken != ~uint64_t{0}; k += 4)
                taken |= (row[order[k]] | row[order[k + 1]]) | (row[order[k + 2]] | row[order[k + 3]]);
            if (taken != ~uint64_t{0}) return static_cast<uint32_t>(64 * w + static_cast<size_t>(__builtin_ctzll(~taken)));
        }
        return UINT32_MAX;
    }
    size_t words() const { return words_; }

private:
    template <class Visit>
    static void forEachNode(const NodeSet& set, Visit visit) {
        for (uint32_t word = 0; word < set.size(); ++word)
            for (uint64_t bits = set[word]; bits; bits &= bits - 1) visit(64 * word + static_cast<uint32_t>(__builtin_ctzll(bits)));
    }

    // Each group of rows ends with one that no set holds, to pad the groups of four.
    static constexpr uint16_t EMPTY_ROW = BASE_NODES;
    static constexpr size_t ROWS = BASE_NODES + 1;

    size_t count_;
    size_t words_;
    std::array<uint8_t, BASE_NODES> rank_{};  // of each node, 0 for the one the most sets hold
    std::vector<uint64_t> holders_;  // for each 64 sets, ROWS words: bit j of word r when set j holds the node of rank r
};

}  // namespace

OntoResult checkOnto(const RuleTable& rule, Progress& progress, uint32_t setLimit, uint64_t pairLimit) {
    OntoResult result;
    result.balanced = std::count(rule.begin(), rule.end(), 1) == BASE_LINKS / 2;
    const CellReader reader(rule);
    NodeSet all;
    all.fill(~uint64_t{0});
    std::vector<Level> ahead{Level{{all}, {0}, {0}}}, behind{Level{{all}, {0}, {0}}};
    // One finder for each backward level, made when a length first needs it: lengths 2b and
    // 2b + 1 both meet the sets of level b.
    std::vector<std::optional<DisjointFinder>> finders(1);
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
            ahead.push_back(nextLevel(reader, ahead.back(), true));
            // No set that was not met at a shorter length: every later set was met too.
            size_t fresh = 0;
            for (const NodeSet& s : ahead.back().sets) fresh += seen.insert(s).second;
            closed = fresh == 0;
            if (!meter.add(ahead.back().sets.size())) return finish(Outcome::stopped);
        }
        while (behind.size() <= b) {
            behind.push_back(nextLevel(reader, behind.back(), false));
            finders.emplace_back();
            if (!meter.add(behind.back().sets.size())) return finish(Outcome::stopped);
        }
        const Level& u = ahead[a];
        const Level& v = behind[b];
        size_t held = 0;
        for (const Level& level : ahead) held += level.sets.size();
        for (const Level& level : behind) held += level.sets.size();
        if (held > setLimit) return finish(Outcome::boundReached);
        if (uint64_t{u.sets.size()} * v.sets.size() > pairLimit) return finish(Outcome::boundReached);
        if (!finders[b]) finders[b].emplace(v.sets);
        const DisjointFinder& finder = *finders[b];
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

}  // namespace kesh::debruijn
