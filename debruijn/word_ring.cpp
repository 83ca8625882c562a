#include "debruijn/word_ring.h"

#include "rules/eight_cells.h"

namespace kesh::debruijn {

WordRingRule::WordRingRule(const RuleTable& rule) : eight_(eightCellTable(rule)) {}

uint64_t WordRingRule::shortRing(uint64_t x, int n) {
    uint64_t periodic = 0;
    for (int k = 0; k < 16; ++k) periodic |= ((x >> (k % n)) & 1) << k;
    // 12 is a multiple of 1, 2 and 3, so bits 8 ... 11 are cells -4 ... -1.
    return periodic << 4 | ((periodic >> 8) & 15);
}

}  // namespace kesh::debruijn
