#pragma once
// A random line on plain cells: one draw per cell in order, 1 when the draw mod 1000 is below
// the density (thousandths).
#include <cstdint>

#include "state/random.h"

namespace kesh {

inline void randomCells(uint8_t* cells, int count, Random& random, int density) {
    for (int i = 0; i < count; ++i) cells[i] = random.rand() % 1000 < density ? 1 : 0;
}

}  // namespace kesh
