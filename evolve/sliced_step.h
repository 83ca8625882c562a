#pragma once
// The packed step of a rule whose next state depends only on the cell and on how many of its
// eight neighbours are 1 (the born/live form; every totalistic rule has it too), made
// bit-sliced: the neighbours of 64 cells are summed at once by full adders over whole words,
// with the widest vector instructions the processor has (chosen at run time). Its generations
// equal the table step's bit for bit. Pure: no screen, no keyboard, no state between calls.
#include <array>
#include <cstdint>
#include <optional>

#include "evolve/interleaved_ring.h"
#include "state/program_state.h"

namespace kesh {

// The next state as a function of four bits, the cell and the three low bits of the number of
// its neighbours that are 1, written as an exclusive-or of products of those bits (its algebraic
// normal form): `product[m]` is all ones where the product of the bits set in m (bit 0 the
// cell, bits 1 to 3 the count's) is a term. Evaluated one bit at a time, each of its fifteen
// steps is an and and an exclusive-or, where a multiplexer over the rule's entries takes three.
// The three bits read a count of 8 as 0: where it is 8, the difference of the two entries,
// `eight[0] ^ (cell & eight[1])`, is exclusive-ored in.
struct SlicedRule {
    std::array<uint64_t, 16> product{};
    std::array<uint64_t, 2> eight{};
};

// The rule's born/live form, when its table has one (an entry counts as 1 only when it holds
// exactly 1, as in the table step).
std::optional<SlicedRule> slicedRuleOf(const RuleEntries& ruleTable);

// One generation of a ring of `words` 64-cell words (a multiple of 8); `next` must not be `ring`.
// Pays against the table step only with AVX2 or AVX-512; runs everywhere.
void slicedStep(const SlicedRule& rule, const uint64_t* ring, uint64_t* next, int words);
// The same in the interleaved layout; `next`, not `ring`, must have the ring's word count.
void slicedStep(const SlicedRule& rule, const InterleavedRing& ring, InterleavedRing& next);

}  // namespace kesh
