#include "debruijn/basins.h"

#include <algorithm>
#include <map>
#include <unordered_map>

#include "debruijn/packed_ring.h"

namespace kesh::debruijn {

namespace {

class Bits {
public:
    explicit Bits(uint64_t n) : words_((n + 63) / 64, 0) {}
    bool operator[](uint32_t i) const { return (words_[i >> 6] >> (i & 63)) & 1; }
    void set(uint32_t i) { words_[i >> 6] |= uint64_t{1} << (i & 63); }
    void clear(uint32_t i) { words_[i >> 6] &= ~(uint64_t{1} << (i & 63)); }
    void prefetch(uint32_t i) const { __builtin_prefetch(&words_[i >> 6]); }

private:
    std::vector<uint64_t> words_;
};

// Predecessor counts in one byte a state; the exact count of the few states with 255 or more
// is kept aside.
class InDegrees {
public:
    explicit InDegrees(uint64_t n) : low_(n, 0) {}
    void add(uint32_t y) {
        if (low_[y] < SATURATED) {
            if (++low_[y] == SATURATED) high_[y] = SATURATED;
        } else {
            ++high_[y];
        }
    }
    // One predecessor less; true when none is left.
    bool dropIsLast(uint32_t y) {
        if (low_[y] < SATURATED) return --low_[y] == 0;
        if (--high_[y] < SATURATED) {
            low_[y] = SATURATED - 1;
            high_.erase(y);
        }
        return false;
    }
    bool none(uint32_t y) const { return low_[y] == 0; }
    bool atLeastTwo(uint32_t y) const { return low_[y] >= 2; }
    void prefetch(uint32_t y) const { __builtin_prefetch(&low_[y]); }
    std::vector<InDegreeCount> histogram() const {
        std::map<uint64_t, uint64_t> counts;
        std::vector<uint64_t> small(SATURATED, 0);
        for (uint8_t d : low_)
            if (d < SATURATED) ++small[d];
        for (uint64_t d = 0; d < SATURATED; ++d)
            if (small[d]) counts[d] = small[d];
        for (const auto& [state, d] : high_) ++counts[d];
        std::vector<InDegreeCount> out;
        for (const auto& [d, states] : counts) out.push_back({d, states});
        return out;
    }

private:
    static constexpr uint8_t SATURATED = 255;
    std::vector<uint8_t> low_;
    std::unordered_map<uint32_t, uint64_t> high_;
};

// What the trees dropped so far hand on to a state that still waits for another branch, or
// to a state on a cycle.
struct Carried {
    uint32_t states = 0;   // dropped states that lead here
    uint32_t gardens = 0;  // of them, states without a predecessor
    uint32_t height = 0;   // longest way from one of them to here
};

// Only a state with two or more predecessors can be waited at: one slot for each of them, in
// the order of the states, found by counting the marked states before it.
class Waiting {
public:
    explicit Waiting(const InDegrees& in, uint64_t n) : marks_((n + 63) / 64) {
        uint32_t count = 0;
        for (size_t w = 0; w < marks_.size(); ++w) {
            uint64_t bits = 0;
            for (uint32_t j = 0; j < 64 && 64 * w + j < n; ++j)
                bits |= uint64_t{in.atLeastTwo(static_cast<uint32_t>(64 * w + j))} << j;
            marks_[w] = {bits, count};
            count += static_cast<uint32_t>(__builtin_popcountll(bits));
        }
        slots_.assign(count, Carried{});
    }

    void prefetch(uint32_t state) const { __builtin_prefetch(&marks_[state >> 6]); }
    // Once the word of prefetch is at hand: the state's own slot, if it has one.
    void prefetchSlot(uint32_t state) const {
        if (shared(state)) __builtin_prefetch(&slots_[slot(state)]);
    }
    void merge(uint32_t state, const Carried& c) {
        Carried& s = slots_[slot(state)];
        s.states += c.states;
        s.gardens += c.gardens;
        s.height = std::max(s.height, c.height);
    }
    // Takes what waits at `state` (nothing when none does).
    Carried take(uint32_t state) {
        if (!shared(state)) return {};
        Carried& s = slots_[slot(state)];
        const Carried c = s;
        s = {};
        return c;
    }

private:
    bool shared(uint32_t state) const { return (marks_[state >> 6].shared >> (state & 63)) & 1; }
    size_t slot(uint32_t state) const {
        const Marks& m = marks_[state >> 6];
        return m.before + static_cast<size_t>(__builtin_popcountll(m.shared & ((uint64_t{1} << (state & 63)) - 1)));
    }

