#include "debruijn/basins.h"

#include <sys/mman.h>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <map>
#include <new>
#include <numeric>
#include <optional>

#include "debruijn/word_ring.h"
#include "evolve/kernel_choice.h"

// The rule commutes with rotating the ring, so the work is done on the necklaces (the states
// up to rotation, some 2^L / L of them) and lifted to the states exactly:
// - a necklace N goes onto one necklace M, and each state of M has |N| / |M| predecessors in N;
// - a state is on a cycle when its necklace is on a cycle of necklaces, and its transient is
//   its necklace's;
// - a cycle of p necklaces of d states each, where p steps take a state y to y rotated by r,
//   holds gcd(r, d) cycles of states of period p * d / gcd(r, d), rotations of one another,
//   which share its basin equally.

namespace kesh::debruijn {

namespace {

// Big arrays on huge pages where the system offers them: they are read at random, and fewer
// pages mean fewer faults and page-table walks.
template <class T>
struct HugePages {
    using value_type = T;
    static constexpr size_t PAGE = size_t{1} << 21;
    HugePages() = default;
    template <class U>
    HugePages(const HugePages<U>&) {}  // allocators convert implicitly
    T* allocate(size_t count) {
        const size_t bytes = count * sizeof(T);
        if (bytes < PAGE) return static_cast<T*>(::operator new(bytes, std::align_val_t{alignof(T)}));
        void* p = std::aligned_alloc(PAGE, (bytes + PAGE - 1) / PAGE * PAGE);
        if (!p) throw std::bad_alloc();
#ifdef MADV_HUGEPAGE
        madvise(p, bytes, MADV_HUGEPAGE);
#endif
        return static_cast<T*>(p);
    }
    void deallocate(T* p, size_t count) {
        if (count * sizeof(T) < PAGE)
            ::operator delete(p, std::align_val_t{alignof(T)});
        else
            std::free(p);
    }
    friend bool operator==(const HugePages&, const HugePages&) { return true; }
};
template <class T>
using BigArray = std::vector<T, HugePages<T>>;

uint32_t rotateOnce(uint32_t x, int n) {
    return static_cast<uint32_t>(((x >> 1) | (uint64_t{x} << (n - 1))) & ((uint64_t{1} << n) - 1));
}

// The necklace's name: the least of the state's rotations.
uint32_t leastRotation(uint32_t x, int n) {
    // The rotations of the ring are the windows of n cells of the state written twice.
    const uint64_t twice = uint64_t{x} | uint64_t{x} << n, mask = (uint64_t{1} << n) - 1;
    uint64_t least = x;
    for (int s = 1; s < n; ++s) least = std::min(least, (twice >> s) & mask);
    return static_cast<uint32_t>(least);
}

// How many necklaces the ring of n cells has: the states fixed by each rotation, averaged.
size_t necklaceCount(int n) {
    uint64_t fixed = 0;
    for (int d = 1; d <= n; ++d)
        if (n % d == 0) {
            int phi = 0;
            for (int k = 1; k <= d; ++k) phi += std::gcd(k, d) == 1;
            fixed += static_cast<uint64_t>(phi) << (n / d);
        }
    return static_cast<size_t>(fixed / static_cast<uint64_t>(n));
}

// The states of the ring of n cells up to rotation: each by its least rotation, numbered in
// their order.
class Necklaces {
public:
    // Asks `keepGoing` every million necklaces; when it says no, the list is left unfinished.
    Necklaces(int n, const std::function<bool()>& keepGoing) : lines_((uint64_t{1} << n) / LINE_BITS + 1) {
        const size_t count = necklaceCount(n);
        reps_.reserve(count);
        periods_.reserve(count);
        uint64_t divides = 0;
        for (int d = 1; d <= n; ++d) divides |= uint64_t{n % d == 0} << d;
        // The least rotations in ascending order (Fredricksen, Kessler and Maiorana), the
        // first cell in the highest bit: each prenecklace the last one with its last 0 raised,
        // the rest filled by repeating what comes before; a necklace when that length divides n,
        // and then that length is its period.
        const uint64_t all = (uint64_t{1} << n) - 1;
        uint64_t w = 0;
        int period = 1;
        for (;;) {
            if (reps_.size() % (1 << 20) == 0 && reps_.size() && !keepGoing()) return;
            reps_.push_back(static_cast<uint32_t>(w));
            periods_.push_back(static_cast<uint8_t>(period));
            do {
                if (w == all) {
                    index();
                    complete_ = true;
                    return;
                }
                const int low = __builtin_ctzll(~w);
                period = n - low;
                uint64_t periodic = (w >> low) | 1;
                int filled = period;
                for (; filled < n; filled *= 2) periodic = periodic << filled | periodic;
                w = periodic >> (filled - n);
            } while (!((divides >> period) & 1));
        }
    }

