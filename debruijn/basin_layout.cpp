#include "debruijn/basin_layout.h"

#include <cmath>
#include <numbers>

#include "debruijn/word_ring.h"

namespace kesh::debruijn {

BasinLayout layoutBasin(const RuleTable& rule, int length, uint32_t cycleState) {
    BasinLayout layout;
    const WordRingRule packed(rule);
    const uint32_t n = uint32_t{1} << length;
    std::vector<uint32_t> next(n), first(n + 1, 0), preds(n);
    for (uint32_t x = 0; x < n; ++x) ++first[(next[x] = static_cast<uint32_t>(packed.step(x, length))) + 1];
    for (uint32_t x = 0; x < n; ++x) first[x + 1] += first[x];
    std::vector<uint32_t> fill(first.begin(), first.end() - 1);
    for (uint32_t x = 0; x < n; ++x) preds[fill[next[x]]++] = x;

    // The states in breadth-first order from the cycle backwards; place[state] is its point.
    std::vector<uint32_t> order, place(n, UINT32_MAX), depth;
    uint32_t c = cycleState;
    do {
        place[c] = static_cast<uint32_t>(order.size());
        order.push_back(c);
        depth.push_back(0);
        c = next[c];
    } while (c != cycleState);
    layout.period = static_cast<uint32_t>(order.size());
    for (size_t k = 0; k < order.size(); ++k)
        for (uint32_t j = first[order[k]]; j < first[order[k] + 1]; ++j) {
            const uint32_t p = preds[j];
            if (place[p] != UINT32_MAX) continue;  // the cycle predecessor
            place[p] = static_cast<uint32_t>(order.size());
            order.push_back(p);
            depth.push_back(depth[k] + 1);
            layout.height = std::max(layout.height, depth[k] + 1);
        }

    // Leaves above each state, gathered from the outside in.
    std::vector<double> leaves(order.size(), 0);
    for (size_t k = order.size(); k-- > 0;) {
        if (leaves[k] == 0) leaves[k] = 1;
        if (k >= layout.period) leaves[place[next[order[k]]]] += leaves[k];
    }
    // Angles: the cycle shares the full turn, each state its own sector with its children.
    std::vector<double> from(order.size()), width(order.size());
    double total = 0;
    for (uint32_t k = 0; k < layout.period; ++k) total += leaves[k];
    double angle = 0;
    for (uint32_t k = 0; k < layout.period; ++k) {
        from[k] = angle;
        width[k] = 2 * std::numbers::pi * leaves[k] / total;
        angle += width[k];
    }
    std::vector<double> used(order.size(), 0);  // of each sector, the part given to children
    for (size_t k = layout.period; k < order.size(); ++k) {
        const uint32_t parent = place[next[order[k]]];
        width[k] = width[parent] * leaves[k] / leaves[parent];
        from[k] = from[parent] + used[parent];
        used[parent] += width[k];
    }
    // The cycle's ring takes the inner part; the trees' levels share the rest evenly.
    const double inner = layout.height == 0 ? 0.9 : 0.3;
    const double step = layout.height == 0 ? 0 : (1 - inner) / layout.height;
    layout.points.resize(order.size());
    for (size_t k = 0; k < order.size(); ++k) {
        const double a = from[k] + width[k] / 2;
        const double r = inner + step * depth[k];
        layout.points[k] = {r * std::cos(a), r * std::sin(a), place[next[order[k]]], k < layout.period};
    }
    return layout;
}

}  // namespace kesh::debruijn
