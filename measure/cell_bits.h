#pragma once
// Cells as bits, counted with popcounts and bit-sliced sums over whole words: the kernels
// under the census and the window sums of every geometry and write-back. Cell i is bit i % 64
// of word i / 64. Pure: no screen, no keyboard, no state between calls.
#include <array>
#include <cstdint>

#include "evolve/bit_ring.h"
#include "measure/ring_census.h"
#include "measure/window_sums.h"

namespace kesh {

// The census of a ring of n cells given as bits (`ones` where a cell is 1, `known` where it is
// 0 or 1), as takeCensus counts it.
RingCensus censusOfBits(const uint64_t* ones, const uint64_t* known, int n);

// For every centre i of a ring of n cells given as bits, the number of 1s among the nine
// cells i-4 ... i+4 (positions modulo n): hist[sum] counts them. hist is cleared first.
void windowSumsOfBits(const uint64_t* bits, int n, std::array<uint32_t, WINDOW_SUM_BINS>& hist);

// The census of cells and adjacent pairs of a bit ring, the pair (last, first) included.
RingCensus ringCensus(const BitRing& ring);
// For every centre i, the number of 1s among cells i-4 ... i+4: hist[sum] counts them.
void ringWindowSums(const BitRing& ring, std::array<uint32_t, WINDOW_SUM_BINS>& hist);
// hist[i] counts the cells whose neighbourhood index (cell x-4 bit 8, x+4 bit 0) is i.
void neighbourhoodCounts(const BitRing& ring, std::array<uint32_t, RULE_SIZE>& hist);

}  // namespace kesh
