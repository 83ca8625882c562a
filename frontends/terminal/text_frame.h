#pragma once
#include "frontends/terminal/cell_frame.h"
#include "screen/screen.h"

namespace kesh {

// Text mode as 80x25 cells: each character through code page 437, its attribute's colours.
CellFrame textFrame(const Screen& screen);

// The text colour index (0 ... 15) that a graphics colour of a palette shows as.
uint8_t graphicsColourIndex(int palette, int colour);

}  // namespace kesh
