/*
 * Copies a screen's mode, palette, cursor, characters and pixels into a value, and draws such a
 * value back through the screen's own calls.
 */
#include "app/screen_picture.h"

namespace kesh {

// Text and pixels are both taken whatever the mode. Rows are always TEXT_COLUMNS apart, even when
// the mode shows fewer columns.
ScreenPicture capturePicture(const Screen& screen) {
    ScreenPicture p;
    p.mode = screen.videoMode;
    p.palette = screen.palette();
    p.cursorRow = screen.cursorRow();
    p.cursorColumn = screen.cursorColumn();
    for (int r = 0; r < Screen::ROWS; ++r)
        for (int c = 0; c < Screen::TEXT_COLUMNS; ++c) {
            p.chars[r * Screen::TEXT_COLUMNS + c] = screen.charAt(r, c);
            p.attrs[r * Screen::TEXT_COLUMNS + c] = screen.attrAt(r, c);
        }
    for (int r = 0; r < Screen::PIXEL_ROWS; ++r)
        for (int c = 0; c < Screen::PIXEL_COLUMNS; ++c) p.pixels[r * Screen::PIXEL_COLUMNS + c] = screen.pixel(r, c);
    return p;
}

void restorePicture(Screen& screen, const ScreenPicture& p) {
    // The mode comes first because columns() and graphics() below depend on it.
    screen.setVideoMode(p.mode);
    screen.setPalette(p.palette);
    // The characters first: over graphics they draw their glyphs, which the pixels then set
    // exactly as they were.
    for (int r = 0; r < Screen::ROWS; ++r)
        for (int c = 0; c < screen.columns(); ++c) {
            screen.setCursor(0, r, c);
            const int k = r * Screen::TEXT_COLUMNS + c;
            screen.writeCharAttr(0, p.chars[k], screen.graphics() ? 0 : p.attrs[k], 1);
        }
    // The mask keeps colours within 0 to 3; a stored 6 would be plotted as 2.
    if (screen.graphics())
        for (int r = 0; r < Screen::PIXEL_ROWS; ++r)
            for (int c = 0; c < Screen::PIXEL_COLUMNS; ++c) screen.plotPixel(r, c, p.pixels[r * Screen::PIXEL_COLUMNS + c] & 3);
    // Last, since drawing the characters moved the cursor through every cell.
    screen.setCursor(0, p.cursorRow, p.cursorColumn);
}

}  // namespace kesh
