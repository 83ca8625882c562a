/*
 * Encodes graphics screens as sixel data and reads them back with a small decoder, so the main
 * test compares pixels and colours and leaves the encoder free in how it spells them. picture()
 * makes the screens from a palette and a seed, and decode() checks the framing and the byte ranges
 * on its way. Two further tests bound the length of an empty picture and check the choice of
 * scale.
 */
#include <gtest/gtest.h>

#include <array>
#include <cctype>
#include <string>
#include <vector>

#include "frontends/terminal/sixel.h"
#include "screen/render.h"
#include "state/random.h"

namespace kesh {
namespace {

// A sixel decoder, enough to read back what the encoder writes.
struct SixelPicture {
    int width = 0, height = 0;
    std::vector<int> pixels;                      // colour register, -1 where never drawn
    std::array<std::array<int, 3>, 4> registers{};  // percent RGB
};

// Leaves k on the first character that isn't a digit and gives 0 if there is none. Callers pass
// ++k to step over the mark or `;` before the number.
int number(const std::string& s, size_t& k) {
    int n = 0;
    while (k < s.size() && std::isdigit(static_cast<unsigned char>(s[k]))) n = n * 10 + (s[k++] - '0');
    return n;
}

SixelPicture decode(const std::string& data) {
    SixelPicture out;
    EXPECT_EQ(data.rfind("\x1bP", 0), 0u);
    EXPECT_EQ(data.substr(data.size() - 2), "\x1b\\");
    size_t k = data.find('q') + 1;
    int x = 0, band = 0, colour = 0;
    while (k < data.size() - 2) {
        const char c = data[k];
        if (c == '"') {
            ++k;
            // The aspect values are dropped; what matters is that k ends on the `;` before the
            // width.
            number(data, ++k), number(data, ++k);  // aspect
            out.width = number(data, ++k);
            out.height = number(data, ++k);
            out.pixels.assign(static_cast<size_t>(out.width) * out.height, -1);
        } else if (c == '#') {
            colour = number(data, ++k);
            // A register number alone selects the colour for what follows; with more fields it
            // also defines that register.
            if (k < data.size() && data[k] == ';') {
                EXPECT_EQ(number(data, ++k), 2);  // RGB
                for (int j = 0; j < 3; ++j) out.registers[colour][j] = number(data, ++k);
            }
        } else if (c == '$') {
            // Back to the left edge in the same band, so that another colour can be laid over it;
            // `-` moves on to the next six rows.
            x = 0, ++k;
        } else if (c == '-') {
            x = 0, band += 6, ++k;
        } else {
            int repeat = 1;
            if (c == '!') repeat = number(data, ++k);
            // A data byte is 63 plus six bits, the lowest bit being the top row: `~` is 126, so
            // all six pixels are set.
            const int bits = data[k++] - 63;
            EXPECT_GE(bits, 0);
            EXPECT_LT(bits, 64);
            for (int r = 0; r < repeat; ++r, ++x)
                for (int dy = 0; dy < 6; ++dy)
                    if ((bits >> dy) & 1) {
                        EXPECT_LT(band + dy, out.height);
                        EXPECT_LT(x, out.width);
                        // The checks above only report, so this guard keeps a bad image from
                        // writing outside `pixels`. The last band starts at row 198 and has just
                        // two rows inside a height of 200.
                        if (band + dy < out.height && x < out.width)
                            out.pixels[static_cast<size_t>(band + dy) * out.width + x] = colour;
                    }
        }
    }
    return out;
}

// Seed 0 leaves the background, seed 1 sets only the bottom right pixel, and other seeds scatter
// colours 1 to 3 over the screen.
Screen picture(int palette, int seed) {
    Screen screen;
    screen.setVideoMode(4);
    screen.setPalette(palette);
    if (seed == 0) return screen;  // all background
    Random random(static_cast<uint32_t>(seed));
    for (int y = 0; y < Screen::PIXEL_ROWS; ++y)
        for (int x = 0; x < Screen::PIXEL_COLUMNS; ++x)
            if (seed == 1 ? (x == 319 && y == 199) : random.rand() % 3 == 0) screen.plotPixel(y, x, 1 + random.rand() % 3);
    return screen;
}

TEST(Sixel, TheImageDecodesToThePictureAtItsScale) {
    const struct {
        int palette, seed, scale;
    } cases[] = {{1, 0, 1}, {1, 1, 1}, {1, 5, 1}, {0, 5, 1}, {1, 9, 2}, {0, 1, 3}};
    for (const auto& c : cases) {
        const Screen screen = picture(c.palette, c.seed);
        const SixelPicture image = decode(sixelImage(screen, c.scale));
        ASSERT_EQ(image.width, 320 * c.scale);
        ASSERT_EQ(image.height, 200 * c.scale);
        for (int colour = 0; colour < 4; ++colour) {
            const Rgb rgb = graphicsColour(c.palette, colour);
            // Sixel colours are percentages, here rounded to the nearest: 170 becomes (17000 +
            // 127) / 255 = 67.
            EXPECT_EQ(image.registers[colour], (std::array<int, 3>{(rgb.r * 100 + 127) / 255, (rgb.g * 100 + 127) / 255,
                                                                  (rgb.b * 100 + 127) / 255}));
        }
        // Undrawn pixels are -1 and match no screen colour, so the background has to be drawn as
        // well.
        for (int y = 0; y < image.height; ++y)
            for (int x = 0; x < image.width; ++x)
                ASSERT_EQ(image.pixels[static_cast<size_t>(y) * image.width + x],
                          screen.pixel(y / c.scale, x / c.scale))
                    << "palette " << c.palette << " seed " << c.seed << " scale " << c.scale << " at " << x << ","
                    << y;
    }
}

TEST(Sixel, AnEmptyPictureIsSmall) {
    // Runs are counted, not spelled out: 34 bands of one run each.
    EXPECT_LT(sixelImage(picture(1, 0), 1).size(), 600u);
}

// The height of one text row is kept free: 800 / 40 = 20 leaves 780, room for three times 200,
// though the width would allow four. The scale is 1 even where the size is reported as 0 or the
// picture doesn't fit.
TEST(Sixel, TheScaleFillsTheTerminalLeavingARowBelow) {
    const struct {
        int width, height, rows, scale;
    } cases[] = {
        {0, 0, 25, 1}, {480, 325, 25, 1}, {1280, 800, 40, 3}, {1280, 410, 21, 1},
        {1280, 440, 22, 2}, {2000, 2000, 50, 6}, {300, 150, 25, 1},
    };
    for (const auto& c : cases) EXPECT_EQ(sixelScale(c.width, c.height, c.rows), c.scale) << c.width << "x" << c.height;
}

}  // namespace
}  // namespace kesh
