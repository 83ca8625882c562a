#include "debruijn/ring_counts.h"

#include <algorithm>

#include "debruijn/word_ring.h"

namespace kesh::debruijn {

namespace {

int moebius(int n) {
    int mu = 1;
    for (int p = 2; p * p <= n; ++p) {
        if (n % p) continue;
        n /= p;
        if (n % p == 0) return 0;
        mu = -mu;
    }
    return n > 1 ? -mu : mu;
}

// The links of a component in its own numbering: succ[2v], succ[2v+1], UINT32_MAX for none.
std::vector<uint32_t> componentLinks(const Subdiagram& d, const std::vector<uint32_t>& nodes) {
    std::vector<uint32_t> succ(2 * nodes.size(), UINT32_MAX);
    for (size_t v = 0; v < nodes.size(); ++v)
        for (int c = 0; c < 2; ++c) {
            const uint32_t link = Subdiagram::outLink(nodes[v], c);
            if (!d.kept(link)) continue;
            const auto it = std::lower_bound(nodes.begin(), nodes.end(), d.target(link));
            if (it != nodes.end() && *it == d.target(link)) succ[2 * v + c] = static_cast<uint32_t>(it - nodes.begin());
        }
    return succ;
}

// to += from over one batch of starts; the two never overlap, so the adds go in vectors.
template <uint32_t N>
void addCountsOf(uint64_t* __restrict to, const uint64_t* __restrict from) {
    for (uint32_t k = 0; k < N; ++k) to[k] += from[k];
}

// Closed walks of length L from node u, for nodes of k cells: when L <= k the walk appends u's
// own last L cells, so there is one when u repeats after L cells and its links are kept; when
// L > k it appends L - k free cells and then u's k cells. The free cells are tried depth
// first, each link checked as it is added.
class ClosedWalks {
public:
    ClosedWalks(const Subdiagram& d, uint32_t u) : d_(d), u_(u), k_(d.nodeCells()), mask_(d.nodeCount() - 1) {}

    uint64_t count(int length) {
        if (length <= k_) {
            const uint32_t high = mask_ & ~((uint32_t{1} << length) - 1);
            if (((u_ << length) ^ u_) & high) return 0;
            return forced(u_, length) ? 1 : 0;
        }
        return free(u_, length - k_);
    }
    uint64_t work() const { return work_; }  // links looked at

private:
    // The walk from v that appends the last `cells` cells of u (highest first) is kept.
    bool forced(uint32_t v, int cells) {
        for (int j = cells - 1; j >= 0; --j) {
            ++work_;
            const uint32_t link = Subdiagram::outLink(v, static_cast<int>((u_ >> j) & 1));
            if (!d_.kept(link)) return false;
            v = d_.target(link);
        }
        return v == u_;
    }
    uint64_t free(uint32_t v, int cells) {
        if (cells == 0) return forced(v, k_) ? 1 : 0;
        uint64_t total = 0;
        for (int c = 0; c < 2; ++c) {
            ++work_;
            const uint32_t link = Subdiagram::outLink(v, c);
            if (d_.kept(link)) total += free(d_.target(link), cells - 1);
        }
        return total;
    }

