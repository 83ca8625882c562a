#include "measure/ring_census.h"

namespace kesh {

int countOnes(const Ring& cells) {
    int ones = 0;
    for (uint8_t c : cells) ones += c == 1;
    return ones;
}

RingCensus takeCensus(const Ring& cells) {
    RingCensus census;
    for (int i = 0; i < RING_SIZE; ++i) {
        const uint8_t a = cells[i];
        const uint8_t b = cells[(i + 1) % RING_SIZE];
        if (a > 1) continue;
        ++census.count[a];
        if (b <= 1) ++census.pair[a][b];
    }
    return census;
}

}  // namespace kesh
