/*
 * Draws the window-sum model as a rule's response curve and as a map of its distance from the
 * measured sums.
 */
#include "measure/window_model_plots.h"

#include "measure/window_sum_model.h"
#include "plots/plot.h"
#include "plots/windows.h"

namespace kesh {

void plotWindowModelCurve(Session& s, int16_t points, double b) {
    drawPlotFrame(s.screen, 219, 0, points, 3);
    double p = 0.0;
    for (int i = 0; i < points; ++i) {
        if (const auto m = windowSumModelTerms(p, b)) {
            double h = 0.0, g = 0.0;
            for (int k = 0; k < WINDOW_SUM_BINS; ++k) {
                if (s.state.totalRule[k] == '1') h += (*m)[k];
                g += (*m)[k];
            }
            // The terms are not normalised, so their total g divides out. A rule with '1' in every
            // entry has h = g and plots at column 319.
            if (g != 0.0) plotScaled(s.screen, BOTTOM_ROW - i, 0.0, RIGHT_BOX_X0, 100.0 * h / g, 2);
        }
        p += 1.0 / points;
    }
}

void plotWindowModelFit(Session& s) {
    clearWorkbenchWindow(s, 'a');
    drawPlotFrame(s.screen, 0, 0, 100, 3);
    ModelDistanceMap map;
    modelDistanceMap(s.state, map);
    // Starting at 1 keeps the map off the frame's left and bottom edges.
    for (int i = 1; i <= MODEL_MAP_SIDE; ++i)
        for (int j = 1; j <= MODEL_MAP_SIDE; ++j)
            s.screen.plotPixel(199 - i, j, fitBandColour(map[i - 1][j - 1], i, j));
}

}  // namespace kesh
