#pragma once
#include <array>
#include <cstdint>

#include "state/program_state.h"

namespace kesh {

// The forms of ruleTable that the step kernels read, derived from it on demand.
struct StepRule {
    // live[k]: the next state (0 or 1) for neighbourhood index k.
    std::array<uint8_t, RULE_SIZE> live;
    // The same as bits: live[k] is bit k % 8 of liveBits[k / 8].
    std::array<uint8_t, RULE_SIZE / 8> liveBits;
    // For the bit-packed ring: a 12-bit window w, bit j the cell at p - 4 + j, gives the next
    // states of the cells p ... p + 3, one byte each in memory order.
    std::array<uint32_t, 4096> fourCells;
};

// The step forms of `ruleTable`. They are rebuilt only when the table differs from the one
// they were made from, so a table edited between two steps is always followed and an
// unchanged one costs a comparison. One cache per thread; the reference stays valid until
// the next call on the same thread.
const StepRule& stepRuleFor(const std::array<uint8_t, RULE_SIZE>& ruleTable);

}  // namespace kesh
