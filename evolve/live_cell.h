#pragma once
#include <cstdint>

namespace kesh {

// How a step reads the ring and the rule: a cell or a rule entry counts as 1 only when it
// holds exactly 1. So an unknown cell (2, left by the line editor) reads as 0, the quiescent
// state: its neighbourhood index stays within the 512 rule entries, and only 0 and 1 are
// ever written into nextCells.
constexpr uint8_t liveBit(uint8_t value) { return value == 1 ? 1 : 0; }

}  // namespace kesh
