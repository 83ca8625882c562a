#pragma once
#include <cstdint>
#include <vector>

namespace kesh {

// The one packer of cells into bits. Packs the cells from ... to-1 (from a multiple of 8): bit j
// of ones[k] is 1 when cell 8k + j counts as 1 (liveBit), of known[k] when it holds 0 or 1
// (when known is given). A last partial byte is padded with 0s.
void packCells(const uint8_t* cells, int from, int to, uint8_t* ones, uint8_t* known = nullptr);

// The cells 0 ... n-1 as 64-cell words (cell i is bit i % 64 of word i / 64): `ones` where a
// cell holds 1, `known` where it holds 0 or 1. Each gets (n + 63) / 64 words, the bits past n 0.
void packCells(const uint8_t* cells, int n, std::vector<uint64_t>& ones, std::vector<uint64_t>& known);

// Cells 0 ... n-1 from 64-cell words (cell i is bit i % 64 of words[i / 64]): 0 or 1 each.
void unpackCells(const uint64_t* words, int n, uint8_t* cells);

}  // namespace kesh
