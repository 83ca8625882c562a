/*
 * Scans the grid upward from the bottom row, applies one pairStep at each point and plots the
 * squared distance moved as a colour band.
 */
#include "theory/pair_flow_graph.h"

#include "measure/key_stop.h"
#include "plots/plot.h"
#include "theory/pair_step.h"

namespace kesh {

int pairFlowColour(double s, int i, int j) {
    const bool even = (i + j) % 2 == 0;
    if (s < 0.0025) return 0;
    if (s < 0.0675) return even ? 3 : 0;
    if (s < 0.3906) return 3;
    // A squared step of 0.5 gives colour 2 where i + j is even and 3 where it is odd.
    if (s < 0.75) return even ? 2 : 3;
    if (s < 1.5) return 2;
    if (s < 3.0) return even ? 1 : 2;
    if (s < 6.0) return 1;
    return even ? 0 : 1;  // also a step that is not a number
}

void pairFlowGraph(Session& s, int16_t N) {
    drawPlotFrame(s.screen, LEFT_BOX_X0, 0, BOX_SIZE, 3);
    const double h = 1.0 / N;
    double g = h;
    for (int i = 1; i <= N - 1; ++i) {
        double e = h;
        for (int j = 1; j <= N - 1; ++j) {
            // pairStep overwrites its argument, so it gets a copy and g and e remain for the
            // subtraction.
            PairState pair{g, e};
            pairStep(s.state, pair);
            const double dPair = pair[1] - e;
            const double dDensity = pair[0] - g;
            s.screen.plotPixel(BOTTOM_ROW - i, j, pairFlowColour(dPair * dPair + dDensity * dDensity, i, j));
            if (keyStopsDisplay(s)) return;
            e += h;
        }
        g += h;
    }
}

}  // namespace kesh
