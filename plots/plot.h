#pragma once
// The plot boxes of the workbench and the primitives every plot shares. A box has its left
// edge at pixel column x0, its bottom edge y0 pixels above the bottom row 199 and side `size`;
// the point at offsets (h across, v up) from its corner is pixel row 199 - y0 - v, column
// x0 + h. The independent quantity (a density) runs up a box, the dependent one across it.
#include <cstdint>

#include "screen/screen.h"

namespace kesh {

constexpr int16_t BOX_SIZE = 100;
constexpr int16_t LEFT_BOX_X0 = 0;
constexpr int16_t MIDDLE_BOX_X0 = 109;
constexpr int16_t RIGHT_BOX_X0 = 219;
constexpr int BOTTOM_ROW = 199;

// Dotted square frame: the outline is wiped in colour 0, then a dot in `colour` every ten
// pixels on each side (left, right, top, bottom). The interior is not touched.
void drawPlotFrame(Screen& screen, int16_t x0, int16_t y0, int16_t size, int colour);
// Dotted identity line h = v at even offsets 0 ... size.
void drawDiagonal(Screen& screen, int16_t x0, int16_t y0, int16_t size, int colour);
// Dotted square h = v*v/size at even offsets v = 0 ... size (v*v in 16 bits, as it always was).
void drawSquareCurve(Screen& screen, int16_t x0, int16_t y0, int16_t size, int colour);
// One pixel at column 318, row 199 - 100*index/9: the height in the right box of the density
// index/9. Indices whose row is off the screen (below 0 or above 17) draw nothing.
void markBernsteinIndex(Screen& screen, int16_t index, int colour);

// A real value as a pixel offset, truncated toward zero. NaN and values beyond +-OFF_SCREEN
// (where no screen position can come from) give +-OFF_SCREEN instead of an undefined cast;
// a base row or column plus or minus it is still an int, and plotPixel drops it.
constexpr int OFF_SCREEN = 1 << 20;
int pixelOffset(double value);
// Plots pixel row `row` - pixelOffset(up), column `column` + pixelOffset(across): the box
// convention for a point whose density is `up` and value `across`, both already scaled.
// Nothing is drawn off the screen.
void plotScaled(Screen& screen, int row, double up, int column, double across, int colour);

}  // namespace kesh
