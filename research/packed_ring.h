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

// True when a ring of `length` cells steps bit-sliced: the rule has a born/live form, the ring
// is whole blocks of 512 cells, and the processor has AVX2 or more.
bool slicedStepTaken(const PackedRule& rule, int length);

// The next states of 64 cells by the sixteen-cell table, from the cells 4 before them (`low`,
// cells -4 ... 59) and 4 after them (`high`, cells 4 ... 67).
inline uint64_t tableWord(const uint8_t* eightCells, uint64_t low, uint64_t high) {
    // Each eight-cell group's sixteen-cell window lies inside one of the two.
    uint64_t out = 0;
    for (unsigned q = 0; q < 7; ++q) out |= static_cast<uint64_t>(eightCells[(low >> (8 * q)) & 0xFFFF]) << (8 * q);
    return out | static_cast<uint64_t>(eightCells[high >> 48]) << 56;
}

// One generation of a ring of `words` whole 64-cell words by the table; `next` must not be `ring`.
void tableStepWords(const PackedRule& rule, const uint64_t* ring, uint64_t* next, int words);

// The census of cells and adjacent pairs (the pair (16383, 0) included).
RingCensus packedCensus(const PackedRing& ring);
// For every centre i, the number of 1s among cells i-4 ... i+4: hist[sum] counts them.
void packedWindowSums(const PackedRing& ring, std::array<uint32_t, WINDOW_SUM_BINS>& hist);

}  // namespace kesh::research
