/*
 * Adapts the bit-parallel window counter to byte cells and to a caller's histogram of any size,
 * whose surplus bins stay 0.
 */
#include "measure/window_sums.h"

#include <algorithm>
#include <array>
#include <vector>

#include "evolve/cell_packing.h"
#include "measure/cell_bits.h"

namespace kesh {

void countWindowSums(const Ring& cells, int length, int bins, uint16_t* hist) {
    if (bins <= 0) return;
    std::fill_n(hist, bins, uint16_t{0});
    if (length < 1 || length > RING_SIZE) return;
    thread_local std::vector<uint64_t> ones, known;
    packCells(cells.data(), length, ones, known);
    std::array<uint32_t, WINDOW_SUM_BINS> counts;
    windowSumsOfBits(ones.data(), length, counts);
    // No bin can exceed length, at most 16384, so 16 bits hold every count.
    for (int sum = 0; sum < std::min(bins, WINDOW_SUM_BINS); ++sum) hist[sum] = static_cast<uint16_t>(counts[sum]);
}

}  // namespace kesh
