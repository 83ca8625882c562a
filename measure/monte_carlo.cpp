#include "measure/monte_carlo.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "evolve/generation.h"
#include "measure/entropy.h"
#include "measure/ring_census.h"
#include "workbench/plot.h"
#include "workbench/workbench.h"

namespace kesh {

void runMonteCarlo(Session& s, int16_t generations, int16_t colour) {
    clearWorkbenchWindow(s, 'm');
    drawPlotFrame(s.screen, 109, 0, 100, 3);
    drawDiagonal(s.screen, 109, 0, 100, 2);
    drawSquareCurve(s.screen, 109, 0, 100, 2);
    buildRuleTable(s.state);
    // Without a generation there is nothing measured to print.
    if (generations < 1) return;

    constexpr double PER_CELL = 1.0 / RING_SIZE;
    double sum[2] = {0.0, 0.0}, sumSq[2] = {0.0, 0.0};
    double freq[2] = {0.0, 0.0};
    double pairFreq[2][2] = {};
    for (int g = 0; g < generations; ++g) {
        // The ring advances before it is measured: the line as it stood is never measured.
        generationStep(s.state, RING_SIZE);
        const RingCensus census = takeCensus(s.state.cells);
        for (int c = 0; c < 2; ++c) {
            freq[c] = census.count[c] * PER_CELL;
            sum[c] += freq[c];
            sumSq[c] += freq[c] * freq[c];
            for (int d = 0; d < 2; ++d) pairFreq[c][d] = census.pair[c][d] * PER_CELL;
        }
        s.screen.plotPixel(199 - static_cast<int>(100.0 * freq[1]), 109 + static_cast<int>(100.0 * pairFreq[1][1]),
                           colour);
    }
    double mean[2], deviation[2];
    for (int c = 0; c < 2; ++c) {
        mean[c] = sum[c] / generations;
        // Rounding can leave a constant density a variance a hair below zero.
        deviation[c] = std::sqrt(std::max(0.0, sumSq[c] / generations - mean[c] * mean[c]));
    }
    const double singles[] = {freq[0], freq[1]};
    const double pairs[] = {pairFreq[0][0], pairFreq[0][1], pairFreq[1][0], pairFreq[1][1]};

    Screen& screen = s.screen;
    screen.setCursor(0, 4, 0);
    screen.printf("(Monte Carlo) \n");
    screen.printf("lambda       = %5.3f\n", 1.0 - freq[0]);
    screen.printf("entropy      = %5.3f, pairs %5.3f\n", entropyBits(singles), entropyBits(pairs) / 2.0);
    screen.printf("\n");
    if (generations > 1) {
        screen.printf("average      = %5.3f, %5.3f\n", mean[0], mean[1]);
        screen.printf("deviation    = %5.3f, %5.3f\n", deviation[0], deviation[1]);
    }
    screen.printf("frequencies ");
    for (int c = 0; c < 2; ++c) screen.printf("%2d:%5.3f ", c, freq[c]);
    screen.printf("\n");
    for (int c = 0; c < 2; ++c)
        for (int d = 0; d < 2; ++d) screen.printf("%1d%1d:%5.3f ", c, d, pairFreq[c][d]);
    screen.printf("\n");
}

}  // namespace kesh
