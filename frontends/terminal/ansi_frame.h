#pragma once
#include <string>

#include "frontends/terminal/cell_frame.h"

namespace kesh {

enum class ColourDepth {
    Ansi16,     // SGR 30-37, 90-97 and 40-47, 100-107: the terminal's own palette
    TrueColour  // SGR 38;2;r;g;b: the adapter's exact colours
};

// The bytes that turn a terminal showing `before` into one showing `after`: only the cells
// that differ are written. With no `before`, or one of another size, the terminal is cleared
// and every cell written.
std::string frameUpdate(const CellFrame* before, const CellFrame& after, ColourDepth depth);

}  // namespace kesh
