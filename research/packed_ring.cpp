#include "research/packed_ring.h"

#include <bit>

#include "evolve/cell_packing.h"
#include "evolve/kernel_choice.h"
#include "evolve/live_cell.h"
#include "evolve/word_lanes.h"
#include "measure/cell_bits.h"
#include "rules/eight_cells.h"

namespace kesh::research {

namespace {

// The word of cells 64k + shift ... 64k + shift + 63 for shift in -63 ... 63, from the
// words around it (ring wrap-around included).
inline uint64_t shifted(const PackedRing& r, int k, int shift) {
    const uint64_t cur = r[k];
    // Answered apart, since the code below would shift a 64-bit word by 64, which C++ leaves
    // undefined.
    if (shift == 0) return cur;
    if (shift > 0) {
        const uint64_t after = r[(k + 1) % RING_WORDS];
        return cur >> shift | after << (64 - shift);
    }
    const uint64_t before = r[(k + RING_WORDS - 1) % RING_WORDS];
    return cur << -shift | before >> (64 + shift);
}

}  // namespace

PackedRule packedRuleOf(const RuleEntries& ruleTable) { return {eightCellTable(ruleTable), slicedRuleOf(ruleTable)}; }

PackedRing packRing(const uint8_t* cells) {
    PackedRing ring{};
    for (int i = 0; i < RING_SIZE; ++i) ring[i / 64] |= static_cast<uint64_t>(liveBit(cells[i])) << (i % 64);
    return ring;
}

void unpackRing(const PackedRing& ring, uint8_t* cells) { unpackCells(ring.data(), RING_SIZE, cells); }

bool slicedStepTaken(const PackedRule& rule, int length) {
    // Without AVX2 the sliced step is slower than the table's (in WebAssembly too, 128-bit
    // SIMD and all: bench/web/compare_step.py).
    return rule.sliced && length % 512 == 0 && kernelWidth() != KernelWidth::Baseline;
}

void packedStep(const PackedRule& rule, const PackedRing& ring, PackedRing& next) {
    // slicedStepTaken has already checked that the rule has a sliced form, so the dereference
    // holds.
    if (slicedStepTaken(rule, RING_SIZE)) return slicedStep(*rule.sliced, ring.data(), next.data(), RING_WORDS);
    tableStep(rule, ring, next);
}

void tableStep(const PackedRule& rule, const PackedRing& ring, PackedRing& next) {
    tableStepWords(rule, ring.data(), next.data(), RING_WORDS);
}

void tableStepWords(const PackedRule& rule, const uint64_t* ring, uint64_t* next, int words) {
    const uint8_t* table = rule.eightCells.data();
    uint64_t before = ring[words - 1];
    uint64_t cur = ring[0];
    for (int k = 0; k < words; ++k) {
        // The last word reads ring[0] again, after next[0] has been written: with one buffer for
        // both it would see the new generation.
        const uint64_t after = k + 1 < words ? ring[k + 1] : ring[0];
        next[k] = tableWord(table, cur << 4 | before >> 60, cur >> 4 | after << 60);
        before = cur;
        cur = after;
    }
}

KESH_POPCOUNT_CLONES RingCensus packedCensus(const PackedRing& ring) {
    int ones = 0, both = 0;
    for (int k = 0; k < RING_WORDS; ++k) {
        ones += std::popcount(ring[k]);
        // Bit i of the shifted word is cell i + 1, so the AND leaves a bit for each 1 whose right
        // neighbour is also 1.
        both += std::popcount(ring[k] & shifted(ring, k, 1));
    }
    // Around a ring every 1 starts one pair and ends one, so pairs 10 and 01 are equally many.
    RingCensus census;
    census.count = {RING_SIZE - ones, ones};
    census.pair[1][1] = both;
    census.pair[1][0] = ones - both;
    census.pair[0][1] = ones - both;
    // The four pairs add up to RING_SIZE. Five 1s in runs of 3 and 2 give 3 pairs 11, 2 each of 10
    // and 01, and RING_SIZE - 7 of 00.
    census.pair[0][0] = RING_SIZE - ones - (ones - both);
    return census;
}

void packedWindowSums(const PackedRing& ring, std::array<uint32_t, WINDOW_SUM_BINS>& hist) {
    windowSumsOfBits(ring.data(), RING_SIZE, hist);
}

}  // namespace kesh::research
