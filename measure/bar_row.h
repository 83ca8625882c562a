#pragma once
// Bar rows: a distribution over the ten window sums as one pixel row of ten segments.
#include <array>

#include "measure/window_sum_model.h"
#include "screen/screen.h"

namespace kesh {

// Pixels per unit: a fraction of windows, or a count of the ring's windows.
constexpr double FRACTION_BAR_SCALE = 320.0;
constexpr double COUNT_BAR_SCALE = 320.0 / RING_SIZE;  // 0.01953125

using BarLengths = std::array<int, WINDOW_SUM_BINS>;

// trunc(value × scale) pixels. A negative or undefined value (the model outside its square)
// gets no length, and no segment is longer than the row can show.
int barSegmentLength(double value, double scale);
BarLengths barLengths(const WindowSumDistribution& values, double scale);

// A separator dot in colour 3 at column 0, the segments from column 1 on without gaps,
// segment k in colour k mod 2 + firstColour, and a closing dot in colour 3 right after them.
// What lies past the right edge is not drawn.
void drawBarRow(Screen& screen, int row, const BarLengths& lengths, int firstColour);

}  // namespace kesh
