/*
 * Plots each density of the evolving ring against the next one and fits curves to the points.
 * Sampling advances the ring in the session, so a run leaves it changed. The sums are normalised
 * once and then shared by both displays, whose order matters: the quadratic leaves its fixed
 * points and preimage in the state, and the quartic is expanded and drawn from them.
 */
#include "theory/density_return_map.h"

#include "evolve/generation.h"
#include "measure/key_stop.h"
#include "measure/quadratic_map.h"
#include "measure/ring_census.h"
#include "plots/plot.h"
#include "plots/value_rows.h"
#include "plots/windows.h"
#include "theory/density_fit.h"

namespace kesh {

// The factor is exactly 1/16384, a power of two, so the product is exact and equal counts give
// equal densities, which the exact comparison of distinct x relies on. 4096 ones give 0.25.
double ringDensity(const ProgramState& state) { return countOnes(state.cells) * 0.00006103515625; }

namespace {

ReturnMapSums sampleReturnMap(Session& s, int16_t count, int16_t colour) {
    ReturnMapSums sums;
    ProgramState& state = s.state;
    // The step reads the numeric rule table, so it is rebuilt from the rule before the first
    // generation.
    buildRuleTable(state);
    generationStep(state, RING_SIZE);
    double density = ringDensity(state);
    // Each y becomes the x of the next pair, so the pairs form a chain and count = 100 takes 101
    // generations, the first of them before any density is measured.
    for (int k = 0; k < count; ++k) {
        const double x = density;
        generationStep(state, RING_SIZE);
        const double y = density = ringDensity(state);
        addPair(sums, x, y);
        plotScaled(s.screen, BOTTOM_ROW, 100.0 * x, RIGHT_BOX_X0, 100.0 * y, colour);
        // The key is looked at after the pair is added, so an interrupted run keeps what it has
        // plotted and is still fitted. With a count of 0 no pair is added and both fits report too
        // few densities.
        if (keyStopsDisplay(s)) break;
    }
    return sums;
}

// Shows the quadratic; true when it has left its fixed points and preimage for the quartic.
bool showQuadratic(Session& s, const ReturnMapSums& sums) {
    const QuadraticFit fit = fitQuadratic(sums);
    if (fit.status == FitStatus::Fitted) return showQuadraticFixedPoints(s, fit.c2, fit.c1, fit.c0);
    s.screen.setCursor(0, 10, 0);
    if (fit.status == FitStatus::TooFewDensities)
        s.screen.printf("quadratic: needs 3 distinct x, has %d", sums.distinctCount);
    else
        s.screen.printf("quadratic: x too close together, no fit");
    return false;
}

void showQuartic(Session& s, const ReturnMapSums& sums, bool fixedPointsKnown) {
    Screen& screen = s.screen;
    ProgramState& state = s.state;
    const QuarticFit fit = fitQuartic(sums);
    screen.setCursor(0, 4, 0);
    if (fit.status == FitStatus::TooFewDensities) {
        screen.printf("quartic: needs 5 distinct x, has %d", sums.distinctCount);
        return;
    }
    if (fit.status == FitStatus::NearlySingular) {
        screen.printf("quartic: x too close together, no fit");
        return;
    }
    // Stored before the fixed points are checked, so the state receives a good quartic even when
    // it cannot be expanded; a failed fit leaves the earlier coefficients in place.
    state.quarticCoef = fit.a;
    if (!fixedPointsKnown) {
        screen.printf("quartic: no hp to expand about");
        return;
    }
    const QuarticExpansion e = expandQuartic(fit.a, state.highFixedPoint);
    const NamedValue coefficients[] = {{"aa", e.aa}, {"bb", e.bb}, {"cc", e.cc}};
    screen.printf("%s", namedValuesRow(coefficients).c_str());
    screen.setCursor(0, 5, 0);
    screen.printf("dd = %6.3f, ee = %6.3f", e.dd, e.ee);

    // Over the quadratic's interval, with its constant 101 as both step count and scale.
    const double step = (state.lowPreimage - state.lowFixedPoint) / 101.0;
    double x = state.lowFixedPoint;
    // The 101 points start at the lower fixed point and end one step short of the preimage: from
    // 0.1 to 0.9 the step is about 0.0079 and the last x about 0.892.
    for (int i = 0; i <= 100; ++i) {
        plotScaled(screen, BOTTOM_ROW, 101.0 * x, RIGHT_BOX_X0, 101.0 * quarticValue(fit.a, x), 2);
        x += step;
    }
}

}  // namespace

void densityReturnMap(Session& s, int16_t count, int16_t colour) {
    clearWorkbenchWindow(s, 'm');
    ReturnMapSums sums = sampleReturnMap(s, count, colour);
    normaliseSums(sums);
    const bool fixedPointsKnown = showQuadratic(s, sums);
    showQuartic(s, sums, fixedPointsKnown);
}

}  // namespace kesh
