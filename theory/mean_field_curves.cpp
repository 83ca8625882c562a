/*
 * Both key functions fill the shared bernsteinCoef before plotting, because the plot reads
 * whatever the state holds; the block code passed must match that fill, 2 for nine cells and 3 for
 * seventeen.
 */
#include "theory/mean_field_curves.h"

#include "plots/plot.h"
#include "theory/mean_field.h"

namespace kesh {

void plotBernsteinMap(Session& s, int16_t x0, int16_t y0, int16_t blockCode, int16_t points) {
    // Zero would make the step 1.0 / points infinite; a negative count passes but runs the loop
    // zero times.
    if (points == 0) return;
    const double step = 1.0 / points;
    double x = 0.0;
    for (int i = 0; i < points; ++i) {
        const double y = meanFieldValue(s.state, x, blockCode);
        plotScaled(s.screen, BOTTOM_ROW - y0 - i, 0.0, x0, points * y, 1);
        x += step;
    }
}

namespace {

void drawRightBox(Session& s, int16_t size) {
    drawPlotFrame(s.screen, RIGHT_BOX_X0, 0, size, 3);
    drawDiagonal(s.screen, RIGHT_BOX_X0, 0, size, 3);
}

}  // namespace

void selfConsistentCurve(Session& s, int16_t size) {
    buildMeanFieldCoef(s.state, s.state.bFactors);
    drawRightBox(s, size);
    plotBernsteinMap(s, RIGHT_BOX_X0, 0, 2, size);
}

void twoStepCurve(Session& s, int16_t size) {
    buildTwoStepCoef(s.state);
    drawRightBox(s, size);
    plotBernsteinMap(s, RIGHT_BOX_X0, 0, 3, size);
}

}  // namespace kesh
