/*
 * Draws on 320x200 graphics screens, turns them into frames of terminal cells with halfBlockFrame
 * at a size picked by halfBlockSize, and looks at single cells. A cell stacks two halves: with the
 * upper half block glyph the foreground colours the upper half and the background the lower, and
 * with a blank the background fills both. At 320x100 each half is one pixel. Smaller frames give
 * each half a box of pixels, where thin lines must survive and screen text is written as
 * characters.
 */
#include <gtest/gtest.h>

#include "frontends/terminal/half_blocks.h"
#include "frontends/terminal/text_frame.h"
#include "state/random.h"

namespace kesh {
namespace {

// The shape is 320 to 100, so 3.2 columns a row, and the tighter side decides: 200x60 gives 60 *
// 3.2 = 192 columns, while 319x100 gives 319 / 3.2 = 99 rows, rounded down. Larger terminals stop
// at 320x100.
TEST(HalfBlocks, ThePictureTakesFullResolutionWhenThereIsRoomAndKeepsItsShapeOtherwise) {
    const struct {
        int columns, rows, width, height;
    } cases[] = {
        {320, 100, 320, 100}, {400, 120, 320, 100}, {80, 25, 80, 25}, {100, 25, 80, 25},
        {80, 60, 80, 25}, {160, 50, 160, 50}, {200, 60, 192, 60}, {319, 100, 319, 99},
    };
    for (const auto& c : cases) {
        const PictureSize size = halfBlockSize(c.columns, c.rows);
        EXPECT_EQ(size.width, c.width) << c.columns << "x" << c.rows;
        EXPECT_EQ(size.height, c.height) << c.columns << "x" << c.rows;
    }
    EXPECT_TRUE(halfBlockSize(320, 100).full());
    EXPECT_FALSE(halfBlockSize(319, 100).full());
}

TEST(HalfBlocks, AtFullResolutionEachCellShowsItsTwoPixels) {
    for (const int palette : {0, 1}) {
        Screen screen;
        screen.setVideoMode(4);
        screen.setPalette(palette);
        // A fixed seed gives the same picture on each run, so a failing cell can be found again.
        Random random(3);
        for (int y = 0; y < Screen::PIXEL_ROWS; ++y)
            for (int x = 0; x < Screen::PIXEL_COLUMNS; ++x) screen.plotPixel(y, x, random.rand() % 4);
        const CellFrame frame = halfBlockFrame(screen, halfBlockSize(320, 100));
        for (int r = 0; r < 100; ++r)
            for (int c = 0; c < 320; ++c) {
                const Cell& cell = frame.at(r, c);
                // Cell row r holds pixel rows 2r and 2r + 1. When both have one colour the cell is
                // a blank, whose foreground can't be seen and so isn't compared.
                const uint8_t top = graphicsColourIndex(palette, screen.pixel(2 * r, c));
                const uint8_t bottom = graphicsColourIndex(palette, screen.pixel(2 * r + 1, c));
                ASSERT_EQ(cell.background, bottom) << r << "," << c;
                if (top == bottom)
                    ASSERT_EQ(cell.glyph, U' ');
                else
                    ASSERT_EQ(cell, (Cell{U'\u2580', top, bottom})) << r << "," << c;
            }
    }
}

TEST(HalfBlocks, ReducedAThinLineStillShows) {
    Screen screen;
    screen.setVideoMode(4);
    for (int x = 0; x < 320; ++x) screen.plotPixel(101, x, 1);  // one pixel row of cyan
    for (int y = 0; y < 200; ++y) screen.plotPixel(y, 217, 2);   // one pixel column of magenta
    // At 80x25 a cell covers 4x8 pixels and each of its halves 4x4, so each line fills just a
    // quarter of the boxes it crosses and must still win over the black.
    const CellFrame frame = halfBlockFrame(screen, halfBlockSize(80, 25));
    const uint8_t cyan = graphicsColourIndex(1, 1), magenta = graphicsColourIndex(1, 2), black = 0;
    // Pixel row 101 lies in half row 25 (rows 100-103), the lower half of cell row 12.
    EXPECT_EQ(frame.at(12, 3), (Cell{U'\u2580', black, cyan}));
    EXPECT_EQ(frame.at(11, 3), (Cell{U' ', black, black}));
    // The column runs through both halves, so the background alone shows it; 217 / 4 is cell
    // column 54.
    EXPECT_EQ(frame.at(5, 217 / 4).background, magenta);
}

TEST(HalfBlocks, ReducedTheTextOverThePictureIsWrittenAsCharacters) {
    Screen screen;
    screen.setVideoMode(4);
    // The pattern starts at pixel row 8 to leave the first text row black, so that the blank cells
    // checked below can be told from picture.
    for (int y = 8; y < 200; ++y)
        for (int x = 0; x < 320; ++x) screen.plotPixel(y, x, (x + y) % 2 ? 1 : 0);
    // A text column is 8 pixels, two cells at this size: column 34 starts at cell 68, the six
    // characters end at 73, and cells 74 to 79 are what remains of their room.
    screen.setCursor(0, 0, 34);
    screen.putText("y/n/cr");  // colour 1
    screen.setCursor(0, 0, 0);
    screen.printf("?");        // colour 3
    screen.setCursor(0, 10, 2);
    screen.putText("hidden");
    // Pixel row 84 crosses text row 10 and columns 16 to 63 span all six characters of "hidden",
    // which take cells 4 to 15. Text that has been drawn over must no longer come out as
    // characters.
    for (int x = 16; x < 64; ++x) screen.plotPixel(84, x, 2);  // drawn over: picture now
    const CellFrame frame = halfBlockFrame(screen, halfBlockSize(80, 25));
    std::string top;
    for (int c = 0; c < 80; ++c) top += frame.at(0, c).glyph < 128 ? static_cast<char>(frame.at(0, c).glyph) : '.';
    EXPECT_EQ(top.substr(68, 6), "y/n/cr");
    EXPECT_EQ(frame.at(0, 68).foreground, graphicsColourIndex(1, 1));
    EXPECT_EQ(frame.at(0, 0), (Cell{U'?', graphicsColourIndex(1, 3), 0}));
    // The rest of the text's cells are blank, not smudged glyph pixels.
    for (int c = 74; c < 80; ++c) EXPECT_EQ(frame.at(0, c), (Cell{U' ', 0, 0})) << c;
    for (int c = 4; c < 16; ++c) EXPECT_NE(frame.at(10, c).glyph, U'h');
}

// With 50 rows each text row has two cell rows: row 24 goes to cell row 48 and row 49 stays blank.
// The characters stand in neighbouring cells, though each one's pixels span four.
TEST(HalfBlocks, TheLargerReducedSizesSpreadTheTextRowsOverTheirCells) {
    Screen screen;
    screen.setVideoMode(4);
    screen.setCursor(0, 24, 0);
    screen.putText("last");
    const CellFrame frame = halfBlockFrame(screen, halfBlockSize(160, 50));
    EXPECT_EQ(frame.at(48, 0).glyph, U'l');
    EXPECT_EQ(frame.at(48, 3).glyph, U't');
    EXPECT_EQ(frame.at(49, 0).glyph, U' ');
}

TEST(HalfBlocks, ReducedTextLeavesNoPiecesOfItsGlyphsAround) {
    // Text rows that do not line up with the terminal's rows, on an empty picture.
    Screen screen;
    screen.setVideoMode(4);
    for (int row = 3; row < 14; ++row) {
        screen.setCursor(0, row, 3);
        screen.printf("AL = %14d: ring length", 16384);
    }
    for (const auto& [columns, rows] : {std::pair{120, 40}, {100, 30}, {200, 60}}) {
        const CellFrame frame = halfBlockFrame(screen, halfBlockSize(columns, rows));
        // The frame's own size bounds the loops because it can be smaller than the terminal:
        // 200x60 gives 192 columns.
        for (int r = 0; r < frame.height; ++r)
            for (int c = 0; c < frame.width; ++c) {
                // A glyph pixel taken for picture would show up as a half block or a coloured
                // background, and this screen has nothing else to cause either.
                ASSERT_NE(frame.at(r, c).glyph, U'\u2580') << columns << "x" << rows << " at " << r << "," << c;
                ASSERT_EQ(frame.at(r, c).background, 0) << columns << "x" << rows << " at " << r << "," << c;
            }
    }
}

}  // namespace
}  // namespace kesh

