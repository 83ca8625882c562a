#pragma once
#include <cstdint>

#include "measure/ring_census.h"

namespace kesh {

constexpr int WINDOW_SUM_BINS = 10;

// Clears hist[0 ... bins−1], then counts, for every centre i of the first `length` cells, the
// number of 1s among the nine cells i−4 ... i+4 (positions modulo `length`) into hist at that
// sum. A cell counts as 1 only when it holds 1. Sums at or above `bins` are not counted, and a
// length outside 1 ... RING_SIZE counts nothing.
void countWindowSums(const Ring& cells, int length, int bins, uint16_t* hist);

}  // namespace kesh
