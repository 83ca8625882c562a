/*
 * Refills bernsteinCoef from ruleText and bFactors, then applies the nine-cell map repeatedly to a
 * density. The curve starts afresh at each grid point, while the orbit and the series carry one
 * density forward. The map reads its coefficients from the state, so the refill must come before
 * the first step.
 */
#include "theory/mean_field_iterates.h"

#include "plots/plot.h"
#include "theory/mean_field.h"

namespace kesh {

namespace {

constexpr int NINE_CELLS = 2;  // the block code of the one-step polynomial

double p(const Session& s, double x) { return meanFieldValue(s.state, x, NINE_CELLS); }

void plotRightBoxPoint(Session& s, double x, double y, int colour) {
    plotScaled(s.screen, BOTTOM_ROW, 100.0 * x, RIGHT_BOX_X0, 100.0 * y, colour);
}

}  // namespace

void iteratedCurve(Session& s, int16_t N, int16_t compositions, int colour) {
    buildMeanFieldCoef(s.state, s.state.bFactors);
    drawDiagonal(s.screen, RIGHT_BOX_X0, 0, N, 3);
    const double h = 1.0 / N;
    for (int i = 0; i <= N; ++i) {
        const double x = i * h;
        double y = x;
        // Zero compositions would leave y = x, the diagonal itself.
        for (int m = 0; m < compositions; ++m) y = p(s, y);
        plotRightBoxPoint(s, x, y, colour);
    }
}

void meanFieldOrbit(Session& s, int16_t start, int16_t count, int colour) {
    buildMeanFieldCoef(s.state, s.state.bFactors);
    double x = start * 0.001;
    for (int i = 0; i <= count; ++i) {
        const double y = p(s, x);
        plotRightBoxPoint(s, x, y, colour);
        x = y;
    }
}

void meanFieldSeries(Session& s, int16_t start, uint16_t transient) {
    buildMeanFieldCoef(s.state, s.state.bFactors);
    drawPlotFrame(s.screen, MIDDLE_BOX_X0, 0, BOX_SIZE, 3);
    double x = start * 0.001;
    for (unsigned k = 0; k < transient; ++k) x = p(s, x);
    for (int i = 0; i <= 100; ++i) {
        // The step comes before the plot, so with transient 0 the first column shows p(x), not the
        // typed density.
        x = p(s, x);
        plotScaled(s.screen, BOTTOM_ROW, 100.0 * x, MIDDLE_BOX_X0 + i, 0.0, 1);
    }
}

}  // namespace kesh
