/*
 * Rewrites state.cells in place: by random draws, as two lone cells, or by repeating the window's
 * start.
 */
#include "line/line.h"

#include "line/random_cells.h"

namespace kesh {

void randomLine(ProgramState& s, Random& random, int density) {
    randomCells(s.cells.data(), RING_SIZE, random, density);
}

void unitLine(ProgramState& s) {
    s.cells.fill(0);
    s.cells[4096] = 1;
    s.cells[8192] = 1;
}

void replicateWindow(ProgramState& s, int period) {
    // Copy 0 is the source, so copying starts at 1. The division drops a remainder: cells after
    // the last whole copy keep their values. The period must not be 0.
    for (int k = 1; k < VIEW_CELLS / period; ++k)
        for (int c = 0; c < period; ++c) s.cells[period * k + c] = s.cells[c];
}

}  // namespace kesh
