#pragma once
// The ring kept packed, 64 cells a word, from one generation to the next, and measured on the
// packed form with popcounts: the survey's evolution. Only the one-dimensional geometry with
// the in-place update (dn = 1, co = 1) is packed; the numbers equal those of the byte step.
// Pure: no screen, no keyboard, no state between calls.
#include <array>
#include <cstdint>
#include <optional>
#include <vector>

#include "measure/ring_census.h"
#include "measure/window_sums.h"
#include "research/sliced_step.h"
#include "state/program_state.h"

namespace kesh::research {

constexpr int RING_WORDS = RING_SIZE / 64;
// Cell i is bit i % 64 of word i / 64.
using PackedRing = std::array<uint64_t, RING_WORDS>;

// The rule for the packed step, eight cells at a time (rules/eight_cells.h). A cell counts as
// 1 only when it holds exactly 1, as in the byte step.
// A rule with a born/live form is stepped bit-sliced instead where the processor has AVX2,
// to the same generations.
struct PackedRule {
    std::vector<uint8_t> eightCells;
    std::optional<SlicedRule> sliced;
};
PackedRule packedRuleOf(const RuleEntries& ruleTable);

PackedRing packRing(const uint8_t* cells);
void unpackRing(const PackedRing& ring, uint8_t* cells);

// One generation of the whole ring; `next` must not be `ring`.
void packedStep(const PackedRule& rule, const PackedRing& ring, PackedRing& next);
// The same by the sixteen-cell table alone, whatever form the rule has.
void tableStep(const PackedRule& rule, const PackedRing& ring, PackedRing& next);

// The census of cells and adjacent pairs (the pair (16383, 0) included).
RingCensus packedCensus(const PackedRing& ring);
// For every centre i, the number of 1s among cells i-4 ... i+4: hist[sum] counts them.
void packedWindowSums(const PackedRing& ring, std::array<uint32_t, WINDOW_SUM_BINS>& hist);

}  // namespace kesh::research
