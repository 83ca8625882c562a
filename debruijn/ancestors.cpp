#include "debruijn/ancestors.h"

#include <vector>

#include "debruijn/node_sets.h"

namespace kesh::debruijn {

namespace {

constexpr uint32_t NODE_MASK = BASE_NODES - 1;

// Whether a link may carry the cell of the ring at this position.
bool fits(const RuleTable& rule, uint32_t link, uint8_t cell) { return cell > 1 || rule[link] == cell; }

bool has(const NodeSet& s, uint32_t v) { return (s[v >> 6] >> (v & 63)) & 1; }
void put(NodeSet& s, uint32_t v) { s[v >> 6] |= uint64_t{1} << (v & 63); }

}  // namespace

// Ring cell j is the label of link j, which runs from the node of ancestor cells j-4 ... j+3
// to that of j-3 ... j+4. For each start node the walks to every node are carried along the
// ring; those that end where they started are the ancestors whose cells -4 ... 3 are that node.
AncestorCount countAncestors(const RuleTable& rule, const Cells& ring, Progress& progress) {
    AncestorCount result;
    const size_t n = ring.size();
    if (n == 0 || n > MAX_ANCESTOR_RING) {
        result.outcome = n == 0 ? Outcome::complete : Outcome::boundReached;
        return result;
    }
    // At most 2^j walks of length j join two nodes, and there are at most 2^n ancestors.
    const size_t limbs = n / 64 + 1;
    result.count = WideCount(limbs);
    // The walks to node v are limbs v * limbs ... v * limbs + limbs - 1, lowest first.
    std::vector<uint64_t> walks(BASE_NODES * limbs), next(BASE_NODES * limbs);
    std::vector<uint8_t> live(BASE_NODES), nextLive(BASE_NODES);
    WorkMeter meter(progress, BASE_NODES, 1);
    for (uint32_t start = 0; start < BASE_NODES; ++start) {
        if (!meter.add()) {
            result.outcome = Outcome::stopped;
            return result;
        }
        // Within one start the limbs in use only grow, so a limb not yet in use is still 0.
        std::fill(walks.begin(), walks.end(), 0);
        std::fill(next.begin(), next.end(), 0);
        std::fill(live.begin(), live.end(), 0);
        walks[start * limbs] = 1;
        live[start] = 1;
        for (size_t j = 0; j < n; ++j) {
            const size_t active = std::min(limbs, j / 64 + 1);
            std::fill(nextLive.begin(), nextLive.end(), 0);
            for (uint32_t v = 0; v < BASE_NODES; ++v) {
                if (!live[v]) continue;
                const uint64_t* from = &walks[v * limbs];
                for (uint32_t c = 0; c < 2; ++c) {
                    const uint32_t link = v << 1 | c;
                    if (!fits(rule, link, ring[j])) continue;
                    const uint32_t to = link & NODE_MASK;
                    uint64_t* sum = &next[to * limbs];
                    if (!nextLive[to]) std::fill_n(sum, active, 0);
                    nextLive[to] = 1;
                    uint64_t carry = 0;
                    for (size_t k = 0; k < active; ++k) {
                        const uint64_t a = sum[k] + carry;
                        carry = a < carry;
                        sum[k] = a + from[k];
                        carry += sum[k] < a;
                    }
                }
            }
            walks.swap(next);
            live.swap(nextLive);
        }
        if (live[start]) result.count.add(WideCount::of(&walks[start * limbs], limbs));
    }
    return result;
}

AncestorSearch findAncestor(const RuleTable& rule, const Cells& ring, Progress& progress) {
    AncestorSearch result;
    const size_t n = ring.size();
    if (n == 0 || n > MAX_ANCESTOR_RING) {
        result.outcome = n == 0 ? Outcome::complete : Outcome::boundReached;
        return result;
    }
    // reach[j]: the nodes from which links j ... n-1 lead back to the start node.
    std::vector<NodeSet> reach(n + 1);
    WorkMeter meter(progress, BASE_NODES, 1);
    for (uint32_t start = 0; start < BASE_NODES; ++start) {
        if (!meter.add()) {
            result.outcome = Outcome::stopped;
            return result;
        }
        reach[n] = NodeSet{};
        put(reach[n], start);
        for (size_t j = n; j-- > 0;) {
            reach[j] = NodeSet{};
            for (uint32_t v = 0; v < BASE_NODES; ++v)
                for (uint32_t c = 0; c < 2; ++c) {
                    const uint32_t link = v << 1 | c;
                    if (fits(rule, link, ring[j]) && has(reach[j + 1], link & NODE_MASK)) put(reach[j], v);
                }
        }
        if (has(reach[0], start)) {
            // Walk forward on links that keep the way back open; link j appends cell j + 4.
            Cells ancestor(n, 0);
            uint32_t v = start;
            for (size_t j = 0; j < n; ++j) {
                uint32_t c = 0;
                if (!(fits(rule, v << 1, ring[j]) && has(reach[j + 1], (v << 1) & NODE_MASK))) c = 1;
                ancestor[(j + BASE_RADIUS) % n] = static_cast<uint8_t>(c);
                v = (v << 1 | c) & NODE_MASK;
            }
            result.ancestor = std::move(ancestor);
            return result;
        }
    }
    return result;
}

}  // namespace kesh::debruijn
