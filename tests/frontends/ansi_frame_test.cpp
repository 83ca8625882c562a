/*
 * Checks the escape sequences that turn one cell frame into the next, and the step before them
 * that makes a frame from a text screen. Random frames are sent through frameUpdate into a model
 * terminal, whose cells must then look like the frame. Small hand-made frames are compared with
 * the exact bytes instead, which also catches output that is correct but longer than needed.
 */
#include <gtest/gtest.h>

#include "frontends/terminal/ansi_frame.h"
#include "frontends/terminal/text_frame.h"
#include "state/random.h"
#include "tests/frontends/terminal_model.h"

namespace kesh {
namespace {

// Mixes ASCII with characters that take two or three bytes in UTF-8, so a byte count taken for a
// column count would show. Foregrounds run 0-15, backgrounds 0-7. A 1x1 frame serves below as a
// source of single random cells.
CellFrame randomFrame(Random& random, int width, int height) {
    static constexpr char32_t glyphs[] = {U' ', U'a', U'\u2591', U'\u263A', U'#', U'\u00E9'};
    CellFrame frame(width, height);
    for (Cell& cell : frame.cells)
        cell = {glyphs[random.rand() % 6], static_cast<uint8_t>(random.rand() % 16), static_cast<uint8_t>(random.rand() % 8)};
    return frame;
}

// A failed ASSERT leaves only this function, so one bad frame reports its first wrong cell and the
// calling test goes on.
void expectShows(const test::TerminalModel& terminal, const CellFrame& frame) {
    for (int r = 0; r < frame.height; ++r)
        for (int c = 0; c < frame.width; ++c)
            ASSERT_TRUE(test::sameLook(terminal.at(r, c), frame.at(r, c))) << "row " << r << " column " << c;
}

TEST(AnsiFrame, UpdatesTurnOneFrameIntoTheNextInBothColourDepths) {
    for (const ColourDepth depth : {ColourDepth::Ansi16, ColourDepth::TrueColour}) {
        // The fixed seed gives both colour depths the same frames and makes a failure repeatable.
        Random random(7);
        test::TerminalModel terminal(80, 25);
        CellFrame shown = randomFrame(random, 80, 25);
        // With no earlier frame to compare with, the whole picture has to be written.
        terminal.feed(frameUpdate(nullptr, shown, depth));
        expectShows(terminal, shown);
        for (int round = 0; round < 5; ++round) {
            CellFrame next = shown;
            // Round 0 changes nothing and round 4 up to 160 cells, fewer if one is picked twice.
            // The model terminal is kept between rounds, so each update has to work from the
            // cursor and colours the last one left.
            for (int k = 0; k < 40 * round; ++k)
                next.cells[random.rand() % next.cells.size()] = randomFrame(random, 1, 1).cells[0];
            terminal.feed(frameUpdate(&shown, next, depth));
            expectShows(terminal, next);
            shown = next;
        }
    }
}

TEST(AnsiFrame, OnlyTheChangedCellsAreWritten) {
    CellFrame before(80, 25);
    CellFrame after = before;
    EXPECT_EQ(frameUpdate(&before, after, ColourDepth::Ansi16), "");
    // Row 3, column 10 counts from zero and the escape sequence from one, hence 4;11. The second
    // cell needs no move, as the cursor has already advanced.
    after.at(3, 10) = {U'x', 14, 1};
    after.at(3, 11) = {U'y', 14, 1};
    // One move, one colour change, two characters.
    EXPECT_EQ(frameUpdate(&before, after, ColourDepth::Ansi16), "\x1b[4;11H\x1b[93;44mxy");
    // A frame of another size is drawn whole on a cleared screen.
    const std::string whole = frameUpdate(&before, CellFrame(40, 25), ColourDepth::Ansi16);
    // Searching backwards from position 0 can match only there, so this tests for a prefix.
    EXPECT_EQ(whole.rfind("\x1b[0m\x1b[2J", 0), 0u);
}

TEST(AnsiFrame, TheAdaptersColoursMapToAnsiOnes) {
    // Attribute colour index -> SGR code of foreground and background.
    const struct {
        // The adapter has blue in bit 0 and red in bit 2, ANSI the other way round. So 1 becomes 4
        // (34;44), and 14 = 8 + 6 becomes bright 3 (93).
        uint8_t index;
        const char* sgr;
    } cases[] = {
        {0, "30;40"}, {1, "34;44"}, {2, "32;42"}, {3, "36;46"}, {4, "31;41"}, {5, "35;45"}, {6, "33;46"},
        {7, "37;47"}, {9, "94;44"}, {14, "93;43"}, {15, "97;47"},
    };
    for (const auto& c : cases) {
        CellFrame frame(1, 1);
        // Backgrounds have no bright half, so 9 is paired with 9 & 7 = 1, giving 44. Index 6 is
        // paired with background 3 instead, which gives 46.
        frame.at(0, 0) = {U'x', c.index, static_cast<uint8_t>(c.index == 6 ? 3 : c.index & 7)};
        const std::string bytes = frameUpdate(nullptr, frame, ColourDepth::Ansi16);
        EXPECT_NE(bytes.find(std::string("\x1b[") + c.sgr + "mx"), std::string::npos) << int(c.index) << ": " << bytes;
    }
    CellFrame brown(1, 1);
    // Colour 6 is brown on the adapter: its green is 85, half of red's 170, where equal parts
    // would give a dark yellow.
    brown.at(0, 0) = {U'x', 6, 0};
    EXPECT_NE(frameUpdate(nullptr, brown, ColourDepth::TrueColour).find("38;2;170;85;0"), std::string::npos);
}

TEST(TextFrame, CharactersGoThroughCodePage437WithTheirAttributes) {
    Screen screen;
    screen.setCursor(0, 2, 5);
    // The attribute's low four bits are the foreground (0xE = 14), the bits above them the
    // background (1).
    screen.writeCharAttr(0, 0xB0, 0x1E, 1);  // light shade, yellow on blue
    screen.setCursor(0, 2, 6);
    // Character 1 is a control code in ASCII but a smiling face in the adapter's character set.
    screen.writeCharAttr(0, 1, 0x07, 1);
    const CellFrame frame = textFrame(screen);
    ASSERT_EQ(frame.width, 80);
    ASSERT_EQ(frame.height, 25);
    EXPECT_EQ(frame.at(2, 5), (Cell{U'\u2591', 14, 1}));
    EXPECT_EQ(frame.at(2, 6), (Cell{U'\u263A', 7, 0}));
    // A cell nobody wrote to is a space in grey on black, 7 on 0.
    EXPECT_EQ(frame.at(0, 0), (Cell{U' ', 7, 0}));
}

}  // namespace
}  // namespace kesh
