#include "debruijn/onto.h"

#include "debruijn/bit_spread.h"
#include "debruijn/node_sets.h"

#include <algorithm>
#include <array>
#include <optional>
#include <vector>

namespace kesh::debruijn {

namespace {

// The different sets of the blocks of one length, each with the set and cell of the
// length before that it came from (so one block for each set can be written out).
struct Level {
    std::vector<NodeSet> sets;
    std::vector<uint32_t> parent;
    std::vector<uint8_t> cell;
};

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
    NodeSetIndex index(2 * level.sets.size());
    for (uint32_t i = 0; i < level.sets.size(); ++i)
        for (int cell = 0; cell < 2; ++cell) {
            const NodeSet s = reader.read(level.sets[i], cell, forwards);
            if (!index.add(s).second) continue;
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

}  // namespace

OntoResult checkOnto(const RuleTable& rule, Progress& progress, uint32_t setLimit, uint64_t pairLimit) {
    OntoResult result;
    result.balanced = std::count(rule.begin(), rule.end(), 1) == BASE_LINKS / 2;
    const CellReader reader(rule);
    NodeSet all;
    all.fill(~uint64_t{0});
    std::vector<Level> ahead{Level{{all}, {0}, {0}}}, behind{Level{{all}, {0}, {0}}};
    // One finder for each backward level, made when a length first needs it: lengths 2b - 1
    // and 2b both meet the sets of level b.
    std::vector<std::optional<DisjointFinder>> finders(1);
    // The node lists of the forward level the lengths 2a and 2a + 1 both query.
    std::vector<NodeList> lists;
    size_t listed = SIZE_MAX;
    NodeSetIndex seen;
    seen.add(all);
    bool closed = false;
    WorkMeter meter(progress, 0, 1 << 16);
    auto finish = [&](Outcome outcome) {
        result.outcome = outcome;
        // An unbalanced rule's sets are numbered only when the count is shown for want of an orphan.
        if (!result.balanced && outcome != Outcome::complete)
            for (size_t k = 1; k < ahead.size(); ++k)
                for (const NodeSet& s : ahead[k].sets) seen.add(s);
        result.subsets = static_cast<uint32_t>(seen.size());
        return result;
    };
    for (int m = 1;; ++m) {
        // The backward side takes the longer half: its finder serves two lengths, and each set
        // of the forward side is one query.
        const size_t a = static_cast<size_t>(m) / 2, b = static_cast<size_t>(m + 1) / 2;
        while (ahead.size() <= a) {
            ahead.push_back(nextLevel(reader, ahead.back(), true));
            // No set that was not met at a shorter length: every later set was met too. Only
            // an onto rule's sets close up so, and only a balanced rule can be onto.
            if (result.balanced) {
                size_t fresh = 0;
                for (const NodeSet& s : ahead.back().sets) fresh += seen.add(s).second;
                closed = fresh == 0;
            }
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
        if (listed != a) {
            lists.clear();
            lists.reserve(u.sets.size());
            for (const NodeSet& s : u.sets) lists.push_back(nodeList(s));
            listed = a;
        }
        for (uint32_t i = 0; i < u.sets.size(); ++i) {
            const uint32_t j = finder.find(lists[i]);
            if (j != UINT32_MAX) {
                result.orphan = blockOf(ahead, a, i, true);
                const Cells right = blockOf(behind, b, j, false);
                result.orphan.insert(result.orphan.end(), right.begin(), right.end());
                result.lengthsDone = m;
                return finish(Outcome::complete);
            }
            if (!meter.add(4 * finder.blocks())) return finish(Outcome::stopped);
        }
        result.lengthsDone = m;
        if (closed) {
            result.onto = true;
            return finish(Outcome::complete);
        }
    }
}

}  // namespace kesh::debruijn
