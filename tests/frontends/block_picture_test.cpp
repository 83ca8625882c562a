/*
 * Checks how a 320x200 graphics screen is reduced to block characters for a terminal, and how text
 * on it comes out as real characters. A test draws on a Screen or runs the program, pictureSize
 * picks a grid that fits the terminal, and pictureFrame fills it. Helpers then trace pixels back
 * to the dots that stand for them, using the same integer box borders as the reduction. Opposing
 * demands are tested side by side: one-pixel lines must survive, yet a random texture must not
 * fill up. Graphics mode is set before anything is drawn.
 */
#include <gtest/gtest.h>

#include <functional>
#include <map>

#include "evolve/evolution_display.h"
#include "files/rule_format.h"
#include "frontends/terminal/block_picture.h"
#include "frontends/terminal/text_frame.h"
#include "help/help_screen.h"
#include "line/line.h"
#include "screen/cp437.h"
#include "state/random.h"
#include "tests/support/harness.h"

namespace kesh {
namespace {

TEST(HalfBlocks, ThePictureTakesFullResolutionWhenThereIsRoomAndKeepsItsShapeOtherwise) {
    // A cell covers one pixel across and two down at full size, so the shape is 320:100, or 3.2
    // columns to a row. With 200x60 the rows decide: 60 * 3.2 = 192 columns. With 319x100 the
    // columns decide: 319 / 3.2 = 99.7, cut to 99 rows. Larger terminals gain nothing beyond
    // 320x100.
    const struct {
        int columns, rows, width, height;
    } cases[] = {
        {320, 100, 320, 100}, {400, 120, 320, 100}, {80, 25, 80, 25}, {100, 25, 80, 25},
        {80, 60, 80, 25}, {160, 50, 160, 50}, {200, 60, 192, 60}, {319, 100, 319, 99},
    };
    for (const auto& c : cases) {
        const PictureSize size = pictureSize(c.columns, c.rows);
        EXPECT_EQ(size.width, c.width) << c.columns << "x" << c.rows;
        EXPECT_EQ(size.height, c.height) << c.columns << "x" << c.rows;
    }
    EXPECT_TRUE(pictureSize(320, 100).full());
    // One missing column is enough to leave the exact one-to-one drawing and go through the
    // reduction.
    EXPECT_FALSE(pictureSize(319, 100).full());
}

TEST(HalfBlocks, AtFullResolutionEachCellShowsItsTwoPixels) {
    for (const int palette : {0, 1}) {
        Screen screen;
        screen.setVideoMode(4);
        screen.setPalette(palette);
        Random random(3);
        for (int y = 0; y < Screen::PIXEL_ROWS; ++y)
            for (int x = 0; x < Screen::PIXEL_COLUMNS; ++x) screen.plotPixel(y, x, random.rand() % 4);
        // Cell row r stands for pixel rows 2r and 2r + 1. The upper half block paints its top in
        // the foreground colour and leaves the bottom to the background.
        const CellFrame frame = pictureFrame(screen, pictureSize(320, 100), BlockCells::Halves);
        for (int r = 0; r < 100; ++r)
            for (int c = 0; c < 320; ++c) {
                const Cell& cell = frame.at(r, c);
                const uint8_t top = graphicsColourIndex(palette, screen.pixel(2 * r, c));
                const uint8_t bottom = graphicsColourIndex(palette, screen.pixel(2 * r + 1, c));
                ASSERT_EQ(cell.background, bottom) << r << "," << c;
                // Two equal pixels come out as a space. Its foreground is invisible, so only the
                // glyph and background are compared.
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
    // At 80x25 a half cell stands for 4x4 pixels, of which this line lights 4 out of 16. A plain
    // majority would turn it black.
    for (int x = 0; x < 320; ++x) screen.plotPixel(101, x, 1);  // one pixel row of cyan
    for (int y = 0; y < 200; ++y) screen.plotPixel(y, 217, 2);   // one pixel column of magenta
    const CellFrame frame = pictureFrame(screen, pictureSize(80, 25), BlockCells::Halves);
    const uint8_t cyan = graphicsColourIndex(1, 1), magenta = graphicsColourIndex(1, 2), black = 0;
    // Pixel row 101 lies in half row 25 (rows 100-103), the lower half of cell row 12.
    EXPECT_EQ(frame.at(12, 3), (Cell{U'\u2580', black, cyan}));
    EXPECT_EQ(frame.at(11, 3), (Cell{U' ', black, black}));
    // Pixel column 217 falls in cell 217 / 4 = 54, which covers 216-219. The background is the
    // lower half whichever glyph is used, so it is enough to look at that.
    EXPECT_EQ(frame.at(5, 217 / 4).background, magenta);
}

TEST(HalfBlocks, ReducedTheTextOverThePictureIsWrittenAsCharacters) {
    Screen screen;
    screen.setVideoMode(4);
    // The checkerboard starts at pixel row 8, below text row 0, so the prompt in that row stands
    // on black.
    for (int y = 8; y < 200; ++y)
        for (int x = 0; x < 320; ++x) screen.plotPixel(y, x, (x + y) % 2 ? 1 : 0);
    // Text column 34 of 40 lands at terminal column 68 of 80. The six characters stay side by side
    // in 68-73 and are not spread out to two columns each.
    screen.setCursor(0, 0, 34);
    screen.putText("y/n/cr");  // colour 1
    screen.setCursor(0, 0, 0);
    screen.printf("?");        // colour 3
    screen.setCursor(0, 10, 2);
    screen.putText("hidden");
    // Pixel row 84 runs through text row 10 (rows 80-87), and x from 16 to 63 spans exactly the
    // six characters from column 2. Text with pixels plotted over it must no longer be shown as
    // characters.
    for (int x = 16; x < 64; ++x) screen.plotPixel(84, x, 2);  // drawn over: picture now
    const CellFrame frame = pictureFrame(screen, pictureSize(80, 25), BlockCells::Halves);
    std::string top;
    for (int c = 0; c < 80; ++c) top += frame.at(0, c).glyph < 128 ? static_cast<char>(frame.at(0, c).glyph) : '.';
    EXPECT_EQ(top.substr(68, 6), "y/n/cr");
    EXPECT_EQ(frame.at(0, 68).foreground, graphicsColourIndex(1, 1));
    EXPECT_EQ(frame.at(0, 0), (Cell{U'?', graphicsColourIndex(1, 3), 0}));
    // The rest of the text's cells are blank, not smudged glyph pixels.
    for (int c = 74; c < 80; ++c) EXPECT_EQ(frame.at(0, c), (Cell{U' ', 0, 0})) << c;
    // The overdrawn word would have covered terminal columns 16 / 4 = 4 up to 64 / 4 - 1 = 15.
    for (int c = 4; c < 16; ++c) EXPECT_NE(frame.at(10, c).glyph, U'h');
}

TEST(HalfBlocks, TheLargerReducedSizesSpreadTheTextRowsOverTheirCells) {
    Screen screen;
    screen.setVideoMode(4);
    // Text row 24 of 25 starts at terminal row 24 * 50 / 25 = 48. Row 49 belongs to the same text
    // row and stays blank, and the letters keep to neighbouring columns.
    screen.setCursor(0, 24, 0);
    screen.putText("last");
    const CellFrame frame = pictureFrame(screen, pictureSize(160, 50), BlockCells::Halves);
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
        // The line is 32 characters long and starts at column 3, so it ends before the screen's 40
        // columns do and does not wrap.
        screen.printf("AL = %14d: ring length", 16384);
    }
    for (const auto& [columns, rows] : {std::pair{120, 40}, {100, 30}, {200, 60}}) {
        const CellFrame frame = pictureFrame(screen, pictureSize(columns, rows), BlockCells::Halves);
        for (int r = 0; r < frame.height; ++r)
            for (int c = 0; c < frame.width; ++c) {
                // Nothing but text was drawn, all of it on black. Any half block or coloured
                // background must therefore be a remnant of a glyph's pixels.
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
    // The lower half is the background. The upper half is the foreground under a half block, but
    // the background under a space. A text character would be misread here, so this suits only
    // pictures without text.
    const Cell& cell = frame.at(half / 2, column);
    return (half % 2 ? cell.background : (cell.glyph == U' ' ? cell.background : cell.foreground)) != 0;
}

TEST(HalfBlocks, AOnePixelLineSurvivesEveryReduction) {
    // A plot frame's lines and a curve one pixel wide, as the workbench draws them.
    Screen screen;
    screen.setVideoMode(4);
    std::vector<std::pair<int, int>> points;
    // Points are stored row first, as plotPixel takes them. These two loops draw a square box with
    // corners at (99, 109) and (199, 209).
    for (int x = 109; x <= 209; ++x) points.push_back({99, x}), points.push_back({199, x});
    for (int y = 99; y <= 199; ++y) points.push_back({y, 109}), points.push_back({y, 209});
    // The curve bends from x = 219 to 219 + 99 * 99 / 100 = 317, still inside the 320 columns.
    for (int k = 0; k < 100; ++k) points.push_back({199 - k, 219 + (k * k) / 100});
    points.push_back({3, 3});  // a single point
    // The colours cycle through 1 to 3 and leave out 0, the black background, so each point
    // plotted is one that must show.
    for (const auto& [y, x] : points) screen.plotPixel(y, x, 1 + (x + y) % 3);
    // Besides the even factors, the list has sizes that do not divide 320x200, where the boxes
    // differ in size, and some just short of full resolution, where most boxes hold a single pixel
    // column.
    for (const auto& [columns, rows] : std::vector<std::pair<int, int>>{
             {80, 25}, {81, 26}, {100, 30}, {120, 40}, {160, 50}, {200, 60}, {250, 80}, {319, 99}, {320, 99}}) {
        const PictureSize size = pictureSize(columns, rows);
        ASSERT_FALSE(size.full());
        const CellFrame frame = pictureFrame(screen, size, BlockCells::Halves);
        int lost = 0;
        for (const auto& [y, x] : points) lost += !lit(frame, y, x);
        EXPECT_EQ(lost, 0) << columns << "x" << rows;
    }
}

TEST(HalfBlocks, ReducedALabelAndItsValueStayOnePieceAtTheirScaledColumn) {
    Screen screen;
    screen.setVideoMode(4);
    screen.setCursor(0, 3, 0);
    // The 0 is in text column 1 and the dash in column 6. Four spaces lie between them, enough to
    // make two pieces.
    screen.printf(" 0    -  0.49");
    screen.setCursor(0, 3, 20);
    screen.printf("lambda:   0.514");
    const CellFrame frame = pictureFrame(screen, pictureSize(80, 25), BlockCells::Halves);
    std::string row;
    for (int c = 0; c < 80; ++c) row += frame.at(3, c).glyph < 128 ? static_cast<char>(frame.at(3, c).glyph) : '.';
    // Text column 20 becomes 40. The three spaces after the colon stay as they are, so the value
    // is not pulled away from its label.
    EXPECT_EQ(row.substr(40, 15), "lambda:   0.514");
    EXPECT_EQ(row.substr(2, 1), "0");  // column 1, scaled
    // The dash moves from column 6 to 12 and keeps its number, two spaces on, at its original
    // distance.
    EXPECT_EQ(row.find("-  0.49"), 12u);  // a wider gap: a piece of its own at its scaled column
}

// The reduced sizes the terminal meets most, in both kinds of block cells.
struct Reduction {
    // The size the terminal offers, not the size of the frame: 200x60 gives a frame 192 columns
    // wide. Code that needs the real size reads it from the frame.
    int columns, rows;
    BlockCells cells;
};
constexpr Reduction REDUCTIONS[] = {
    {80, 25, BlockCells::Halves},      {120, 40, BlockCells::Halves},    {200, 60, BlockCells::Halves},
    {80, 25, BlockCells::Quadrants},   {120, 40, BlockCells::Quadrants}, {200, 60, BlockCells::Quadrants},
};

// Labels failure messages, for example "80x25 quadrants".
std::string nameOf(const Reduction& r) {
    return std::to_string(r.columns) + "x" + std::to_string(r.rows) +
           (r.cells == BlockCells::Quadrants ? " quadrants" : " halves");
}

// The frame as the dots it shows, and which dot stands for a pixel.
struct Dots {
    // A cell is always two dots high, and one or two dots across depending on the kind of block.
    // An 80x25 frame thus has 80x50 dots in halves and 160x50 in quadrants.
    Dots(const CellFrame& shown, BlockCells cells)
        : frame(shown), across(cells == BlockCells::Quadrants ? 2 : 1), width(frame.width * across),
          height(2 * frame.height) {}
    uint8_t at(int row, int column) const {
        // The colours of a cell are indexed upper left, upper right, lower left, lower right. In
        // quadrants, dot row 5, column 7 is in cell (2, 3) at index 2 * 1 + 1 = 3, the lower
        // right. In halves the column adds nothing, so the left dot of each pair answers.
        return cellDots(frame.at(row / 2, column / across)).colour[2 * (row % 2) + column % across];
    }
    // The first dot whose box (as the reduction cuts the picture) holds the pixel.
    uint8_t ofPixel(int y, int x) const {
        // Dividing directly would pick the wrong dot where the boxes are uneven. With 120 dots
        // across, dot 0 covers pixels 0-1 and dot 1 covers 2-4, since 2 * 320 / 120 = 5. Pixel 2
        // is therefore in dot 1, while 2 * 120 / 320 gives 0.
        int column = 0, row = 0;
        while ((column + 1) * 320 / width <= x) ++column;
        while ((row + 1) * 200 / height <= y) ++row;
        return at(row, column);
    }
    // Only a reference, so the frame has to outlive this object.
    const CellFrame& frame;
    // Members are initialised in the order they are declared, and width is computed from across,
    // so across must stay first.
    const int across, width, height;
};

// The mode is set before the drawing function runs, so callers need only plot. Tests expect the
// colours of palette 1 on such a screen without choosing it themselves.
Screen graphicsScreen(const std::function<void(Screen&)>& draw) {
    Screen screen;
    screen.setVideoMode(4);
    draw(screen);
    return screen;
}

TEST(ReducedPicture, EveryLineAndPointStaysLitAtEveryReducedSize) {
    using Points = std::vector<std::pair<int, int>>;
    // Calls the given function for 0 up to length - 1 and collects the (row, column) pairs. The
    // function has to keep them inside 200x320; the shallow line, for instance, ends at (149,
    // 299).
    auto line = [](int length, const std::function<std::pair<int, int>(int)>& at) {
        Points points;
        for (int k = 0; k < length; ++k) points.push_back(at(k));
        return points;
    };
    const struct {
        const char* name;
        Points points;
    } patterns[] = {
        {"horizontal", line(320, [](int k) { return std::pair{101, k}; })},
        {"vertical", line(200, [](int k) { return std::pair{k, 217}; })},
        {"diagonal", line(200, [](int k) { return std::pair{k, k + 60}; })},
        {"other diagonal", line(200, [](int k) { return std::pair{k, 259 - k}; })},
        {"steep", line(200, [](int k) { return std::pair{k, 30 + k / 3}; })},
        {"shallow", line(300, [](int k) { return std::pair{50 + k / 3, k}; })},
        {"points", {{3, 3}, {100, 160}, {199, 319}, {57, 91}, {0, 318}}},
        {"two lines close by", [] {
             Points points;
             // Two dark pixel columns separate the lines. At 80 columns they fall in neighbouring
             // boxes, 148-151 and 152-155. Only the lines' survival is checked, not that the gap
             // remains visible.
             for (int y = 20; y < 180; ++y) points.push_back({y, 150}), points.push_back({y, 153});
             return points;
         }()},
    };
    for (const auto& pattern : patterns) {
        int colour = 0;
        const Screen screen = graphicsScreen([&](Screen& s) {
            // Runs through 1, 2, 3, 1 and so on along the pattern, so a single box often holds
            // several colours. It must still come out lit, whichever of them it picks.
            for (const auto& [y, x] : pattern.points) s.plotPixel(y, x, 1 + colour++ % 3);
        });
        for (const Reduction& r : REDUCTIONS) {
            const CellFrame frame = pictureFrame(screen, pictureSize(r.columns, r.rows), r.cells);
            const Dots dots(frame, r.cells);
            int lost = 0;
            // Any colour but black counts as kept, because a box may show only one of the colours
            // in it.
            for (const auto& [y, x] : pattern.points) lost += dots.ofPixel(y, x) == 0;
            EXPECT_EQ(lost, 0) << pattern.name << " at " << nameOf(r);
        }
    }
}

TEST(ReducedPicture, ATextureKeepsItsDensityAndItsColours) {
    // Three bands of colours 1, 2 and 3, lit at random with density d.
    auto band = [](int x) { return 1 + x * 3 / 320; };
    // Densities in thousandths: 300 lights about three pixels in ten. The number also seeds the
    // generator, so each texture can be repeated.
    for (const int mils : {100, 200, 300, 500, 700, 900}) {
        Random random(static_cast<uint32_t>(mils));
        const Screen screen = graphicsScreen([&](Screen& s) {
            for (int y = 0; y < 200; ++y)
                for (int x = 0; x < 320; ++x)
                    if (random.rand() % 1000 < mils) s.plotPixel(y, x, band(x));
        });
        for (const Reduction& r : REDUCTIONS) {
            const CellFrame frame = pictureFrame(screen, pictureSize(r.columns, r.rows), r.cells);
            const Dots dots(frame, r.cells);
            int lit = 0, wrongColour = 0;
            for (int row = 0; row < dots.height; ++row)
                for (int column = 0; column < dots.width; ++column) {
                    const uint8_t dot = dots.at(row, column);
                    lit += dot != 0;
                    // A cell within one band shows that band's colour.
                    const int cell = column / dots.across;
                    // The first and last pixel column of the cell. At 80 columns, cell 26 covers
                    // 104-107, while colour 1 ends at 106, so it holds two bands and either colour
                    // is right there. The test goes by cells and not dots, since the quadrants of
                    // one cell share its foreground and background.
                    const int left = cell * 320 / frame.width, right = (cell + 1) * 320 / frame.width - 1;
                    if (dot != 0 && band(left) == band(right) && dot != graphicsColourIndex(1, band(left)))
                        ++wrongColour;
                }
            const double fraction = static_cast<double>(lit) / (dots.width * dots.height);
            // This holds back the rule that saves thin lines. If any lit pixel lit its dot, a
            // density of 0.2 in 4x4 boxes would show as 1 - 0.8^16, about 0.97, instead of 0.2.
            EXPECT_NEAR(fraction, mils / 1000.0, 0.15) << "density " << mils << " at " << nameOf(r);
            EXPECT_EQ(wrongColour, 0) << "density " << mils << " at " << nameOf(r);
        }
    }
}

// The choice rests on the terminal's name alone. Names not known to have the quadrant characters,
// an empty name and no name at all fall back to half blocks.
TEST(ReducedPicture, QuadrantsWhereTheTerminalsNameAllowsThem) {
    const struct {
        const char* term;
        BlockCells cells;
    } cases[] = {
        {"xterm-256color", BlockCells::Quadrants}, {"tmux-256color", BlockCells::Quadrants},
        {"screen", BlockCells::Quadrants},         {"foot", BlockCells::Quadrants},
        {"linux", BlockCells::Halves},             {"vt220", BlockCells::Halves},
        {"cons25", BlockCells::Halves},            {"dumb", BlockCells::Halves},
        {"", BlockCells::Halves},                  {nullptr, BlockCells::Halves},
    };
    // The condition in the message keeps a null pointer out of the stream, which must not be given
    // one as a string.
    for (const auto& c : cases) EXPECT_EQ(blockCellsFor(c.term), c.cells) << (c.term ? c.term : "no TERM");
}

// The evolution display as a user first meets it in an 80x25 terminal.
TEST(ReducedPicture, AChaoticRuleShowsATextureAndASingleCellUnderTheIdentityAColumn) {
    test::Harness chaotic;
    chaotic.state().ruleText = parseRuleText("E30", "test").ruleText;
    Random random(1);
    // The fixed seed fixes the starting line, so the picture and its share of lit dots are the
    // same in each run.
    randomLine(chaotic.state(), random, 500);
    showEvolution(chaotic.session, 1);
    test::Harness identity;
    // 204 is 11001100 in binary, which gives each cell the value its middle neighbour had, itself.
    // The one cell set below therefore repeats in every generation and draws a straight vertical
    // line at pixel column 160.
    identity.state().ruleText = parseRuleText("E204", "test").ruleText;
    identity.state().cells.fill(0);
    identity.state().cells[160] = 1;
    showEvolution(identity.session, 1);
    for (const BlockCells cells : {BlockCells::Halves, BlockCells::Quadrants}) {
        const Reduction r{80, 25, cells};
        // The generations' rows: pixel rows 8 ... 199, text row 0 above them.
        const CellFrame texture = pictureFrame(chaotic.screen, pictureSize(80, 25), cells);
        const Dots dots(texture, cells);
        int lit = 0, all = 0;
        // A dot is 200 / 50 = 4 pixels high, so dot rows 0 and 1 are the text row and the
        // generations begin at dot row 2.
        for (int row = 2; row < dots.height; ++row)
            for (int column = 0; column < dots.width; ++column) lit += dots.at(row, column) != 0, ++all;
        const double fraction = static_cast<double>(lit) / all;
        // Wide bounds that rule out the two ways a reduction can fail here: a picture gone nearly
        // black, or one filled solid.
        EXPECT_GT(fraction, 0.3) << nameOf(r);
        EXPECT_LT(fraction, 0.7) << nameOf(r);

        const CellFrame column = pictureFrame(identity.screen, pictureSize(80, 25), cells);
        const Dots line(column, cells);
        int litDots = 0, columnDots = 0;
        for (int row = 2; row < line.height; ++row)
            for (int c = 0; c < line.width; ++c) litDots += line.at(row, c) != 0;
        // Asks for the dot of each pixel in the line, 200 - 8 = 192 of them, so one dark dot
        // anywhere would lower the count.
        for (int y = 8; y < 200; ++y) columnDots += line.ofPixel(y, 160) != 0;
        EXPECT_EQ(columnDots, 192) << nameOf(r);  // unbroken
        // One lit dot in each of the 48 rows below the text. Together with the count above, this
        // leaves no room for a second dot beside the line.
        EXPECT_EQ(litDots, line.height - 2) << nameOf(r);  // one dot wide
    }
}

// Tells picture from text: a space or a character in Unicode's block elements range. The shades
// are in that range too, so a screen that uses them as text would fail the character count below.
bool isBlock(char32_t glyph) { return glyph == U' ' || (glyph >= U'\u2580' && glyph <= U'\u259F'); }

// Looks at the characters only; a row full of picture pixels is still blank here.
bool blankRow(const Screen& screen, int row) {
    for (int c = 0; c < 40; ++c)
        if (screen.charAt(row, c) != ' ') return false;
    return true;
}

// Checks that the text of the screen's rows comes out whole and in its columns: every
// character in its order, in the terminal row of its text row; the rows of a block of text
// rows (no two empty rows between them) place a text column at one terminal column;
// characters side by side on the screen stay side by side.
void expectTextInColumns(const Screen& screen, const std::string& name) {
    // A failed ASSERT ends the check of this screen only, and the calling test goes on to its next
    // one.
    for (const Reduction& r : REDUCTIONS) {
        const CellFrame frame = pictureFrame(screen, pictureSize(r.columns, r.rows), r.cells);
        std::map<int, int> place;  // text column -> terminal column, within the current block
        for (int row = 0; row < Screen::ROWS; ++row) {
            std::vector<int> columns;
            for (int c = 0; c < 40; ++c)
                if (screen.charAt(row, c) != ' ') columns.push_back(c);
            if (columns.empty()) {
                // Two empty rows in succession end a block, and the next one may place its columns
                // anew. A single empty row keeps the places found so far.
                if (row > 0 && blankRow(screen, row - 1)) place.clear();
                continue;
            }
            // The terminal row in which a text row begins. At 60 rows, text row 3 gives 3 * 60 /
            // 25 = 7.
            const int terminalRow = row * frame.height / Screen::ROWS;
            std::vector<int> shown;
            for (int x = 0; x < frame.width; ++x)
                if (!isBlock(frame.at(terminalRow, x).glyph)) shown.push_back(x);
            // Besides finding lost or extra characters, this guards the loop below, which uses the
            // same index for both lists.
            ASSERT_EQ(shown.size(), columns.size()) << name << ", row " << row << " at " << nameOf(r);
            for (size_t k = 0; k < columns.size(); ++k) {
                const int c = columns[k], x = shown[k];
                ASSERT_EQ(frame.at(terminalRow, x).glyph, cp437ToUnicode(screen.charAt(row, c)))
                    << name << ", row " << row << " column " << c << " at " << nameOf(r);
                // Only the first row to use a column stores its place. emplace leaves an existing
                // entry alone and returns it, so later rows are compared with that first one.
                const auto [known, added] = place.emplace(c, x);
                EXPECT_EQ(known->second, x) << name << ": column " << c << " of row " << row
                                            << " out of line with the rows above at " << nameOf(r);
                // Only direct neighbours have to stay together. A gap between words may come out
                // wider or narrower.
                if (k > 0 && columns[k - 1] == c - 1) {
                    EXPECT_EQ(shown[k - 1], x - 1) << name << ", row " << row << " column " << c << " at " << nameOf(r);
                }
            }
        }
    }
}

TEST(ReducedPicture, TextKeepsItsColumnsOverTheReducedPicture) {
    // The parameter sheet: labels, values of several widths, the keys that set them.
    test::ProgramRun sheet("xt");
    // The keys must be played through before the end screen is taken.
    sheet.run();
    expectTextInColumns(sheet.endScreen(), "the parameter sheet");
    // The workbench after 'a': the estimates in two columns of labels and values, a curve in
    // the plot boxes.
    test::ProgramRun workbench("xta");
    workbench.run();
    expectTextInColumns(workbench.endScreen(), "the workbench");
    // The first page of the workbench's keys, over the evolution's picture.
    Screen help = graphicsScreen([](Screen& s) {
        Random random(5);
        for (int y = 8; y < 200; ++y)
            for (int x = 0; x < 320; ++x) s.plotPixel(y, x, random.rand() % 2);
    });
    // Drawn after the random pixels, since pixels plotted over text would turn it back into
    // picture.
    drawHelpPage(help, keyReference(HelpTopic::Workbench), 0);
    expectTextInColumns(help, "the workbench's keys");
}

}  // namespace
}  // namespace kesh
