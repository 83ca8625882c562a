/*
 * Fills runs of cells and scrolls rectangles of the screen. Characters, attributes and, in
 * graphics mode, pixels are moved together so that they keep matching. The public scroll clips its
 * window before calling the shared routine, which does no range checks of its own; the teletype's
 * line feed calls that routine directly with the full page.
 */
#include <algorithm>

#include "screen/screen.h"

namespace kesh {

void Screen::writeCharAttr(int /*page*/, int character, int attribute, int count) {
    int linear = linearCell(cursorRow_, cursorColumn_);
    if (linear < 0) return;
    // A run continues onto the following rows and is cut at the end of the page. The cursor stays
    // where it was.
    const int end = ROWS * columns();
    for (int k = 0; k < count && linear < end; ++k, ++linear)
        writeCell(linear, static_cast<uint8_t>(character), attribute, true);
}

void Screen::scrollRegion(int top, int left, int bottom, int right, int lines, int fill) {
    const int height = bottom - top + 1;
    // Zero lines, or at least the window's height in either direction, leaves no row to keep.
    const bool clear = lines == 0 || lines >= height || lines <= -height;
    auto moveRow = [&](int to, int from) {
        for (int c = left; c <= right; ++c) {
            chars_[cellIndex(to, c)] = chars_[cellIndex(from, c)];
            attrs_[cellIndex(to, c)] = attrs_[cellIndex(from, c)];
        }
        if (graphics_)
            for (int y = 0; y < 8; ++y)
                std::copy_n(&pixels_[(from * 8 + y) * PIXEL_COLUMNS + left * 8], (right - left + 1) * 8,
                            &pixels_[(to * 8 + y) * PIXEL_COLUMNS + left * 8]);
    };
    auto blankRow = [&](int row) {
        for (int c = left; c <= right; ++c) {
            chars_[cellIndex(row, c)] = ' ';
            attrs_[cellIndex(row, c)] = graphics_ ? 0 : static_cast<uint8_t>(fill);
        }
        if (graphics_)
            for (int y = 0; y < 8; ++y)
                std::fill_n(&pixels_[(row * 8 + y) * PIXEL_COLUMNS + left * 8], (right - left + 1) * 8,
                            static_cast<uint8_t>(fill & 3));
    };
    if (clear) {
        for (int r = top; r <= bottom; ++r) blankRow(r);
    } else if (lines > 0) {
        // Going from the top down, each row is read before it is overwritten. For rows 5 to 9 and
        // 2 lines, rows 5 to 7 take 7 to 9, then 8 and 9 are blanked.
        for (int r = top; r <= bottom - lines; ++r) moveRow(r, r + lines);
        for (int r = bottom - lines + 1; r <= bottom; ++r) blankRow(r);
    } else {
        const int down = -lines;
        // Scrolling down runs from the bottom up for the same reason.
        for (int r = bottom; r >= top + down; --r) moveRow(r, r - down);
        for (int r = top; r < top + down; ++r) blankRow(r);
    }
    ++changes_;
}

void Screen::scrollWindow(int top, int left, int bottom, int right, int lines, int attribute) {
    top = std::max(top, 0);
    left = std::max(left, 0);
    bottom = std::min(bottom, ROWS - 1);
    right = std::min(right, columns() - 1);
    if (top > bottom || left > right) return;
    scrollRegion(top, left, bottom, right, lines, attribute & 0xFF);
}

}  // namespace kesh
