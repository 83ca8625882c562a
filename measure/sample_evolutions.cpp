/*
 * Draws successive generations of part of the ring, as rows or as square snapshots. Both displays
 * draw before they step, so the ring ends one generation past the last one drawn, even when a key
 * stops them.
 */
#include "measure/sample_evolutions.h"

#include "evolve/generation.h"
#include "measure/key_stop.h"
#include "plots/plot.h"
#include "plots/windows.h"

namespace kesh {

void showEvolutionStrip(Session& s) {
    clearWorkbenchWindow(s, 'e');
    buildRuleTable(s.state);
    for (int row = 8; row <= 20; ++row) {
        for (int c = 0; c < 320; ++c) s.screen.plotPixel(row, c, s.state.cells[c] & 3);
        generationStep(s.state, RING_SIZE);
        if (keyStopsDisplay(s)) return;
    }
}

void showSectionSnapshots(Session& s) {
    clearWorkbenchWindow(s, 'a');
    drawPlotFrame(s.screen, 0, 0, 100, 3);
    buildRuleTable(s.state);
    for (int bx = 0; bx < 5; ++bx)
        for (int by = 0; by < 5; ++by) {
            // Snapshots 16 pixels wide stand 20 apart; with bx = 1 and by = 2 the bottom left cell
            // is at row 156, column 23.
            for (int x = 0; x < 16; ++x)
                for (int y = 0; y < 16; ++y)
                    s.screen.plotPixel(196 - y - 20 * by, 3 + x + 20 * bx, s.state.cells[index4d(x, 0, y, 0)] & 3);
            generationStep(s.state, RING_SIZE);
            if (keyStopsDisplay(s)) return;
        }
}

}  // namespace kesh
