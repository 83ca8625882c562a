#pragma once
#include "frontends/terminal/cell_frame.h"
#include "screen/screen.h"

namespace kesh {

// The cells that the graphics picture takes in a terminal of the given size: 320x100 (one
// pixel across, two down per cell, as upper half blocks) when it is large enough, otherwise
// the largest size of the same shape that fits.
struct PictureSize {
    int width, height;
    bool full() const { return width == Screen::PIXEL_COLUMNS && height == Screen::PIXEL_ROWS / 2; }
};
PictureSize halfBlockSize(int terminalColumns, int terminalRows);

// Graphics mode as half-block cells. Reduced, a half cell is lit when any of its pixels is, in
// the colour most of its lit pixels have, so a line one pixel thick survives every reduction;
// the 40x25 text over the picture is written as characters, each piece of a row (words with
// up to three blanks between them) from its scaled column.
CellFrame halfBlockFrame(const Screen& screen, PictureSize size);

}  // namespace kesh
