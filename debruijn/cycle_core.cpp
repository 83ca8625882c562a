#include <algorithm>

#include "debruijn/graph_parts.h"
#include "debruijn/subdiagram.h"

namespace kesh::debruijn {

namespace {

bool pruneSubdiagram(const Subdiagram& d, CycleCore& core, WorkMeter& meter) {
    auto next = [&](uint32_t v, int cell) {
        const uint32_t link = Subdiagram::outLink(v, cell);
        return d.kept(link) ? d.target(link) : NO_NODE;
    };
    auto prev = [&](uint32_t v, int cell) {
        const uint32_t link = d.inLink(v, cell);
        return d.kept(link) ? Subdiagram::source(link) : NO_NODE;
    };
    return pruneToBiInfinitePaths(d.nodeCount(), 2, next, prev, core.alive, meter);
}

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

CycleCore cycleCore(const Subdiagram& diagram, Progress& progress) {
    CycleCore core;
    WorkMeter meter(progress, 2 * uint64_t{diagram.nodeCount()}, 1 << 16);
    if (!pruneSubdiagram(diagram, core, meter)) {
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
