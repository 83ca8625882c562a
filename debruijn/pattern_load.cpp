/*
 * Writes the whole ring from one pattern, restarting its phase at the seam.
 */
#include "debruijn/pattern_load.h"

namespace kesh::debruijn {

void loadPeriodic(ProgramState& state, const Cells& pattern) {
    const int n = static_cast<int>(pattern.size());
    if (n == 0) return;
    for (int i = 0; i < RING_SIZE; ++i) {
        // `%` keeps the dividend's sign, so n is added: with n = 3, offset -1 gives 2.
        const int position = i < PATTERN_SEAM ? i % n : ((i - RING_SIZE) % n + n) % n;
        state.cells[i] = pattern[position] ? 1 : 0;
    }
}

}  // namespace kesh::debruijn
