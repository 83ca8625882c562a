/*
 * Copies cells from the start of the ring to the text screen, one character per cell, wrapping to
 * a new row after each `VIEW_COLUMNS` cells.
 */
#include "line/line_view.h"

#include <algorithm>

#include "line/line.h"

namespace kesh {

namespace {
constexpr int FIRST_ROW = 11;
}

void showLine(Session& s) {
    for (int r = 0; r < VIEW_ROWS; ++r) {
        s.screen.setCursor(0, FIRST_ROW + r, 0);
        for (int c = 0; c < VIEW_COLUMNS; ++c) s.screen.putChar(cellChar(s.state.cells[VIEW_COLUMNS * r + c]), 1);
    }
    s.screen.setCursor(0, 7, 0);
}

void showWholeRing(Session& s, int attribute) {
    const int rowsOnScreen = Screen::ROWS - FIRST_ROW;
    // The smaller limit keeps the loop inside both the ring and the screen: 14 rows of 40 give
    // 560.
    const int cellsShown = std::min(RING_SIZE, rowsOnScreen * VIEW_COLUMNS);
    for (int i = 0; i < cellsShown; ++i) {
        s.screen.setCursor(0, FIRST_ROW + i / VIEW_COLUMNS, i % VIEW_COLUMNS);
        s.screen.writeCharAttr(0, cellChar(s.state.cells[i]), attribute, 1);
    }
}

}  // namespace kesh
