#include "debruijn/packed_ring.h"

namespace kesh::debruijn {

PackedRule::PackedRule(const RuleTable& rule) : eight_(1 << 16) {
    // The neighbourhood index reads cell x-4 as its highest bit; a packed window has it lowest.
    uint8_t reversed[BASE_LINKS];
    for (uint32_t w = 0; w < BASE_LINKS; ++w) {
        uint32_t index = 0;
        for (int b = 0; b < BASE_WINDOW; ++b) index |= ((w >> b) & 1) << (BASE_WINDOW - 1 - b);
        reversed[w] = rule[index];
    }
    for (uint32_t c = 0; c < eight_.size(); ++c) {
        uint32_t out = 0;
        for (int k = 0; k < 8; ++k) out |= uint32_t{reversed[(c >> k) & (BASE_LINKS - 1)]} << k;
        eight_[c] = static_cast<uint8_t>(out);
    }
}

uint64_t PackedRule::shortRing(uint64_t x, int n) {
    uint64_t periodic = 0;
    for (int k = 0; k < 16; ++k) periodic |= ((x >> (k % n)) & 1) << k;
    // 12 is a multiple of 1, 2 and 3, so bits 8 ... 11 are cells -4 ... -1.
    return periodic << 4 | ((periodic >> 8) & 15);
}

}  // namespace kesh::debruijn
