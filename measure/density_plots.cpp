/*
 * Evolves the session's own ring and plots its density of ones as it goes. Each function builds
 * the rule table before the first step, then alternates counting and stepping, so the ring stays
 * evolved afterwards.
 */
#include "measure/density_plots.h"

#include <array>

#include "evolve/generation.h"
#include "measure/key_stop.h"
#include "measure/ring_census.h"

namespace kesh {

namespace {

// Colour 0 asks for the generations to alternate between colours 1 and 2.
int generationColour(int16_t colour, int generation) { return colour == 0 ? generation % 2 + 1 : colour; }

}  // namespace

void plotDensityPairs(Session& s, int16_t points, int16_t steps, int16_t colour) {
    buildRuleTable(s.state);
    for (int p = 0; p < points; ++p) {
        // The state left by one point starts the next: with 5 steps, point p compares generations
        // 5p and 5p + 5.
        const int before = countOnes(s.state.cells);
        for (int k = 0; k < steps; ++k) generationStep(s.state, RING_SIZE);
        const int after = countOnes(s.state.cells);
        s.screen.plotPixel(199 - densityOffset(before), 219 + densityOffset(after), colour);
    }
}

void plotDensityTrace(Session& s, int16_t generations, int16_t colour) {
    if (generations == 0) return;
    buildRuleTable(s.state);
    for (int i = 0; i < generations; ++i) {
        const int ones = countOnes(s.state.cells);
        s.screen.plotPixel(199 - densityOffset(ones), 109 + i, generationColour(colour, i));
        // Polled before the step, so a stop leaves the ring at the generation just plotted.
        if (keyStopsDisplay(s)) return;
        generationStep(s.state, RING_SIZE);
    }
}

void plotDensityHistogram(Session& s, int16_t generations, int16_t colour) {
    if (generations == 0) return;
    buildRuleTable(s.state);
    std::array<int, 101> hist{};
    for (int i = 0; i < generations; ++i) {
        const int d = densityOffset(countOnes(s.state.cells));
        // The first visit plots column 1. Once a bar reaches 101, further visits redraw its last
        // pixel.
        if (hist[d] < 101) ++hist[d];
        s.screen.plotPixel(199 - d, hist[d], generationColour(colour, i));
        if (keyStopsDisplay(s)) return;
        generationStep(s.state, RING_SIZE);
    }
}

}  // namespace kesh
