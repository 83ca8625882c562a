#pragma once
// The still-life and travelling-pattern subdiagram: the links of the de Bruijn diagram of the
// rule's p-th power (nodes: blocks of 8p cells; links: windows of 8p + 1 cells, from the node
// of their left 8p cells to the node of their right 8p cells) on which the cell p generations
// on equals the cell s places to the right of the centre now. Its cycles are the spatially
// periodic configurations x with F^p(x)_j = x_(j+s): they repeat after p generations, moved s
// cells to the left. Pure: no screen, no keyboard.
#include <cstdint>
#include <vector>

#include "debruijn/local_rule.h"
#include "debruijn/progress.h"

namespace kesh::debruijn {

class Subdiagram {
public:
    // `power` is the rule's p-th power; |shift| <= its radius.
    Subdiagram(const LocalRule& power, int shift) : power_(power), shift_(shift) {}

    int radius() const { return power_.radius(); }
    int shift() const { return shift_; }
    int nodeCells() const { return 2 * radius(); }
    uint32_t nodeCount() const { return uint32_t{1} << nodeCells(); }
    uint32_t linkCount() const { return power_.windowCount(); }
    bool kept(uint32_t link) const {
        return power_.at(link) == static_cast<int>((link >> (radius() - shift_)) & 1);
    }
    // Links 64i ... 64i + 63 kept, link 64i + j in bit j.
    uint64_t keptWord(uint32_t i) const {
        const int b = radius() - shift_;  // the bit of the link that must equal its label
        uint64_t wanted;
        if (b >= 6) {
            wanted = ((uint64_t{i} << 6) >> b) & 1 ? ~uint64_t{0} : 0;
        } else {
            wanted = 0;
            for (int j = 0; j < 64; ++j) wanted |= uint64_t{(static_cast<uint32_t>(j) >> b) & 1} << j;
        }
        return ~(power_.word(i) ^ wanted);
    }
    static uint32_t source(uint32_t link) { return link >> 1; }
    uint32_t target(uint32_t link) const { return link & (nodeCount() - 1); }
    // The two links out of a node (next cell 0, 1) and into it (first cell 0, 1).
    static uint32_t outLink(uint32_t node, int cell) { return node << 1 | static_cast<uint32_t>(cell); }
    uint32_t inLink(uint32_t node, int cell) const { return node | static_cast<uint32_t>(cell) << nodeCells(); }

private:
    const LocalRule& power_;
    int shift_;
};

// Parts of the subdiagram that hold its cycles. `alive` marks the nodes that lie on
// bi-infinite paths (a kept link in and out, after the rest is dropped again and again); the
// components are the strongly connected parts of those nodes that hold a cycle, each sorted.
// Every cycle lies inside one component, so a ring count is a sum over components.
struct CycleCore {
    Outcome outcome = Outcome::complete;  // boundReached: too many alive nodes to split
    std::vector<uint64_t> alive;          // one bit per node
    uint32_t aliveCount = 0;
    std::vector<std::vector<uint32_t>> components;

    bool isAlive(uint32_t node) const { return (alive[node >> 6] >> (node & 63)) & 1; }
    uint32_t cycleNodeCount() const;
};

// Most alive nodes that are split into components.
constexpr uint32_t MAX_SPLIT_NODES = uint32_t{1} << 20;

CycleCore cycleCore(const Subdiagram& diagram, Progress& progress);

}  // namespace kesh::debruijn
