#pragma once
#include <array>
#include <cstdint>

#include "state/program_state.h"

namespace kesh {

using Ring = std::array<uint8_t, RING_SIZE>;

// Cells in state 1.
int countOnes(const Ring& cells);

// Single-cell and adjacent-pair counts of the whole ring. pair[a][b] counts the positions i
// with cell i = a and cell i+1 = b, the pair (16383, 0) included, so the pairs add up to
// RING_SIZE when every cell is 0 or 1. A cell in any other state is in no count.
struct RingCensus {
    std::array<int, 2> count{};
    std::array<std::array<int, 2>, 2> pair{};
};

RingCensus takeCensus(const Ring& cells);

// A count of 1s (0 ... RING_SIZE) as a pixel offset 0 ... 100 in a plot box.
constexpr int densityOffset(int ones) { return ones * 100 / RING_SIZE; }

}  // namespace kesh