    // For each 64 states, together so that one fetch serves both: which have two or more
    // predecessors, and how many such states come before them.
    struct Marks {
        uint64_t shared = 0;
        uint32_t before = 0;
    };
    std::vector<Marks> marks_;
    std::vector<Carried> slots_;
};

}  // namespace

BasinSummary basinsOf(const RuleTable& rule, int length, Progress& progress, size_t attractorLimit) {
    BasinSummary result;
    result.length = length;
    if (length < 1 || length > MAX_BASIN_RING) {
        result.outcome = Outcome::boundReached;
        return result;
    }
    const PackedRule packed(rule);
    const auto next = [&packed, length](uint32_t x) { return static_cast<uint32_t>(packed.step(x, length)); };
    const uint64_t n = uint64_t{1} << length;
    WorkMeter meter(progress, 2 * n, 1 << 20);
    auto stopped = [&] {
        result = BasinSummary{Outcome::stopped, length, {}, 0, 0, 0, 0, {}};
        return result;
    };

    InDegrees in(n);
    // Sixteen successors at a time, their counts fetched together.
    constexpr uint32_t GROUP = 16;
    for (uint64_t x = 0; x < n; x += GROUP) {
        uint32_t ys[GROUP];
        const uint32_t group = static_cast<uint32_t>(std::min<uint64_t>(GROUP, n - x));
        for (uint32_t k = 0; k < group; ++k) in.prefetch(ys[k] = next(static_cast<uint32_t>(x + k)));
        for (uint32_t k = 0; k < group; ++k) in.add(ys[k]);
        if (!meter.add(group)) return stopped();
    }
    result.inDegrees = in.histogram();
    result.gardens = result.inDegrees.front().degree == 0 ? result.inDegrees.front().states : 0;

    // Drops the trees leaf by leaf: from each leaf on to the first state that still has a
    // predecessor left, which is on a cycle or waits for another branch; the last branch to
    // arrive carries on what the others left there. What is left at the end is the cycles.
    // Several chains go at once, each fetching its next state's count while the others work,
    // since nearly every step reads memory far from the last.
    Bits dropped(n);
    Waiting waiting(in, n);
    struct Chain {
        uint32_t next = 0;  // the state it goes to next
        Carried carried;
        uint64_t steps = 0;
    };
    constexpr int CHAINS = 16;
    Chain chains[CHAINS];
    int running = 0;
    uint64_t scan = 0;
    auto enter = [&](Chain& chain, uint32_t state) {
        dropped.set(state);
        chain.next = next(state);
        in.prefetch(chain.next);
        waiting.prefetch(chain.next);
    };
    // Starts a chain at the next leaf; false when there is none.
    auto startAtLeaf = [&](Chain& chain) {
        for (; scan < n; ++scan) {
            const uint32_t x = static_cast<uint32_t>(scan);
            if (in.none(x) && !dropped[x]) {
                chain.carried = {1, 1, 0};
                chain.steps = 1;
                enter(chain, x);
                return true;
            }
        }
        return false;
    };
    while (running < CHAINS && startAtLeaf(chains[running])) ++running;
    while (running > 0) {
        for (int k = 0; k < running; ++k) waiting.prefetchSlot(chains[k].next);
        for (int k = 0; k < running; ++k) {
            Chain& chain = chains[k];
            const uint32_t y = chain.next;
            Carried& c = chain.carried;
            ++c.height;
            if (in.dropIsLast(y)) {
                const Carried before = waiting.take(y);
                c = {c.states + 1 + before.states, c.gardens + before.gardens, std::max(c.height, before.height)};
                ++chain.steps;
                enter(chain, y);
                continue;
            }
            waiting.merge(y, c);
            if (!meter.add(chain.steps)) return stopped();
            if (!startAtLeaf(chain)) chain = chains[--running], --k;
        }
    }

    // Each cycle is met first at its least state; what the trees left on it is its basin.
    for (uint64_t x = 0; x < n; ++x) {
        const uint32_t start = static_cast<uint32_t>(x);
        if (dropped[start]) continue;
        Attractor a{start, 0, 0, 0, 0};
        uint32_t c = start;
        do {
            dropped.set(c);
            const Carried tree = waiting.take(c);
            a.basin += 1 + tree.states;
            a.gardens += tree.gardens;
            a.transient = std::max(a.transient, tree.height);
            c = next(c);
            ++a.period;
        } while (c != start);
        result.cycleStates += a.period;
        result.longestTransient = std::max(result.longestTransient, a.transient);
        ++result.attractorCount;
        if (result.attractors.size() < attractorLimit) result.attractors.push_back(a);
        if (!meter.add(a.period)) return stopped();
    }
    if (result.attractorCount > attractorLimit) {
        result.attractors.clear();
        result.outcome = Outcome::boundReached;
    }
    return result;
}

std::vector<Attractor> byBasinSize(std::vector<Attractor> attractors) {
    std::sort(attractors.begin(), attractors.end(), [](const Attractor& a, const Attractor& b) {
        return a.basin != b.basin ? a.basin > b.basin : a.state < b.state;
    });
    return attractors;
}

}  // namespace kesh::debruijn
