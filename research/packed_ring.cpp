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

void packedStep(const PackedRule& rule, const PackedRing& ring, PackedRing& next) {
    // Without AVX2 the sliced step is slower than the table's.
    if (rule.sliced && kernelWidth() != KernelWidth::Baseline)
        return slicedStep(*rule.sliced, ring.data(), next.data(), RING_WORDS);
    tableStep(rule, ring, next);
}

void tableStep(const PackedRule& rule, const PackedRing& ring, PackedRing& next) {
    const uint8_t* table = rule.eightCells.data();
    uint64_t before = ring[RING_WORDS - 1];
    uint64_t cur = ring[0];
    for (int k = 0; k < RING_WORDS; ++k) {
        const uint64_t after = ring[(k + 1) & (RING_WORDS - 1)];
        // Cells 64k-4 ... 64k+59 and 64k+4 ... 64k+67: each eight-cell group's sixteen-cell
        // window lies inside one of the two.
        const uint64_t low = cur << 4 | before >> 60;
        const uint64_t high = cur >> 4 | after << 60;
        uint64_t out = 0;
        for (unsigned q = 0; q < 7; ++q) out |= static_cast<uint64_t>(table[(low >> (8 * q)) & 0xFFFF]) << (8 * q);
        out |= static_cast<uint64_t>(table[high >> 48]) << 56;
        next[k] = out;
        before = cur;
        cur = after;
    }
}

KESH_POPCOUNT_CLONES RingCensus packedCensus(const PackedRing& ring) {
    int ones = 0, both = 0;
    for (int k = 0; k < RING_WORDS; ++k) {
        ones += std::popcount(ring[k]);
        both += std::popcount(ring[k] & shifted(ring, k, 1));
    }
    // Around a ring every 1 starts one pair and ends one, so pairs 10 and 01 are equally many.
    RingCensus census;
    census.count = {RING_SIZE - ones, ones};
    census.pair[1][1] = both;
    census.pair[1][0] = ones - both;
    census.pair[0][1] = ones - both;
    census.pair[0][0] = RING_SIZE - ones - (ones - both);
    return census;
}

void packedWindowSums(const PackedRing& ring, std::array<uint32_t, WINDOW_SUM_BINS>& hist) {
    windowSumsOfBits(ring.data(), RING_SIZE, hist);
}

}  // namespace kesh::research
