#pragma once
#include <array>
#include <cstdint>

#include "state/program_state.h"

namespace kesh {

// How the 512 outputs of a rule divide between 0 and 1, and how often the output copies each
// cell of its neighbourhood. agree is indexed by the cell's bit in the neighbourhood index:
// bit 8 the leftmost cell (x−4), bit 4 the cell itself, bit 0 the rightmost (x+4).
struct AprioriCounts {
    std::array<int16_t, 2> count{};
    std::array<int16_t, 9> agree{};
};

AprioriCounts aprioriCounts(const std::array<char, RULE_SIZE>& ruleText);

}  // namespace kesh
