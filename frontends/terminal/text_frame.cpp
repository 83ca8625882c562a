/*
 * Builds the 80x25 cell frame of text mode and finds the text colour that equals a graphics
 * colour.
 */
#include "frontends/terminal/text_frame.h"

#include "screen/cp437.h"
#include "screen/render.h"

namespace kesh {

CellFrame textFrame(const Screen& screen) {
    CellFrame frame(Screen::TEXT_COLUMNS, Screen::ROWS);
    for (int row = 0; row < Screen::ROWS; ++row)
        for (int column = 0; column < Screen::TEXT_COLUMNS; ++column) {
            // Attribute 0x1E gives foreground 14 on background 1; bit 7 is masked off, so 0x9E
            // gives the same.
            const uint8_t attribute = screen.attrAt(row, column);
            frame.at(row, column) = {cp437ToUnicode(screen.charAt(row, column)), static_cast<uint8_t>(attribute & 15),
                                     static_cast<uint8_t>((attribute >> 4) & 7)};
        }
    return frame;
}

uint8_t graphicsColourIndex(int palette, int colour) {
    const Rgb wanted = graphicsColour(palette, colour);
    for (int index = 0; index < 16; ++index) {
        const Rgb c = textColour(index);
        if (c.r == wanted.r && c.g == wanted.g && c.b == wanted.b) return static_cast<uint8_t>(index);
    }
    // No text colour has exactly these components, so 7 stands in.
    return 7;
}

}  // namespace kesh
