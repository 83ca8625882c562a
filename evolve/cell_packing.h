#pragma once
#include <cstdint>

namespace kesh {

// Packs the cells from ... to-1 (from a multiple of 8) into bits: bit j of packed[k] is 1 when
// cell 8k + j counts as 1 (liveBit). A last partial byte is padded with 0s.
void packCells(const uint8_t* cells, int from, int to, uint8_t* packed);

// Cells 0 ... n-1 from 64-cell words (cell i is bit i % 64 of words[i / 64]): 0 or 1 each.
void unpackCells(const uint64_t* words, int n, uint8_t* cells);

}  // namespace kesh
