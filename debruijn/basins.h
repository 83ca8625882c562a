#pragma once
// The attractor basins of a ring of L cells. Each of the 2^L states has one successor, so the
// rule's dynamics on the ring is a finite graph: cycles (attractors) with trees of transient
// states rooted on them, whose leaves have no predecessor (the ring's gardens of Eden). All
// counts are exact. Pure: no screen, no keyboard, no shared state (any number of threads may
// each run one).
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "debruijn/local_rule.h"
#include "debruijn/progress.h"

namespace kesh::debruijn {

// Longest ring. The work is done on the necklaces (the states up to rotation, about 2^L / L
// of them) at some 34 bytes each: 2^28 states in about 0.3 GB.
constexpr int MAX_BASIN_RING = 28;
// The memory a walk of a ring of `length` cells holds at its peak: its necklaces at some 34
// bytes each (measured: 83 MB for 26 cells).
constexpr uint64_t basinWorkBytes(int length) { return (uint64_t{1} << length) / static_cast<uint64_t>(length) * 34; }
// Most attractors held one by one (the identity has one for every state).
constexpr size_t BASIN_ATTRACTOR_LIMIT = size_t{1} << 22;

// A state is the ring's cells packed in a word, cell k in bit k.
struct Attractor {
    uint32_t state = 0;      // the least state on the cycle
    uint32_t period = 0;     // states on the cycle
    uint64_t basin = 0;      // states whose evolution ends on the cycle, the cycle's own included
    uint64_t gardens = 0;    // states of the basin without a predecessor
    uint32_t transient = 0;  // most generations a state of the basin takes to reach the cycle
};

struct InDegreeCount {
    uint64_t degree = 0;  // predecessors
    uint64_t states = 0;  // states with that many
};

struct BasinSummary {
    Outcome outcome = Outcome::complete;  // boundReached: L out of range or too many attractors
    int length = 0;
    // When complete: every attractor, by least state. When the attractors were too many,
    // empty, and only the counts below stand.
    std::vector<Attractor> attractors;
    uint64_t attractorCount = 0;
    uint64_t cycleStates = 0;
    uint64_t gardens = 0;
    uint32_t longestTransient = 0;          // when complete
    std::vector<InDegreeCount> inDegrees;  // the degrees that occur, ascending
};

// What basinsOf works in, kept from one call to the next: the necklaces of the last length,
// the array of their nodes, and the packed form of the last rule. Many rules' basins on one
// ring then take neither fresh memory nor a new table each; one workspace a thread.
class BasinWorkspace {
public:
    BasinWorkspace();
    ~BasinWorkspace();
    BasinWorkspace(const BasinWorkspace&) = delete;
    BasinWorkspace& operator=(const BasinWorkspace&) = delete;
    struct Parts;
    Parts& parts() { return *parts_; }

private:
    std::unique_ptr<Parts> parts_;
};

// Steps each necklace of the ring of `length` cells once (1 <= length <= MAX_BASIN_RING),
// and the states on cycles once more to find their least states; progress counts states.
BasinSummary basinsOf(const RuleTable& rule, int length, Progress& progress, BasinWorkspace& workspace,
                      size_t attractorLimit = BASIN_ATTRACTOR_LIMIT);
// The same in a workspace of its own.
BasinSummary basinsOf(const RuleTable& rule, int length, Progress& progress,
                      size_t attractorLimit = BASIN_ATTRACTOR_LIMIT);

// The attractors ordered by basin, largest first; equal basins by least state.
std::vector<Attractor> byBasinSize(std::vector<Attractor> attractors);

}  // namespace kesh::debruijn
