#include "screen/screen.h"

namespace kesh {

void Screen::plotPixel(int row, int column, int colour) {
    // Pixels exist only in graphics mode; outside the picture nothing is drawn.
    if (!graphics_ || row < 0 || row >= PIXEL_ROWS || column < 0 || column >= PIXEL_COLUMNS) return;
    uint8_t& p = pixels_[row * PIXEL_COLUMNS + column];
    if (colour & 0x80)
        p ^= static_cast<uint8_t>(colour & 3);
    else
        p = static_cast<uint8_t>(colour & 3);
    ++changes_;
}

}  // namespace kesh
