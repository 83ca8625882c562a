#pragma once
// How many configurations of each ring length the subdiagram's cycles give: the trace of the
// L-th power of its matrix, the number of closed walks of length L, one for each ring of L
// cells (counted with its position on the ring). Pure: no screen, no keyboard.
#include <cstdint>
#include <vector>

#include "debruijn/progress.h"
#include "debruijn/subdiagram.h"

namespace kesh::debruijn {

// Every node has at most two links out, so there are at most 2^L walks of length L between
// two nodes, and every count up to this length is exact in 64 bits.
constexpr int MAX_RING_LENGTH = 63;
// Work (steps of a walk to a node) a count may take. It grows with the square of a
// component where walks spread over all of it, linearly where they do not.
constexpr uint64_t RING_COUNT_WORK_LIMIT = uint64_t{1} << 32;

struct RingCounts {
    Outcome outcome = Outcome::complete;
    // The work done; when the bound was reached, the work the whole count was seen to need.
    uint64_t work = 0;
    std::vector<uint64_t> rings;  // rings[L] for L = 0 ... maxLength; rings[0] = 0
};

// Most cells beyond a node's own that the closed walks from each node are enumerated over.
constexpr int CLOSED_WALK_FREE_CELLS = 8;

// Needs a core split into components (outcome complete); maxLength <= MAX_RING_LENGTH. Where
// the rings are at most CLOSED_WALK_FREE_CELLS longer than a node, by the closed walks from
// each node of the components; otherwise by the walks below.
RingCounts countRings(const Subdiagram& diagram, const CycleCore& core, int maxLength, Progress& progress,
                      uint64_t workLimit = RING_COUNT_WORK_LIMIT);
// The walks from each start node to every node of its component, one length after another.
RingCounts countRingsByWalks(const Subdiagram& diagram, const CycleCore& core, int maxLength, Progress& progress,
                             uint64_t workLimit = RING_COUNT_WORK_LIMIT);

// Longest rings counted one by one when the walks are too many.
constexpr int DIRECT_RING_LENGTH = 24;

// The same counts for rings of 1 ... maxLength cells (maxLength <= MAX_PACKED_RING), each
// ring stepped `period` times and compared with itself moved `shift` cells left: some 2^L
// steps for each L, whatever the subdiagram.
RingCounts countRingsDirectly(const RuleTable& rule, int period, int shift, int maxLength, Progress& progress);

// The cycles of least period exactly L, each counted once (not once for each of its L
// positions), by Moebius inversion of the ring counts: (1/L) sum over d | L of mu(L/d) rings[d].
std::vector<uint64_t> primitiveCycles(const std::vector<uint64_t>& rings);

}  // namespace kesh::debruijn
