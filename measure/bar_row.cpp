/*
 * Turns ten window-sum values into whole pixel lengths, then draws them end to end in one pixel
 * row. A value of 0.25 at scale 320 becomes 80 pixels.
 */
#include "measure/bar_row.h"

namespace kesh {

int barSegmentLength(double value, double scale) {
    const double pixels = value * scale;
    // Written so that NaN takes the first branch.
    if (!(pixels >= 0.0)) return 0;
    // Capping before the cast keeps infinite or huge values out of the int conversion, and bounds
    // the drawing loop.
    if (pixels >= Screen::PIXEL_COLUMNS + 1) return Screen::PIXEL_COLUMNS + 1;
    return static_cast<int>(pixels);
}

BarLengths barLengths(const WindowSumDistribution& values, double scale) {
    BarLengths lengths{};
    for (int k = 0; k < WINDOW_SUM_BINS; ++k) lengths[k] = barSegmentLength(values[k], scale);
    return lengths;
}

void drawBarRow(Screen& screen, int row, const BarLengths& lengths, int firstColour) {
    screen.plotPixel(row, 0, 3);
    int column = 1;
    for (int k = 0; k < WINDOW_SUM_BINS; ++k)
        for (int p = 0; p < lengths[k]; ++p) screen.plotPixel(row, column++, k % 2 + firstColour);
    screen.plotPixel(row, column, 3);
}

}  // namespace kesh
