#include "measure/window_sums.h"

#include <algorithm>

namespace kesh {

void countWindowSums(const Ring& cells, int length, int bins, uint16_t* hist) {
    if (bins <= 0) return;
    std::fill_n(hist, bins, uint16_t{0});
    if (length < 1 || length > RING_SIZE) return;
    auto one = [&](int i) { return cells[((i % length) + length) % length] == 1 ? 1 : 0; };
    // A sliding sum: each window is the last one minus the cell that left plus the one that came.
    int sum = 0;
    for (int d = -4; d <= 4; ++d) sum += one(d);
    for (int i = 0; i < length; ++i) {
        if (sum < bins) ++hist[sum];
        sum += one(i + 5) - one(i - 4);
    }
}

}  // namespace kesh