    const Subdiagram& d_;
    uint32_t u_;
    int k_;
    uint32_t mask_;
    uint64_t work_ = 0;
};

}  // namespace

RingCounts countRings(const Subdiagram& diagram, const CycleCore& core, int maxLength, Progress& progress,
                      uint64_t workLimit) {
    RingCounts result;
    // Nodes long against the rings (period 3): every closed walk is a node's own cells and at
    // most CLOSED_WALK_FREE_CELLS cells more, so they are counted node by node.
    if (core.outcome == Outcome::complete && maxLength <= diagram.nodeCells() + CLOSED_WALK_FREE_CELLS) {
        maxLength = std::clamp(maxLength, 0, MAX_RING_LENGTH);
        result.rings.assign(maxLength + 1, 0);
        const uint64_t starts = core.cycleNodeCount();
        uint64_t started = 0;
        WorkMeter meter(progress, starts, 1 << 10);
        for (const auto& nodes : core.components)
            for (uint32_t u : nodes) {
                ClosedWalks walks(diagram, u);
                for (int length = 1; length <= maxLength; ++length) result.rings[length] += walks.count(length);
                result.work += walks.work();
                if (!meter.add()) {
                    result.outcome = Outcome::stopped;
                    return result;
                }
                // The work so far, spread over every node, tells whether the count can finish.
                const uint64_t projected = result.work / ++started * starts;
                if (started % 1024 == 0 && projected > workLimit) {
                    result.work = projected;
                    result.outcome = Outcome::boundReached;
                    std::fill(result.rings.begin(), result.rings.end(), 0);
                    return result;
                }
            }
        return result;
    }
    return countRingsByWalks(diagram, core, maxLength, progress, workLimit);
}

RingCounts countRingsByWalks(const Subdiagram& diagram, const CycleCore& core, int maxLength, Progress& progress,
                             uint64_t workLimit) {
    RingCounts result;
    maxLength = std::clamp(maxLength, 0, MAX_RING_LENGTH);
    result.rings.assign(maxLength + 1, 0);
    if (core.outcome != Outcome::complete) {
        result.outcome = core.outcome;
        return result;
    }
    const uint64_t starts = core.cycleNodeCount();
    uint64_t started = 0;
    WorkMeter meter(progress, workLimit, 1 << 22);
    // For each start node, the walks from it to the nodes of its component, one length at a
    // time, carried only over the nodes they reach; the walks back to the start add to the
    // trace. BATCH starts go together, each node holding one count for each of them, so
    // that the links are followed once for all of them.
    constexpr uint32_t BATCH = 16;
    const auto addCounts = addCountsOf<BATCH>;
    for (const auto& nodes : core.components) {
        const std::vector<uint32_t> succ = componentLinks(diagram, nodes);
        const uint32_t m = static_cast<uint32_t>(nodes.size());
        std::vector<uint64_t> walks(size_t{m} * BATCH, 0), next(size_t{m} * BATCH, 0);
        std::vector<uint8_t> isNext(m, 0);
        std::vector<uint32_t> reached, nextReached;
        for (uint32_t first = 0; first < m; first += BATCH) {
            const uint32_t batch = std::min(BATCH, m - first);
            reached.clear();
            for (uint32_t k = 0; k < batch; ++k) {
                walks[size_t{first + k} * BATCH + k] = 1;
                reached.push_back(first + k);
            }
            for (int length = 1; length <= maxLength; ++length) {
                for (uint32_t v : reached) {
                    const uint64_t* __restrict from = &walks[size_t{v} * BATCH];
                    for (int c = 0; c < 2; ++c) {
                        const uint32_t w = succ[2 * v + c];
                        if (w == UINT32_MAX) continue;
                        if (!isNext[w]) isNext[w] = 1, nextReached.push_back(w);
                        addCounts(&next[size_t{w} * BATCH], from);
                    }
                }
                result.work += reached.size() * batch;
                if (!meter.add(reached.size() * batch)) {
                    result.outcome = Outcome::stopped;
                    return result;
                }
                for (uint32_t v : reached) std::fill_n(&walks[size_t{v} * BATCH], BATCH, 0);
                walks.swap(next);
                reached.swap(nextReached);
                nextReached.clear();
                for (uint32_t v : reached) isNext[v] = 0;
                for (uint32_t k = 0; k < batch; ++k) result.rings[length] += walks[size_t{first + k} * BATCH + k];
            }
            for (uint32_t v : reached) std::fill_n(&walks[size_t{v} * BATCH], BATCH, 0);
            // The work so far, spread over every start, tells whether the count can finish.
            started += batch;
            const uint64_t projected = result.work / started * starts;
            meter.setTotal(projected);
            if (projected > workLimit) {
                result.work = projected;
                result.outcome = Outcome::boundReached;
                std::fill(result.rings.begin(), result.rings.end(), 0);
                return result;
            }
        }
    }
    return result;
}

RingCounts countRingsDirectly(const RuleTable& rule, int period, int shift, int maxLength, Progress& progress) {
    RingCounts result;
    maxLength = std::clamp(maxLength, 0, MAX_PACKED_RING);
    result.rings.assign(maxLength + 1, 0);
    const WordRingRule packed(rule);
    WorkMeter meter(progress, uint64_t{2} << maxLength, 1 << 20);
    for (int n = 1; n <= maxLength; ++n) {
        const uint64_t rings = uint64_t{1} << n;
        uint64_t found = 0;
        for (uint64_t x = 0; x < rings; ++x) {
            found += packed.steps(x, n, period) == rotateRing(x, n, shift);
            if (!meter.add()) {
                result.outcome = Outcome::stopped;
                return result;
            }
        }
        result.rings[n] = found;
        result.work += rings;
    }
    return result;
}

std::vector<uint64_t> primitiveCycles(const std::vector<uint64_t>& rings) {
    std::vector<uint64_t> cycles(rings.size(), 0);
    for (size_t n = 1; n < rings.size(); ++n) {
        // The positive terms stay below 2^64 for n <= MAX_RING_LENGTH: rings[n] <= 2^n and the
        // others are at most n/2 terms of at most 2^(n/2).
        uint64_t plus = 0, minus = 0;
        for (size_t d = 1; d <= n; ++d) {
            if (n % d) continue;
            const int mu = moebius(static_cast<int>(n / d));
            if (mu > 0) plus += rings[d];
            if (mu < 0) minus += rings[d];
        }
        cycles[n] = (plus - minus) / n;
    }
    return cycles;
}

}  // namespace kesh::debruijn
