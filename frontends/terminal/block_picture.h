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
PictureSize pictureSize(int terminalColumns, int terminalRows);

// The block characters a terminal can show: half blocks (two dots a cell, one above the
// other) everywhere, quadrants (2x2 dots) where its font has them.
enum class BlockCells { Halves, Quadrants };

// The block characters a terminal of this TERM shows: half blocks on the consoles and the
// VT family, whose fonts stop at code page 437's blocks; quadrants elsewhere.
BlockCells blockCellsFor(const char* term);

// Graphics mode as block cells. At full size each cell shows its two pixels as half blocks.
// Reduced, the picture is drawn in dots of `cells` (see reducePicture: lines and points stay,
// textures keep their density), and the 40x25 text over the picture is written as
// characters: the text rows of a block (no two empty rows between them) share their
// columns, each run of text columns from its scaled column, so that labels, values and
// tables line up as on the full screen.
CellFrame pictureFrame(const Screen& screen, PictureSize size, BlockCells cells);

// The dots' colours (0 ... 15) of a cell of pictureFrame: top left, top right, bottom left,
// bottom right (with half blocks the two of a row are one dot, given twice).
struct CellDots {
    uint8_t colour[4];
};
CellDots cellDots(const Cell& cell);

}  // namespace kesh
