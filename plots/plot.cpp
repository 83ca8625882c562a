/*
 * Draws the frames, reference curves and scaled points of the plot boxes. Box drawings go through
 * one helper that turns offsets from the bottom left corner into screen rows, which count
 * downwards.
 */
#include "plots/plot.h"

#include <cmath>

namespace kesh {

namespace {

void plotBoxPoint(Screen& screen, int x0, int y0, int h, int v, int colour) {
    screen.plotPixel(BOTTOM_ROW - y0 - v, x0 + h, colour);
}

// step must be positive, or the loops never end.
void plotOutline(Screen& screen, int x0, int y0, int size, int step, int colour) {
    for (int i = 0; i <= size; i += step) plotBoxPoint(screen, x0, y0, 0, i, colour);
    for (int i = 0; i <= size; i += step) plotBoxPoint(screen, x0, y0, size, i, colour);
    for (int i = 0; i <= size; i += step) plotBoxPoint(screen, x0, y0, i, size, colour);
    for (int i = 0; i <= size; i += step) plotBoxPoint(screen, x0, y0, i, 0, colour);
}

}  // namespace

void drawPlotFrame(Screen& screen, int16_t x0, int16_t y0, int16_t size, int colour) {
    // Wiping the whole outline first removes dots left between the new ones by an earlier plot.
    plotOutline(screen, x0, y0, size, 1, 0);
    plotOutline(screen, x0, y0, size, 10, colour);
}

void drawDiagonal(Screen& screen, int16_t x0, int16_t y0, int16_t size, int colour) {
    for (int i = 0; i <= size; i += 2) plotBoxPoint(screen, x0, y0, i, i, colour);
}

void drawSquareCurve(Screen& screen, int16_t x0, int16_t y0, int16_t size, int colour) {
    if (size == 0) return;  // no curve in a box of no size, and no division by zero
    for (int i = 0; i <= size; i += 2) {
        const auto square = static_cast<int16_t>(i * i);  // wraps beyond size 181
        // With size 100, height 50 gives 2500 / 100 = 25 across.
        plotBoxPoint(screen, x0, y0, square / size, i, colour);
    }
}

void markBernsteinIndex(Screen& screen, int16_t index, int colour) {
    // Multiplying before the integer division keeps the precision: index 4 gives 400 / 9 = 44, row
    // 155.
    screen.plotPixel(BOTTOM_ROW - 100 * index / 9, 318, colour);
}

int pixelOffset(double value) {
    if (std::isnan(value)) return OFF_SCREEN;
    if (value >= OFF_SCREEN) return OFF_SCREEN;
    if (value <= -OFF_SCREEN) return -OFF_SCREEN;
    // Anything between −1 and 1 becomes 0, so a slightly negative value is drawn on the box edge,
    // not outside it.
    return static_cast<int>(value);  // in range: the cast truncates toward zero
}

void plotScaled(Screen& screen, int row, double up, int column, double across, int colour) {
    screen.plotPixel(row - pixelOffset(up), column + pixelOffset(across), colour);
}

}  // namespace kesh