    bool complete() const { return complete_; }
    size_t size() const { return reps_.size(); }
    uint32_t rep(size_t i) const { return reps_[i]; }
    // The states of necklace i.
    uint32_t orbit(size_t i) const { return periods_[i]; }
    void prefetch(uint32_t least) const { __builtin_prefetch(&lines_[least / LINE_BITS]); }
    // The number of the necklace whose least rotation is `least`.
    uint32_t indexOf(uint32_t least) const {
        const Line& line = lines_[least / LINE_BITS];
        const uint32_t bit = least % LINE_BITS, w = bit / 64;
        return line.before + line.within[w] +
               static_cast<uint32_t>(__builtin_popcountll(line.bits[w] & ((uint64_t{1} << (bit % 64)) - 1)));
    }

private:
    void index() {
        for (uint32_t r : reps_) lines_[r / LINE_BITS].bits[(r % LINE_BITS) / 64] |= uint64_t{1} << (r % 64);
        uint32_t count = 0;
        for (Line& line : lines_) {
            line.before = count;
            uint16_t within = 0;
            for (int w = 0; w < WORDS; ++w) {
                line.within[w] = within;
                within = static_cast<uint16_t>(within + __builtin_popcountll(line.bits[w]));
            }
            count += within;
        }
    }

    // Which states are least rotations, and how many come before them, in one cache line: a
    // necklace's number takes one fetch.
    static constexpr int WORDS = 6;
    struct alignas(64) Line {
        uint32_t before = 0;         // least rotations in the lines before
        uint16_t within[WORDS] = {};  // and in the words of this line before each
        uint64_t bits[WORDS] = {};
    };
    static constexpr uint32_t LINE_BITS = WORDS * 64;
    BigArray<Line> lines_;
    BigArray<uint32_t> reps_;
    std::vector<uint8_t> periods_;
    bool complete_ = false;
};

// One necklace of the graph.
struct Node {
    uint32_t next = 0;     // the necklace it goes onto
    uint32_t waiting = 0;  // necklaces onto it not yet dropped; DROPPED once it is
    uint32_t states = 0;   // states of the dropped necklaces that lead here
    uint32_t gardens = 0;  // of them, states without a predecessor
    uint32_t height = 0;   // longest way from one of them to here
    uint32_t orbit = 0;    // its states
};
constexpr uint32_t DROPPED = UINT32_MAX;

// What a chain of dropped necklaces carries on.
struct Carried {
    uint32_t states = 0;
    uint32_t gardens = 0;
    uint32_t height = 0;
};

std::vector<InDegreeCount> histogram(const BigArray<Node>& nodes) {
    // Predecessors of each state of the necklace, from the states onto it (in `states`).
    constexpr uint64_t SMALL = 256;
    std::vector<uint64_t> small(SMALL, 0);
    std::map<uint64_t, uint64_t> large;
    for (const Node& node : nodes) {
        const uint64_t degree = node.states / node.orbit;
        (degree < SMALL ? small[degree] : large[degree]) += node.orbit;
    }
    std::vector<InDegreeCount> out;
    for (uint64_t d = 0; d < SMALL; ++d)
        if (small[d]) out.push_back({d, small[d]});
    for (const auto& [d, states] : large) out.push_back({d, states});
    return out;
}

}  // namespace

struct BasinWorkspace::Parts {
    RuleTable rule{};
    std::optional<WordRingRule> packed;
    std::optional<Necklaces> necklaces;
    int length = 0;
    BigArray<Node> nodes;
};

BasinWorkspace::BasinWorkspace() : parts_(std::make_unique<Parts>()) {}
BasinWorkspace::~BasinWorkspace() = default;

BasinSummary basinsOf(const RuleTable& rule, int length, Progress& progress, size_t attractorLimit) {
    BasinWorkspace workspace;
    return basinsOf(rule, length, progress, workspace, attractorLimit);
}

KESH_POPCOUNT_CLONES BasinSummary basinsOf(const RuleTable& rule, int length, Progress& progress,
                                           BasinWorkspace& workspace, size_t attractorLimit) {
    BasinSummary result;
    result.length = length;
    if (length < 1 || length > MAX_BASIN_RING) {
        result.outcome = Outcome::boundReached;
        return result;
    }
    BasinWorkspace::Parts& parts = workspace.parts();
    if (!parts.packed || parts.rule != rule) {
        parts.packed.emplace(rule);
        parts.rule = rule;
    }
    const WordRingRule& packed = *parts.packed;
    const auto next = [&packed, length](uint32_t x) { return static_cast<uint32_t>(packed.step(x, length)); };
    const uint64_t n = uint64_t{1} << length;
    WorkMeter meter(progress, 2 * n, 1 << 20);
    auto stopped = [&] {
        result = BasinSummary{Outcome::stopped, length, {}, 0, 0, 0, 0, {}};
        return result;
    };
    // Making the necklaces and clearing their nodes take a while on long rings: both ask
    // whether to go on, as the walk does.
    const auto keepGoing = [&] { return progress.proceed(0, 2 * n); };
    if (parts.length != length) {
        parts.necklaces.reset();
        parts.nodes = {};
        parts.length = 0;
        parts.necklaces.emplace(length, keepGoing);
        if (!parts.necklaces->complete()) {
            parts.necklaces.reset();
            return stopped();
        }
        parts.length = length;
    }

    const Necklaces& necklaces = *parts.necklaces;
    const size_t count = necklaces.size();
    BigArray<Node>& nodes = parts.nodes;
    nodes.clear();
    nodes.reserve(count);
    while (nodes.size() < count) {
        nodes.resize(std::min(count, nodes.size() + (size_t{1} << 22)));
        if (nodes.size() < count && !keepGoing()) return stopped();
    }
    // Sixty-four necklaces at a time, the numbers of their successors and then their nodes
    // fetched together, since nearly every one is far from the last.
    constexpr size_t GROUP = 64;
    for (size_t i = 0; i < count; i += GROUP) {
        const size_t group = std::min(GROUP, count - i);
        uint32_t to[GROUP];
        for (size_t k = 0; k < group; ++k) {
            const uint32_t x = necklaces.rep(i + k);
            nodes[i + k].orbit = necklaces.orbit(i + k);
            necklaces.prefetch(to[k] = leastRotation(next(x), length));
        }
        for (size_t k = 0; k < group; ++k) __builtin_prefetch(&nodes[to[k] = necklaces.indexOf(to[k])]);
        uint64_t states = 0;
        for (size_t k = 0; k < group; ++k) {
            Node& node = nodes[i + k];
            node.next = to[k];
            ++nodes[to[k]].waiting;
            nodes[to[k]].states += node.orbit;
            states += node.orbit;
        }
        if (!meter.add(states)) return stopped();
    }
    result.inDegrees = histogram(nodes);
    result.gardens = result.inDegrees.front().degree == 0 ? result.inDegrees.front().states : 0;
    for (Node& node : nodes) node.states = 0;

    // Drops the trees leaf by leaf: from each leaf on to the first necklace that still has a
    // predecessor left, which is on a cycle or waits for another branch; the last branch to
    // arrive carries on what the others left there. What is left at the end is the cycles.
    // Several chains go at once, each fetching its next node while the others work.
    struct Chain {
        uint32_t at = 0;  // the necklace it goes onto next
        Carried carried;
        uint64_t states = 0;
    };
    constexpr int CHAINS = 32;
    Chain chains[CHAINS];
    int running = 0;
    size_t scan = 0;
    auto drop = [&](Chain& chain, Node& node) {
        node.waiting = DROPPED;
        chain.at = node.next;
        chain.states += node.orbit;
        __builtin_prefetch(&nodes[chain.at]);
    };
    auto startAtLeaf = [&](Chain& chain) {
        for (; scan < count; ++scan) {
            Node& node = nodes[scan];
            if (node.waiting == 0) {
                chain.carried = {node.orbit, node.orbit, 0};
                chain.states = 0;
                drop(chain, node);
                return true;
            }
        }
        return false;
    };
    while (running < CHAINS && startAtLeaf(chains[running])) ++running;
    while (running > 0) {
        for (int k = 0; k < running; ++k) {
            Chain& chain = chains[k];
            Node& node = nodes[chain.at];
            Carried& c = chain.carried;
            ++c.height;
            if (--node.waiting == 0) {
                c = {c.states + node.orbit + node.states, c.gardens + node.gardens, std::max(c.height, node.height)};
                drop(chain, node);
                continue;
            }
            node.states += c.states;
            node.gardens += c.gardens;
            node.height = std::max(node.height, c.height);
            if (!meter.add(chain.states)) return stopped();
            if (!startAtLeaf(chain)) chain = chains[--running], --k;
        }
    }

    // Each cycle of necklaces is met first at its least necklace; its states' cycles are told
    // apart by their rotations.
    bool listing = true;
    for (size_t i = 0; i < count; ++i) {
        if (nodes[i].waiting == DROPPED) continue;
        uint64_t basin = 0, gardens = 0;
        uint32_t transient = 0, period = 0;
        for (uint32_t at = static_cast<uint32_t>(i); nodes[at].waiting != DROPPED; at = nodes[at].next, ++period) {
            Node& node = nodes[at];
            node.waiting = DROPPED;
            basin += node.orbit + node.states;
            gardens += node.gardens;
            transient = std::max(transient, node.height);
        }
        const uint32_t y = necklaces.rep(i);
        const uint32_t orbit = nodes[i].orbit;
        const uint64_t back = packed.steps(y, length, static_cast<int>(period));
        uint32_t shift = 0;
        while (rotateRing(y, length, static_cast<int>(shift)) != back) ++shift;
        const uint32_t cycles = std::gcd(shift, orbit);
        const Attractor a{0, period * (orbit / cycles), basin / cycles, gardens / cycles, transient};
        result.attractorCount += cycles;
        result.cycleStates += uint64_t{period} * orbit;
        result.longestTransient = std::max(result.longestTransient, transient);
        listing = listing && result.attractorCount <= attractorLimit;
        if (listing) {
            // The cycle through y rotated by j meets every necklace of the cycle in the
            // rotations by j, j + cycles, j + 2 cycles, ...
            uint32_t least[MAX_BASIN_RING];
            std::fill(least, least + cycles, UINT32_MAX);
            uint32_t z = y;
            for (uint32_t s = 0; s < period; ++s, z = next(z)) {
                uint32_t turned = z;
                for (uint32_t t = 0, j = 0; t < orbit; ++t, turned = rotateOnce(turned, length), j = j + 1 == cycles ? 0 : j + 1)
                    least[j] = std::min(least[j], turned);
            }
            for (uint32_t j = 0; j < cycles; ++j) {
                result.attractors.push_back(a);
                result.attractors.back().state = least[j];
            }
        }
        if (!meter.add(uint64_t{period} * orbit)) return stopped();
    }
    if (!listing) {
        result.attractors.clear();
        result.attractors.shrink_to_fit();
        result.outcome = Outcome::boundReached;
    } else {
        std::sort(result.attractors.begin(), result.attractors.end(),
                  [](const Attractor& a, const Attractor& b) { return a.state < b.state; });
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
