#pragma once
// Two searches over a graph of nodes 0 ... n-1 given by `next(v, k)` and `prev(v, k)`: the
// node at the end of the k-th link out of v (into v), k < degree, or NO_NODE.
#include <algorithm>
#include <cstdint>
#include <vector>

#include "debruijn/progress.h"

namespace kesh::debruijn {

constexpr uint32_t NO_NODE = UINT32_MAX;

inline bool isSet(const std::vector<uint64_t>& bits, uint32_t v) { return (bits[v >> 6] >> (v & 63)) & 1; }

// Marks in `alive` the nodes on bi-infinite paths: drops every node without a link in or out,
// then the nodes this leaves without one, until none is left to drop. False when stopped
// (one unit of work per node looked at).
template <class Next, class Prev>
bool pruneToBiInfinitePaths(uint32_t n, int degree, Next next, Prev prev, std::vector<uint64_t>& alive,
                            WorkMeter& meter) {
    std::vector<uint8_t> in(n, 0), out(n, 0);
    for (uint32_t v = 0; v < n; ++v) {
        for (int k = 0; k < degree; ++k) {
            out[v] = static_cast<uint8_t>(out[v] + (next(v, k) != NO_NODE));
            in[v] = static_cast<uint8_t>(in[v] + (prev(v, k) != NO_NODE));
        }
        if (!meter.add()) return false;
    }
    alive.assign((n + 63) / 64, 0);
    for (uint32_t v = 0; v < n; ++v) alive[v >> 6] |= uint64_t{1} << (v & 63);
    std::vector<uint32_t> dropped;
    auto drop = [&](uint32_t v) {
        alive[v >> 6] &= ~(uint64_t{1} << (v & 63));
        dropped.push_back(v);
    };
    for (uint32_t v = 0; v < n; ++v)
        if (in[v] == 0 || out[v] == 0) drop(v);
    while (!dropped.empty()) {
        const uint32_t v = dropped.back();
        dropped.pop_back();
        for (int k = 0; k < degree; ++k) {
            const uint32_t to = next(v, k);
            if (to != NO_NODE && isSet(alive, to) && --in[to] == 0) drop(to);
            const uint32_t from = prev(v, k);
            if (from != NO_NODE && isSet(alive, from) && --out[from] == 0) drop(from);
        }
        if (!meter.add()) return false;
    }
    return true;
}

// A strongly connected component holds a cycle when it has more than one node or a loop.
template <class Next>
bool holdsCycle(const std::vector<uint32_t>& component, int degree, Next next) {
    if (component.size() > 1) return true;
    for (int k = 0; k < degree; ++k)
        if (next(component.front(), k) == component.front()) return true;
    return false;
}

// Tarjan's strongly connected components, without recursion: calls `emit(component)` with
// the nodes of each. False when the meter stopped the work (one unit per component).
template <class Next, class Emit>
bool forEachComponent(uint32_t m, int degree, Next next, Emit emit, WorkMeter& meter) {
    std::vector<uint32_t> order(m, NO_NODE), low(m), stack;
    std::vector<uint8_t> onStack(m, 0);
    struct Frame {
        uint32_t v;
        int k;
    };
    std::vector<Frame> calls;
    uint32_t counter = 0;
    auto visit = [&](uint32_t v) {
        order[v] = low[v] = counter++;
        stack.push_back(v);
        onStack[v] = 1;
        calls.push_back({v, 0});
    };
    for (uint32_t root = 0; root < m; ++root) {
        if (order[root] != NO_NODE) continue;
        visit(root);
        while (!calls.empty()) {
            const uint32_t v = calls.back().v;
            if (calls.back().k < degree) {
                const uint32_t w = next(v, calls.back().k++);
                if (w == NO_NODE) continue;
                if (order[w] == NO_NODE) visit(w);
                else if (onStack[w]) low[v] = std::min(low[v], order[w]);
                continue;
            }
            calls.pop_back();
            if (!calls.empty()) low[calls.back().v] = std::min(low[calls.back().v], low[v]);
            if (low[v] != order[v]) continue;
            std::vector<uint32_t> component;
            uint32_t w;
            do {
                w = stack.back();
                stack.pop_back();
                onStack[w] = 0;
                component.push_back(w);
            } while (w != v);
            emit(std::move(component));
            if (!meter.add()) return false;
        }
    }
    return true;
}

}  // namespace kesh::debruijn
