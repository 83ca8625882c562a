#pragma once
#include <cstdint>

namespace kesh {

// Packs the cells from ... to-1 (from a multiple of 8) into bits: bit j of packed[k] is 1 when
// cell 8k + j counts as 1 (liveBit). A last partial byte is padded with 0s.
void packCells(const uint8_t* cells, int from, int to, uint8_t* packed);

}  // namespace kesh
