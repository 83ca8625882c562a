#include "debruijn/one_to_one.h"

#include <algorithm>
#include <deque>
#include <vector>

#include "debruijn/graph_parts.h"
#include "debruijn/word_ring.h"

namespace kesh::debruijn {

namespace {

constexpr uint32_t PAIR_NODES = BASE_NODES * BASE_NODES;
constexpr uint32_t NODE_MASK = BASE_NODES - 1;

// A pair node is a << 8 | b. The k-th pair of links out of it (k = 2c + d) appends cell c to
// a and cell d to b; into it, prepends them.
struct PairDiagram {
    const RuleTable& rule;

    static uint32_t first(uint32_t pair) { return pair >> 8; }
    static uint32_t second(uint32_t pair) { return pair & NODE_MASK; }
    uint32_t next(uint32_t pair, int k) const {
        const uint32_t i = first(pair) << 1 | static_cast<uint32_t>(k >> 1);
        const uint32_t j = second(pair) << 1 | static_cast<uint32_t>(k & 1);
        return rule[i] == rule[j] ? (i & NODE_MASK) << 8 | (j & NODE_MASK) : NO_NODE;
    }
    uint32_t prev(uint32_t pair, int k) const {
        const uint32_t i = first(pair) | static_cast<uint32_t>(k >> 1) << 8;
        const uint32_t j = second(pair) | static_cast<uint32_t>(k & 1) << 8;
        return rule[i] == rule[j] ? (i >> 1) << 8 | (j >> 1) : NO_NODE;
    }
};

// A shortest cycle from `start` back to itself through alive pairs, as the cells the links
// append to either side; found by a breadth-first search.
bool cycleThrough(const PairDiagram& d, const std::vector<uint64_t>& alive, uint32_t start, Cells& first,
                  Cells& second) {
    std::vector<uint32_t> parent(PAIR_NODES, NO_NODE);
    std::vector<uint8_t> via(PAIR_NODES, 0);
    std::deque<uint32_t> queue{start};
    while (!queue.empty()) {
        const uint32_t v = queue.front();
        queue.pop_front();
        for (int k = 0; k < 4; ++k) {
            const uint32_t w = d.next(v, k);
            if (w == NO_NODE || !isSet(alive, w) || parent[w] != NO_NODE) continue;
            parent[w] = v;
            via[w] = static_cast<uint8_t>(k);
            if (w == start) {
                std::vector<uint8_t> links;
                uint32_t u = start;
                do {
                    links.push_back(via[u]);
                    u = parent[u];
                } while (u != start);
                std::reverse(links.begin(), links.end());
                // The walk's k-th link appends cell k + 8 of the periodic configuration.
                const size_t n = links.size();
                first.assign(n, 0);
                second.assign(n, 0);
                for (size_t k2 = 0; k2 < n; ++k2) {
                    first[(k2 + 2 * BASE_RADIUS) % n] = static_cast<uint8_t>(links[k2] >> 1);
                    second[(k2 + 2 * BASE_RADIUS) % n] = static_cast<uint8_t>(links[k2] & 1);
                }
                return true;
            }
            queue.push_back(w);
        }
    }
    return false;
}

// The two least rings of the least length up to `maxLength` that have one image: all rings of
// each length stepped, their images marked. False when none was found or the meter stopped.
bool shortestPair(const RuleTable& rule, int maxLength, OneToOneResult& result, WorkMeter& meter) {
    const WordRingRule packed(rule);
    for (int n = 1; n <= maxLength; ++n) {
        const uint64_t rings = uint64_t{1} << n;
        std::vector<uint64_t> seen((rings + 63) / 64, 0);
        for (uint64_t x = 0; x < rings; ++x) {
            const uint64_t y = packed.step(x, n);
            if ((seen[y >> 6] >> (y & 63)) & 1) {
                uint64_t w = 0;
                while (packed.step(w, n) != y) ++w;
                result.first = ringCells(w, n);
                result.second = ringCells(x, n);
                result.shortest = true;
                return true;
            }
            seen[y >> 6] |= uint64_t{1} << (y & 63);
            if (!meter.add()) return false;
        }
        result.ringsTried = n;
    }
    return false;
}

}  // namespace

OneToOneResult checkOneToOne(const RuleTable& rule, Progress& progress, int ringLimit) {
    OneToOneResult result;
    const PairDiagram d{rule};
    auto next = [&](uint32_t v, int k) { return d.next(v, k); };
    auto prev = [&](uint32_t v, int k) { return d.prev(v, k); };
    WorkMeter meter(progress, 3 * uint64_t{PAIR_NODES} + (uint64_t{2} << ringLimit), 1 << 14);
    std::vector<uint64_t> alive;
    if (!pruneToBiInfinitePaths(PAIR_NODES, 4, next, prev, alive, meter)) {
        result.outcome = Outcome::stopped;
        return result;
    }
    std::vector<uint32_t> pairs;
    for (uint32_t v = 0; v < PAIR_NODES; ++v)
        if (isSet(alive, v)) pairs.push_back(v);
    result.pathPairs = static_cast<uint32_t>(pairs.size());
    for (uint32_t v : pairs) result.unequalPairs += PairDiagram::first(v) != PairDiagram::second(v);
    result.oneToOne = result.unequalPairs == 0;
    if (result.oneToOne) return result;

    // A witness: an unequal pair inside a component of the alive pairs that holds a cycle.
    auto local = [&](uint32_t v) {
        return static_cast<uint32_t>(std::lower_bound(pairs.begin(), pairs.end(), v) - pairs.begin());
    };
    auto localNext = [&](uint32_t v, int k) {
        const uint32_t w = d.next(pairs[v], k);
        return w != NO_NODE && isSet(alive, w) ? local(w) : NO_NODE;
    };
    uint32_t start = NO_NODE;
    auto emit = [&](const std::vector<uint32_t>& component) {
        if (start != NO_NODE || !holdsCycle(component, 4, localNext)) return;
        for (uint32_t v : component)
            if (PairDiagram::first(pairs[v]) != PairDiagram::second(pairs[v])) start = std::min(start, pairs[v]);
    };
    if (!forEachComponent(static_cast<uint32_t>(pairs.size()), 4, localNext, emit, meter)) {
        result.outcome = Outcome::stopped;
        return result;
    }
    if (shortestPair(rule, ringLimit, result, meter)) return result;
    if (meter.stopped()) {
        result.outcome = Outcome::stopped;
        return result;
    }
    if (start != NO_NODE) cycleThrough(d, alive, start, result.first, result.second);
    return result;
}

}  // namespace kesh::debruijn
