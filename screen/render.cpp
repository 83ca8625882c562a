/*
 * Turns the virtual screen into an RGB picture and enlarges such pictures. Graphics mode maps the
 * stored pixels through the current palette, while text mode draws each cell from its character,
 * attribute and font glyph. Both palettes take their colours from the text colour table.
 */
#include "screen/render.h"

#include "screen/font.h"

namespace kesh {

Rgb textColour(int index) {
    index &= 15;
    if (index == 6) return {0xAA, 0x55, 0x00};  // brown, not dark yellow
    // Bit 3 brightens both levels: index 12 (binary 1100) has low 0x55 and high 0xFF, which gives
    // FF 55 55.
    const uint8_t low = (index & 8) ? 0x55 : 0x00;
    const uint8_t high = (index & 8) ? 0xFF : 0xAA;
    return {(index & 4) ? high : low, (index & 2) ? high : low, (index & 1) ? high : low};
}

Rgb graphicsColour(int palette, int colour) {
    static constexpr int kPalette0[4] = {0, 2, 4, 6};  // black, green, red, brown
    static constexpr int kPalette1[4] = {0, 3, 5, 7};  // black, cyan, magenta, light grey
    return textColour((palette & 1) ? kPalette1[colour & 3] : kPalette0[colour & 3]);
}

RgbImage renderScreen(const Screen& screen) {
    RgbImage image;
    image.height = Screen::PIXEL_ROWS;
    if (screen.graphics()) {
        image.width = Screen::PIXEL_COLUMNS;
        image.pixels.resize(static_cast<size_t>(image.width) * image.height * 3);
        Rgb colours[4];
        for (int c = 0; c < 4; ++c) colours[c] = graphicsColour(screen.palette(), c);
        uint8_t* out = image.pixels.data();
        for (int y = 0; y < image.height; ++y)
            for (int x = 0; x < image.width; ++x, out += 3) {
                // The screen's drawing code stores only the low two bits of a colour, so the value
                // stays within the four entries.
                const Rgb c = colours[screen.pixel(y, x)];
                out[0] = c.r, out[1] = c.g, out[2] = c.b;
            }
        return image;
    }
    image.width = Screen::TEXT_COLUMNS * 8;
    image.pixels.resize(static_cast<size_t>(image.width) * image.height * 3);
    for (int row = 0; row < Screen::ROWS; ++row)
        for (int column = 0; column < Screen::TEXT_COLUMNS; ++column) {
            const uint8_t attribute = screen.attrAt(row, column);
            // The low four bits are the foreground and the next three the background: 0x1F is
            // white on blue. Bit 7 has no effect here.
            const Rgb fg = textColour(attribute & 15), bg = textColour((attribute >> 4) & 7);
            const uint8_t* glyph = fontGlyph(screen.charAt(row, column));
            for (int y = 0; y < 8; ++y) {
                // Start of this glyph row in the image: row 1, column 2, y 0 gives (8 * 640 + 16)
                // * 3 = 15408.
                uint8_t* out = &image.pixels[((row * 8 + y) * image.width + column * 8) * 3];
                for (int x = 0; x < 8; ++x, out += 3) {
                    const Rgb c = ((glyph[y] >> (7 - x)) & 1) ? fg : bg;
                    out[0] = c.r, out[1] = c.g, out[2] = c.b;
                }
            }
        }
    return image;
}

RgbImage scaleImage(const RgbImage& image, int across, int down) {
    if (across <= 1 && down <= 1) return image;
    RgbImage big;
    big.width = image.width * across;
    big.height = image.height * down;
    big.pixels.resize(static_cast<size_t>(big.width) * big.height * 3);
    // Each target pixel looks up its source by integer division: with `across` 2, columns 4 and 5
    // both read source column 2.
    for (int y = 0; y < big.height; ++y)
        for (int x = 0; x < big.width; ++x)
            for (int k = 0; k < 3; ++k)
                big.pixels[(static_cast<size_t>(y) * big.width + x) * 3 + k] =
                    image.pixels[(static_cast<size_t>(y / down) * image.width + x / across) * 3 + k];
    return big;
}

}  // namespace kesh
