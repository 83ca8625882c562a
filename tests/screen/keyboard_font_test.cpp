/*
 * Checks number entry on the keyboard, the built-in glyphs and the font file reader, the code page
 * conversion, and the colours and sizes of rendered images. Keys come from a queue, so the tests
 * can see which were consumed. The glyph test compares against a console font installed on the
 * system and fails if that cannot be read.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <deque>

#include "screen/cp437.h"
#include "screen/font.h"
#include "screen/keyboard.h"
#include "screen/psf.h"
#include "screen/render.h"

namespace kesh {
namespace {

// Hands out a prepared list of keys. Reading past its end throws InputEnded instead of waiting, so
// a read too many ends the test rather than hanging it.
struct QueueKeyboard : Keyboard {
    explicit QueueKeyboard(std::deque<int> k) : keys(std::move(k)) {}
    int keyReady() override { return keys.empty() ? 0 : 255; }
    int readKey() override {
        if (keys.empty()) throw InputEnded{};
        const int k = keys.front();
        keys.pop_front();
        return k;
    }
    // Open to the tests, which check what was left unread.
    std::deque<int> keys;
};

TEST(ReadNumber, DigitsUntilTheFirstOtherKeyWhichIsConsumed) {
    struct Case {
        std::deque<int> keys;
        int16_t expected;
    } cases[] = {
        {{'1', '2', '3', 13, 'z'}, 123},
        {{'6', '5', '5', '3', '6', 13, 'z'}, 0},        // 65536 wraps to 0
        {{'6', '5', '5', '3', '5', 13, 'z'}, -1},       // 65535 as a signed 16-bit value
        {{'4', '0', '0', '0', '0', 13, 'z'}, -25536},   // 40000
        {{'x', 'z'}, 0},
        {{keys::UP, 'z'}, 0},
    };
    for (auto& c : cases) {
        QueueKeyboard k(c.keys);
        EXPECT_EQ(k.readNumber(0), c.expected);
        // Exactly one key, the one that ended the number, is taken after the digits. This holds
        // without digits too: 'x' gives 0 and is gone.
        ASSERT_EQ(k.keys.size(), 1u);
        EXPECT_EQ(k.keys.front(), 'z');
    }
}

TEST(Font, GlyphsComeFromTheConsoleFonts) {
    const uint8_t* blank = fontGlyph(' ');
    for (int y = 0; y < 8; ++y) EXPECT_EQ(blank[y], 0);
    const uint8_t* full = fontGlyph(0xDB);  // full block
    for (int y = 0; y < 8; ++y) EXPECT_EQ(full[y], 0xFF);
    // A glyph is eight bytes, one per pixel row from the top, so the lower half block begins empty
    // and ends full.
    const uint8_t* lower = fontGlyph(0xDC);  // lower half block
    EXPECT_EQ(lower[0], 0x00);
    EXPECT_EQ(lower[7], 0xFF);
    // The three places where the Nordic font differs: cent, yen, right guillemet.
    std::string error;
    const auto nordic = readPsfFile("/usr/share/consolefonts/cp865-8x8.psf.gz", error);
    // Stops here on failure, since the font is dereferenced below.
    ASSERT_TRUE(nordic) << error;
    for (int code : {0x9B, 0x9D, 0xAF}) {
        EXPECT_NE(std::memcmp(fontGlyph(static_cast<uint8_t>(code)), nordic->glyph(code), 8), 0) << code;
    }
    // A letter common to both fonts matches, so the differences above are not caused by reading
    // glyphs from the wrong place.
    EXPECT_EQ(std::memcmp(fontGlyph('A'), nordic->glyph('A'), 8), 0);
}

TEST(Psf, ReadsVersionTwoWithItsUnicodeTable) {
    // Two glyphs of 8x1; glyph 1 stands for U+00A2 and, in a sequence, for nothing else.
    const std::vector<uint8_t> b = {
        0x72, 0xB5, 0x4A, 0x86, 0, 0, 0, 0, 32, 0, 0, 0, 1, 0, 0, 0,  // magic, version, header size, flags
        2, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0, 8, 0, 0, 0,               // glyphs, bytes each, height, width
        0x81, 0x18,                                                    // the two glyphs
        'A', 0xFF, 0xC2, 0xA2, 0xFE, 'x', 'y', 0xFF};                 // the Unicode table
    std::string error;
    const auto font = parsePsf(b, error);
    ASSERT_TRUE(font) << error;
    EXPECT_EQ(font->glyphCount(), 2);
    // The glyphs follow the 32-byte header at one byte each, so glyph 1 is the second byte, 0x18.
    EXPECT_EQ(font->glyph(1)[0], 0x18);
    EXPECT_EQ(font->glyphOfCodePoint.at(U'A'), 0);
    // 0xFF ends the entries of glyph 0, so the bytes C2 A2, which are U+00A2 in UTF-8, belong to
    // glyph 1.
    EXPECT_EQ(font->glyphOfCodePoint.at(U'\u00A2'), 1);
    // 0xFE opens a sequence that lasts until 0xFF; its members x and y must not be entered as
    // characters of their own.
    EXPECT_EQ(font->glyphOfCodePoint.count(U'x'), 0u);
}

TEST(Psf, RefusesTruncatedOrForeignFiles) {
    std::string error;
    EXPECT_FALSE(parsePsf({}, error));
    EXPECT_FALSE(parsePsf({'G', 'I', 'F', '8'}, error));
    EXPECT_FALSE(parsePsf({0x36, 0x04, 0x00, 0x08, 1, 2, 3}, error));  // 256 glyphs promised, 3 bytes given
    EXPECT_FALSE(readPsfFile("/nonexistent/font.psf.gz", error));
    // The message names the file, which only the last call could have put there, although the
    // string is shared by all four.
    EXPECT_NE(error.find("/nonexistent/font.psf.gz"), std::string::npos);
}

TEST(CodePage, MapsToUnicodeAndUtf8) {
    EXPECT_EQ(cp437ToUnicode('A'), U'A');
    // Codes below 32 map to their pictures, not to control characters.
    EXPECT_EQ(cp437ToUnicode(1), U'\u263A');
    EXPECT_EQ(cp437ToUnicode(0xB0), U'\u2591');
    EXPECT_EQ(cp437ToUnicode(0xFF), U'\u00A0');
    std::string out;
    appendUtf8(out, U'\u2591');
    EXPECT_EQ(out, "\xE2\x96\x91");
}

TEST(Render, AdapterColours) {
    // graphicsColour takes the palette first, then the colour. Brown is the irregular one: its
    // green is 0x55, where the plain pattern would give a dark yellow with 0xAA.
    const Rgb brown = textColour(6), white = textColour(15), cyan = graphicsColour(1, 1), red = graphicsColour(0, 2);
    EXPECT_EQ((std::array{brown.r, brown.g, brown.b}), (std::array<uint8_t, 3>{0xAA, 0x55, 0x00}));
    EXPECT_EQ((std::array{white.r, white.g, white.b}), (std::array<uint8_t, 3>{0xFF, 0xFF, 0xFF}));
    EXPECT_EQ((std::array{cyan.r, cyan.g, cyan.b}), (std::array<uint8_t, 3>{0x00, 0xAA, 0xAA}));
    EXPECT_EQ((std::array{red.r, red.g, red.b}), (std::array<uint8_t, 3>{0xAA, 0x00, 0x00}));
}

TEST(Render, ResolutionFollowsTheMode) {
    Screen s;
    EXPECT_EQ(renderScreen(s).width, 640);
    s.setVideoMode(4);
    s.plotPixel(10, 20, 2);
    const RgbImage image = scaleImage(renderScreen(s), 2, 2);
    EXPECT_EQ(image.width, 640);
    EXPECT_EQ(image.height, 400);
    // Pixel (10, 20) covers rows 20 to 21 and columns 40 to 41 after doubling; this reads its
    // lower right corner, at three bytes a pixel.
    EXPECT_EQ(image.pixels[(21 * 640 + 41) * 3], 0xAA);  // magenta, red channel
}

}  // namespace
}  // namespace kesh
