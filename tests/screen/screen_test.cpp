/*
 * Checks the emulated screen without a program around it: teletype output with cursor and
 * scrolling, window clearing and scrolling, and the pixels of mode 4. Each test makes its own
 * Screen, which starts as 80 by 25 text in attribute 7, and reads back characters, attributes,
 * pixels or the cursor. Coordinates are given row first, and windows as top, left, bottom, right,
 * followed by a line count and an attribute.
 */
#include <gtest/gtest.h>

#include "frontends/headless/dump.h"
#include "screen/screen.h"

namespace kesh {
namespace {

// Trailing blanks are cut. On a blank row the search gives npos, which plus one is 0, so the
// result is empty.
std::string rowText(const Screen& s, int row) {
    std::string out;
    for (int c = 0; c < s.columns(); ++c) out += static_cast<char>(s.charAt(row, c));
    return out.substr(0, out.find_last_not_of(' ') + 1);
}

TEST(Teletype, ControlsMoveTheCursorWithoutWriting) {
    Screen s;
    s.setCursor(0, 3, 0);
    // After "abc" the backspace steps onto c and X replaces it, then the return lets Y replace a.
    // The line feed leaves column 1, where Z goes, and the bell moves nothing.
    s.putText("abc\bX\rY\nZ\a");
    EXPECT_EQ(rowText(s, 3), "YbX");
    EXPECT_EQ(rowText(s, 4), " Z");  // line feed keeps the column
    EXPECT_EQ(s.cursorRow(), 4);
    EXPECT_EQ(s.cursorColumn(), 2);
    s.setCursor(0, 5, 0);
    s.putChar(8, 1);  // backspace at column 0 stays there
    EXPECT_EQ(s.cursorColumn(), 0);
}

TEST(Teletype, WrapsAtTheRowEndAndScrollsAtTheBottom) {
    Screen s;
    s.setCursor(0, 0, 0);
    s.putText("top");
    s.setCursor(0, 24, 78);
    // B fills the last cell, so the next character needs a new row; the scroll lifts "AB" to row
    // 23.
    s.putText("ABCD");  // A B at the end of row 24, then the screen scrolls for C D
    EXPECT_EQ(rowText(s, 23).substr(78), "AB");
    EXPECT_EQ(rowText(s, 24), "CD");
    EXPECT_EQ(rowText(s, 0), "");  // "top" scrolled off
    EXPECT_EQ(s.cursorRow(), 24);
    EXPECT_EQ(s.cursorColumn(), 2);
}

TEST(Teletype, TextKeepsTheAttributeOfItsCell) {
    Screen s;
    // A line count of 0 clears the window, here rows 0 to 5 and columns 0 to 71. The text below
    // straddles its right edge: x and y fall inside, z outside.
    s.scrollWindow(0, 0, 5, 71, 0, 3);
    s.setCursor(0, 2, 70);
    s.putText("xyz");
    EXPECT_EQ(s.attrAt(2, 70), 3);
    EXPECT_EQ(s.attrAt(2, 72), 7);
    EXPECT_EQ(s.charAt(2, 72), 'z');
}

TEST(Teletype, EmptyTextLeavesTheCursor) {
    Screen s;
    s.setCursor(0, 7, 9);
    s.putText("");
    EXPECT_EQ(s.cursorRow(), 7);
    EXPECT_EQ(s.cursorColumn(), 9);
}

TEST(Teletype, FormattedNewlineIsCarriageReturnAndLineFeed) {
    Screen s;
    s.setCursor(0, 1, 10);
    // The number takes columns 10 to 12, and "ok" starts at column 0. In putText a bare newline
    // would have kept the column.
    s.printf("%3d\n%s", 7, "ok");
    EXPECT_EQ(rowText(s, 1), "            7");
    EXPECT_EQ(rowText(s, 2), "ok");
}

TEST(Teletype, ACursorPastTheRowEndAddressesTheFollowingCells) {
    Screen s;
    // Cells are addressed in sequence: 5 * 80 + 85 = 485, which is row 6, column 5.
    s.setCursor(0, 5, 85);
    s.writeCharAttr(0, '1', 3, 1);
    EXPECT_EQ(s.charAt(6, 5), '1');
    EXPECT_EQ(s.attrAt(6, 5), 3);
    // 24 * 80 + 80 = 2000, one past the last cell.
    s.setCursor(0, 24, 80);  // off the page: dropped
    s.writeCharAttr(0, 'q', 3, 5);
    s.putChar('q', 1);
    EXPECT_EQ(screenText(s).find('q'), std::string::npos);
}

TEST(TextWindow, ClearingBlanksOnlyTheWindowInItsAttribute) {
    Screen s;
    for (int r = 0; r < 8; ++r) {
        s.setCursor(0, r, 0);
        s.writeCharAttr(0, '#', 7, 80);
    }
    s.scrollWindow(0, 0, 5, 71, 0, 3);
    EXPECT_EQ(s.charAt(5, 71), ' ');
    EXPECT_EQ(s.attrAt(5, 71), 3);
    // The cells just right of and just below the window keep what they had.
    EXPECT_EQ(s.charAt(5, 72), '#');
    EXPECT_EQ(s.charAt(6, 0), '#');
    EXPECT_EQ(s.attrAt(6, 0), 7);
}

TEST(TextWindow, ScrollsUpAndDownWithinTheWindow) {
    Screen s;
    for (int r = 0; r < 4; ++r) {
        s.setCursor(0, r, 0);
        s.writeCharAttr(0, 'a' + r, 7, 1);
    }
    s.scrollWindow(0, 0, 3, 0, 1, 3);
    EXPECT_EQ(std::string() + char(s.charAt(0, 0)) + char(s.charAt(1, 0)) + char(s.charAt(2, 0)) + char(s.charAt(3, 0)),
              "bcd ");
    // Down by two: "bcd " becomes "  bc", and the d pushed out at the bottom is lost.
    s.scrollWindow(0, 0, 3, 0, -2, 3);
    EXPECT_EQ(std::string() + char(s.charAt(0, 0)) + char(s.charAt(1, 0)) + char(s.charAt(2, 0)) + char(s.charAt(3, 0)),
              "  bc");
    s.scrollWindow(-5, -5, 100, 200, -32768, 3);  // clamped to the screen, cleared
    EXPECT_EQ(s.charAt(2, 0), ' ');
}

TEST(Graphics, ModeFourClearsToColourZeroAndPaletteOne) {
    Screen s;
    // Leaves palette 0 in place first, so the 1 found later must come from the mode change.
    s.setPalette(2);
    EXPECT_EQ(s.palette(), 0);
    s.setVideoMode(4);
    EXPECT_TRUE(s.graphics());
    EXPECT_EQ(s.palette(), 1);
    EXPECT_EQ(s.columns(), 40);
    EXPECT_EQ(s.pixel(100, 100), 0);
}

TEST(Graphics, PixelsReplaceOrCombineByExclusiveOr) {
    Screen s;
    s.setVideoMode(4);
    s.plotPixel(199, 319, 3);
    EXPECT_EQ(s.pixel(199, 319), 3);
    EXPECT_EQ(s.pixel(199, 318), 0);
    EXPECT_EQ(s.pixel(198, 319), 0);
    // Adding 128 selects exclusive or: 3 with 3 gives 0, and below 1 with 3 gives 2.
    s.plotPixel(199, 319, 131);
    EXPECT_EQ(s.pixel(199, 319), 0);
    s.plotPixel(0, 0, 1);
    s.plotPixel(0, 0, 128 + 3);
    EXPECT_EQ(s.pixel(0, 0), 2);
    // 6 is 110 in binary, so its low bits are 2. Replacing leaves 2, where exclusive or with the 2
    // already there would give 0.
    s.plotPixel(0, 0, 6);  // only the low two bits count
    EXPECT_EQ(s.pixel(0, 0), 2);
}

TEST(Graphics, PixelsOutsideThePictureOrInTextModeDrawNothing) {
    Screen s;
    s.plotPixel(0, 0, 3);  // text mode: no pixels
    s.setVideoMode(4);
    const uint64_t before = s.changes();
    // The first four points lie one step past each edge of the 200 by 320 picture, the last two
    // far beyond it. An unchanged counter shows that none of them wrapped round to a visible
    // pixel.
    for (auto [r, c] : {std::pair{-1, 0}, {200, 0}, {0, -1}, {0, 320}, {-100000, 5}, {5, 1 << 30}}) s.plotPixel(r, c, 3);
    EXPECT_EQ(s.changes(), before);
}

TEST(Graphics, TextOverGraphicsDrawsGlyphsAndIsReadBack) {
    Screen s;
    s.setVideoMode(4);
    s.setCursor(0, 0, 34);
    // Six characters from column 34 end exactly at column 39, the last of the 40 in this mode.
    s.putText("y/n/cr");
    EXPECT_EQ(rowText(s, 0), std::string(34, ' ') + "y/n/cr");
    int inked = 0;
    for (int y = 0; y < 8; ++y)
        for (int x = 34 * 8; x < 40 * 8; ++x) {
            EXPECT_TRUE(s.pixel(y, x) == 0 || s.pixel(y, x) == 1);
            inked += s.pixel(y, x) == 1;
        }
    // A loose bound out of 384 pixels, so the test does not depend on the exact glyph shapes.
    EXPECT_GT(inked, 20);
    s.setCursor(0, 1, 0);
    s.printf("A");  // formatted output draws in colour 3
    bool three = false;
    for (int y = 8; y < 16; ++y)
        for (int x = 0; x < 8; ++x) three |= s.pixel(y, x) == 3;
    EXPECT_TRUE(three);
}

TEST(Graphics, ClearingAWindowClearsItsPixels) {
    Screen s;
    s.setVideoMode(4);
    for (int r = 0; r < 200; ++r)
        for (int c = 0; c < 320; ++c) s.plotPixel(r, c, 2);
    // Text rows 1 to 2 and columns 0 to 9 are pixel rows 8 to 23 and columns 0 to 79. The checks
    // take two opposite corners and the nearest pixels outside.
    s.scrollWindow(1, 0, 2, 9, 0, 0);
    EXPECT_EQ(s.pixel(8, 0), 0);
    EXPECT_EQ(s.pixel(23, 79), 0);
    EXPECT_EQ(s.pixel(7, 0), 2);
    EXPECT_EQ(s.pixel(24, 0), 2);
    EXPECT_EQ(s.pixel(8, 80), 2);
}

}  // namespace
}  // namespace kesh
