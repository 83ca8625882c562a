#pragma once
// The packed step of a rule whose next state depends only on the cell and on how many of its
// eight neighbours are 1 (the born/live form; every totalistic rule has it too), made
// bit-sliced: the neighbours of 64 cells are summed at once by full adders over whole words,
// with the widest vector instructions the processor has (chosen at run time). Its generations
// equal the table step's bit for bit. Pure: no screen, no keyboard, no state between calls.
#include <array>
#include <cstdint>
#include <optional>

#include "state/program_state.h"

namespace kesh {

struct SlicedRule {
    // All ones where the next state is 1: by the number of neighbours that are 1, for a cell
    // that is 0 (born) and one that is 1 (live).
    std::array<uint64_t, 9> born{}, live{};
};

// The rule's born/live form, when its table has one (an entry counts as 1 only when it holds
// exactly 1, as in the table step).
std::optional<SlicedRule> slicedRuleOf(const RuleEntries& ruleTable);

// One generation of a ring of `words` 64-cell words (a multiple of 8); `next` must not be `ring`.
// Pays against the table step only with AVX2 or AVX-512; runs everywhere.
void slicedStep(const SlicedRule& rule, const uint64_t* ring, uint64_t* next, int words);

}  // namespace kesh