namespace kesh {
namespace {

// Whether the half cell of `frame` that covers pixel (y, x) shows a colour other than black.
bool lit(const CellFrame& frame, int y, int x) {
    // The boxes as the frame cuts them: cell c covers pixel columns c*320/width up to (c+1)*320/width.
    int column = 0, half = 0;
    while ((column + 1) * 320 / frame.width <= x) ++column;
    while ((half + 1) * 200 / (2 * frame.height) <= y) ++half;
    // `half` counts half rows, two to a cell, and odd ones are lower halves. At 80x25 pixel (101,
    // 217) gives column 54 and half 25, the lower half of cell row 12.
    const Cell& cell = frame.at(half / 2, column);
    return (half % 2 ? cell.background : (cell.glyph == U' ' ? cell.background : cell.foreground)) != 0;
}

TEST(HalfBlocks, AOnePixelLineSurvivesEveryReduction) {
    // A plot frame's lines and a curve one pixel wide, as the workbench draws them.
    Screen screen;
    screen.setVideoMode(4);
    std::vector<std::pair<int, int>> points;
    for (int x = 109; x <= 209; ++x) points.push_back({99, x}), points.push_back({199, x});
    for (int y = 99; y <= 199; ++y) points.push_back({y, 109}), points.push_back({y, 209});
    // The curve stays on the screen: the last step, k = 99, is row 100, column 219 + 98 = 317.
    for (int k = 0; k < 100; ++k) points.push_back({199 - k, 219 + (k * k) / 100});
    points.push_back({3, 3});  // a single point
    // Colours run from 1 to 3, never 0, because lit() takes black for a lost point. The colour
    // depends on the position alone, so points listed twice, such as the frame's corners, don't
    // change.
    for (const auto& [y, x] : points) screen.plotPixel(y, x, 1 + (x + y) % 3);
    for (const auto& [columns, rows] : std::vector<std::pair<int, int>>{
             {80, 25}, {81, 26}, {100, 30}, {120, 40}, {160, 50}, {200, 60}, {250, 80}, {319, 99}, {320, 99}}) {
        const PictureSize size = halfBlockSize(columns, rows);
        ASSERT_FALSE(size.full());
        const CellFrame frame = halfBlockFrame(screen, size);
        int lost = 0;
        for (const auto& [y, x] : points) lost += !lit(frame, y, x);
        EXPECT_EQ(lost, 0) << columns << "x" << rows;
    }
}

// Text columns 0 and 20 scale to cells 0 and 40, but within a piece the characters keep their own
// spacing. The three blanks after "lambda:" don't split it; the four between "0" and "-" do, so
// "-" moves to its own column, 6 * 2 = 12.
TEST(HalfBlocks, ReducedALabelAndItsValueStayOnePieceAtTheirScaledColumn) {
    Screen screen;
    screen.setVideoMode(4);
    screen.setCursor(0, 3, 0);
    screen.printf(" 0    -  0.49");
    screen.setCursor(0, 3, 20);
    screen.printf("lambda:   0.514");
    const CellFrame frame = halfBlockFrame(screen, halfBlockSize(80, 25));
    std::string row;
    for (int c = 0; c < 80; ++c) row += frame.at(3, c).glyph < 128 ? static_cast<char>(frame.at(3, c).glyph) : '.';
    EXPECT_EQ(row.substr(40, 15), "lambda:   0.514");
    EXPECT_EQ(row.substr(2, 1), "0");  // column 1, scaled
    EXPECT_EQ(row.find("-  0.49"), 12u);  // a wider gap: a piece of its own at its scaled column
}

}  // namespace
}  // namespace kesh
