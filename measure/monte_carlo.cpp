/*
 * Evolves the ring and puts each new generation in the plot box as it is measured, then prints the
 * results as text. One census per generation feeds both the plotted point and the running moments,
 * while the entropies and frequencies come from the last census alone. The ring is left at the
 * last generation measured.
 */
#include "measure/monte_carlo.h"

#include "evolve/generation.h"
#include "measure/density_moments.h"
#include "measure/ring_census.h"
#include "plots/plot.h"
#include "plots/windows.h"

namespace kesh {

void runMonteCarlo(Session& s, int16_t generations, int16_t colour) {
    clearWorkbenchWindow(s, 'm');
    drawPlotFrame(s.screen, 109, 0, 100, 3);
    drawDiagonal(s.screen, 109, 0, 100, 2);
    drawSquareCurve(s.screen, 109, 0, 100, 2);
    buildRuleTable(s.state);
    // Without a generation there is nothing measured to print.
    if (generations < 1) return;

    DensityMoments moments;
    CensusFrequencies last;
    for (int g = 0; g < generations; ++g) {
        // The ring advances before it is measured: the line as it stood is never measured.
        generationStep(s.state, RING_SIZE);
        last = censusFrequencies(takeCensus(s.state.cells));
        moments.add(last);
        // Density raises the point and the 11 frequency moves it right: density 0.5 with pair
        // frequency 0.25 gives row 149, column 134, on the square curve where independent cells
        // would lie.
        s.screen.plotPixel(199 - static_cast<int>(100.0 * last.single[1]),
                           109 + static_cast<int>(100.0 * last.pair[1][1]), colour);
    }

    Screen& screen = s.screen;
    screen.setCursor(0, 4, 0);
    screen.printf("(Monte Carlo) \n");
    screen.printf("lambda       = %5.3f\n", measuredLambda(last));
    screen.printf("entropy      = %5.3f, pairs %5.3f\n", singleEntropyBits(last), pairEntropyBits(last));
    screen.printf("\n");
    // A single generation has no spread, so these rows need at least two.
    if (generations > 1) {
        screen.printf("average      = %5.3f, %5.3f\n", moments.mean(0), moments.mean(1));
        screen.printf("deviation    = %5.3f, %5.3f\n", moments.deviation(0), moments.deviation(1));
    }
    screen.printf("frequencies ");
    for (int c = 0; c < 2; ++c) screen.printf("%2d:%5.3f ", c, last.single[c]);
    screen.printf("\n");
    for (int c = 0; c < 2; ++c)
        for (int d = 0; d < 2; ++d) screen.printf("%1d%1d:%5.3f ", c, d, last.pair[c][d]);
    screen.printf("\n");
}

}  // namespace kesh
