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
    void clear() { std::fill(words_.begin(), words_.end(), 0); }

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
    void clear() {
        std::fill(low_.begin(), low_.end(), 0);
        high_.clear();
    }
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
// to a state on a cycle: a flat table with linear probing, since up to a tenth of the states
// may wait at once.
struct Carried {
    uint32_t states = 0;   // dropped states that lead here
    uint32_t gardens = 0;  // of them, states without a predecessor
    uint32_t height = 0;   // longest way from one of them to here
};

class Waiting {
public:
    Waiting() : slots_(1024) {}

    void merge(uint32_t state, const Carried& c) {
        if (2 * (used_ + 1) > slots_.size()) grow();
        Slot& s = find(state);
        if (s.key != EMPTY) {
            s.value.states += c.states;
            s.value.gardens += c.gardens;
            s.value.height = std::max(s.value.height, c.height);
            return;
        }
        s = {state, c};
        ++used_;
    }
    // Takes what waits at `state` (nothing when none does).
    Carried take(uint32_t state) {
        size_t i = home(state);
        while (slots_[i].key != state) {
            if (slots_[i].key == EMPTY) return {};
            i = (i + 1) & mask();
        }
        const Carried c = slots_[i].value;
        // Backward-shift deletion keeps every probe sequence unbroken.
        for (size_t j = (i + 1) & mask();; j = (j + 1) & mask()) {
            if (slots_[j].key == EMPTY) break;
            const size_t h = home(slots_[j].key);
            if (((j - h) & mask()) >= ((j - i) & mask())) {
                slots_[i] = slots_[j];
                i = j;
            }
        }
        slots_[i].key = EMPTY;
        --used_;
        return c;
    }

private:
    static constexpr uint32_t EMPTY = UINT32_MAX;
    struct Slot {
        uint32_t key = EMPTY;
        Carried value;
    };
    size_t mask() const { return slots_.size() - 1; }
    size_t home(uint32_t state) const { return (uint64_t{state} * 0x9E3779B97F4A7C15u >> 20) & mask(); }
    Slot& find(uint32_t state) {
        size_t i = home(state);
        while (slots_[i].key != EMPTY && slots_[i].key != state) i = (i + 1) & mask();
        return slots_[i];
    }
    void grow() {
        std::vector<Slot> old(2 * slots_.size());
        old.swap(slots_);
        for (const Slot& s : old)
            if (s.key != EMPTY) find(s.key) = s;
    }

    std::vector<Slot> slots_;
    size_t used_ = 0;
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
    for (uint64_t x = 0; x < n; ++x) {
        in.add(next(static_cast<uint32_t>(x)));
        if (!meter.add()) return stopped();
    }
    result.inDegrees = in.histogram();
    result.gardens = result.inDegrees.front().degree == 0 ? result.inDegrees.front().states : 0;

    // Drops the trees leaf by leaf: from each leaf on to the first state that still has a
    // predecessor left, which is on a cycle or waits for another branch; the last branch to
    // arrive carries on what the others left there. What is left at the end is the cycles.
    Bits dropped(n);
    Waiting waiting;
    for (uint64_t x = 0; x < n; ++x) {
        uint32_t cur = static_cast<uint32_t>(x);
        if (!in.none(cur) || dropped[cur]) continue;
        Carried c{1, 1, 0};
        uint64_t steps = 1;
        for (;;) {
            dropped.set(cur);
            const uint32_t y = next(cur);
            ++c.height;
            if (!in.dropIsLast(y)) {
                waiting.merge(y, c);
                break;
            }
            const Carried before = waiting.take(y);
            c = {c.states + 1 + before.states, c.gardens + before.gardens, std::max(c.height, before.height)};
            cur = y;
            ++steps;
        }
        if (!meter.add(steps)) return stopped();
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
