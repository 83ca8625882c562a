#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

namespace kesh {

// One character cell of the terminal: what it shows and its colours, as indices 0 ... 15
// of the adapter's text colours.
struct Cell {
    char32_t glyph = U' ';
    uint8_t foreground = 7;
    uint8_t background = 0;
    bool operator==(const Cell&) const = default;
};

// What the terminal should show, from its top-left corner.
struct CellFrame {
    int width = 0;
    int height = 0;
    std::vector<Cell> cells;  // row after row

    CellFrame() = default;
    CellFrame(int w, int h) : width(w), height(h), cells(static_cast<size_t>(w) * h) {}
    Cell& at(int row, int column) { return cells[static_cast<size_t>(row) * width + column]; }
    const Cell& at(int row, int column) const { return cells[static_cast<size_t>(row) * width + column]; }
    bool operator==(const CellFrame&) const = default;
};

}  // namespace kesh
