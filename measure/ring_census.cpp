/*
 * Counts the ones and adjacent pairs of a ring held one byte per cell; the census first packs the
 * cells into bit words.
 */
#include "measure/ring_census.h"

#include <vector>

#include "evolve/cell_packing.h"
#include "measure/cell_bits.h"

namespace kesh {

int countOnes(const Ring& cells) {
    int ones = 0;
    for (uint8_t c : cells) ones += c == 1;
    return ones;
}

RingCensus takeCensus(const Ring& cells) {
    thread_local std::vector<uint64_t> ones, known;
    packCells(cells.data(), RING_SIZE, ones, known);
    return censusOfBits(ones.data(), known.data(), RING_SIZE);
}

}  // namespace kesh
