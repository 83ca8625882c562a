#pragma once
// The one-dimensional step with the in-place update (dn = 1, co = 1) on a ring kept packed,
// 64 cells a word: by the sixteen-cell table, or bit-sliced for a born/live rule where the
// processor has AVX2. Its generations equal the byte step's. Pure: no screen, no keyboard, no
// state between calls.
#include <cstdint>
#include <optional>
#include <vector>

#include "evolve/bit_ring.h"
#include "evolve/sliced_step.h"
#include "state/program_state.h"

namespace kesh {

// The rule for the packed step, eight cells at a time (rules/eight_cells.h), and its born/live
// form when it has one. A cell counts as 1 only when it holds exactly 1, as in the byte step.
struct PackedRule {
    std::vector<uint8_t> eightCells;
    std::optional<SlicedRule> sliced;
};
PackedRule packedRuleOf(const RuleEntries& ruleTable);

// One generation of the whole ring, the step chosen for the rule and the ring's length (the
// bit-sliced one for a born/live rule on a ring of whole blocks of 512 cells, the table
// otherwise); `next` is made the ring's length and must not be `ring`.
void stepRing(const PackedRule& rule, const BitRing& ring, BitRing& next);
// `generations` generations of the ring in place, those stepRing would make one by one. A
// born/live rule makes a long stretch on whole blocks of 4096 cells in the interleaved layout
// (interleaved_ring.h), with AVX2 or more.
void advanceRing(const PackedRule& rule, BitRing& ring, int generations);
// The same by the sixteen-cell table alone, whatever form the rule has.
void tableStepRing(const PackedRule& rule, const BitRing& ring, BitRing& next);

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

}  // namespace kesh
