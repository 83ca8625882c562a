#include <algorithm>

#include "debruijn/bit_spread.h"
#include "debruijn/graph_parts.h"
#include "debruijn/subdiagram.h"
#include "evolve/kernel_choice.h"

namespace kesh::debruijn {

namespace {

// Bits 0 ... 31 of x each twice: bit j as bits 2j and 2j + 1.
uint64_t doubledBits(uint64_t x) {
    const uint64_t spread = spreadBits(x);
    return spread | spread << 1;
}

// Drops the nodes without a kept link in from an alive node or out to one, again and again:
// first in sweeps over 64 nodes at a time, while they drop many, then one node at a time from
// those the sweeps left without a link. Node v's links out are 2v, 2v + 1 (to their low
// nodeCells bits), its links in v and v + N (from their high bits).
class Pruning {
public:
    Pruning(const Subdiagram& d, std::vector<uint64_t>& alive)
        : n_(d.nodeCount()), words_(n_ / 64), kept_(2 * words_), alive_(alive) {
        for (uint32_t i = 0; i < kept_.size(); ++i) kept_[i] = d.keptWord(i);
        alive_.assign(words_, ~uint64_t{0});
    }

    KESH_POPCOUNT_CLONES bool run(WorkMeter& meter) {
        constexpr int MOST_SWEEPS = 64;
        for (int sweep = 0; sweep < MOST_SWEEPS; ++sweep) {
            uint64_t dropped = 0;
            for (uint32_t w = 0; w < words_; ++w) {
                const uint64_t keep = alive_[w] & linked(w);
                dropped += static_cast<uint64_t>(__builtin_popcountll(alive_[w] ^ keep));
                alive_[w] = keep;
            }
            if (!meter.add(words_)) return false;
            if (dropped < words_ / 16) break;
        }
        std::vector<uint32_t> queue;
        for (uint32_t w = 0; w < words_; ++w) {
            const uint64_t drop = alive_[w] & ~linked(w);
            for (uint64_t bits = drop; bits; bits &= bits - 1) queue.push_back(64 * w + static_cast<uint32_t>(__builtin_ctzll(bits)));
            alive_[w] &= ~drop;
        }
        while (!queue.empty()) {
            const uint32_t v = queue.back();
            queue.pop_back();
            for (uint32_t c = 0; c < 2; ++c) {
                const uint32_t out = 2 * v + c, in = v + c * n_;
                if (isKept(out)) recheck(out & (n_ - 1), queue);
                if (isKept(in)) recheck(in >> 1, queue);
            }
            if (!meter.add()) return false;
        }
        return true;
    }

private:
    bool isKept(uint32_t link) const { return (kept_[link >> 6] >> (link & 63)) & 1; }
    bool isAlive(uint32_t v) const { return (alive_[v >> 6] >> (v & 63)) & 1; }

    // Of nodes 64w ... 64w + 63, those with a kept link out to an alive node and one in from one.
    uint64_t linked(uint32_t w) const {
        const uint32_t low = (2 * w) % words_, high = (2 * w + 1) % words_;
        const uint64_t a = kept_[2 * w] & alive_[low], b = kept_[2 * w + 1] & alive_[high];
        const uint64_t out = evenBits(a | a >> 1) | evenBits(b | b >> 1) << 32;
        const int half = 32 * static_cast<int>(w & 1);
        const uint64_t fromLow = doubledBits(alive_[w >> 1] >> half);
        const uint64_t fromHigh = doubledBits(alive_[words_ / 2 + (w >> 1)] >> half);
        const uint64_t in = (kept_[w] & fromLow) | (kept_[words_ + w] & fromHigh);
        return out & in;
    }

    void recheck(uint32_t v, std::vector<uint32_t>& queue) {
        if (!isAlive(v) || ((linked(v >> 6) >> (v & 63)) & 1)) return;
        alive_[v >> 6] &= ~(uint64_t{1} << (v & 63));
        queue.push_back(v);
    }

    uint32_t n_;
    uint32_t words_;
    std::vector<uint64_t> kept_;
    std::vector<uint64_t>& alive_;
};

// The components of the alive nodes that hold a cycle.
bool splitIntoComponents(const Subdiagram& d, CycleCore& core, WorkMeter& meter) {
    std::vector<uint32_t> nodes;
    nodes.reserve(core.aliveCount);
    for (uint32_t v = 0; v < d.nodeCount(); ++v)
        if (core.isAlive(v)) nodes.push_back(v);
    auto next = [&](uint32_t v, int cell) {
        const uint32_t link = Subdiagram::outLink(nodes[v], cell);
        if (!d.kept(link) || !core.isAlive(d.target(link))) return NO_NODE;
        return static_cast<uint32_t>(std::lower_bound(nodes.begin(), nodes.end(), d.target(link)) - nodes.begin());
    };
    auto emit = [&](std::vector<uint32_t> component) {
        if (!holdsCycle(component, 2, next)) return;
        for (uint32_t& v : component) v = nodes[v];
        std::sort(component.begin(), component.end());
        core.components.push_back(std::move(component));
    };
    if (!forEachComponent(static_cast<uint32_t>(nodes.size()), 2, next, emit, meter)) return false;
    std::sort(core.components.begin(), core.components.end());
    return true;
}

}  // namespace

uint32_t CycleCore::cycleNodeCount() const {
    uint32_t total = 0;
    for (const auto& c : components) total += static_cast<uint32_t>(c.size());
    return total;
}

KESH_POPCOUNT_CLONES CycleCore cycleCore(const Subdiagram& diagram, Progress& progress) {
    CycleCore core;
    WorkMeter meter(progress, 2 * uint64_t{diagram.nodeCount()}, 1 << 16);
    if (!Pruning(diagram, core.alive).run(meter)) {
        core.outcome = Outcome::stopped;
        return core;
    }
    for (uint64_t word : core.alive) core.aliveCount += static_cast<uint32_t>(__builtin_popcountll(word));
    if (core.aliveCount > MAX_SPLIT_NODES) {
        core.outcome = Outcome::boundReached;
        return core;
    }
    if (!splitIntoComponents(diagram, core, meter)) core.outcome = Outcome::stopped;
    return core;
}

}  // namespace kesh::debruijn
