/*
 * Checks the patterns written into the ring of cells, the two ways of printing it, and the keys
 * that call for a new pattern. The first four tests work on a bare state or a harness and compare
 * cells, rows and colours. The last plays key scripts through whole program runs and takes the run
 * of script x as its reference, so it relies on start-up giving the same ring and generator every
 * time.
 */
#include <gtest/gtest.h>

#include <numeric>

#include "line/line.h"
#include "line/line_view.h"
#include "tests/support/harness.h"

namespace kesh::test {
namespace {

// Returns row r, counted from 0, by stepping past r newlines; text must hold at least that many. A
// last row without a newline also works, since the count is then huge and substr stops at the end.
std::string lineOf(const std::string& text, int r) {
    size_t start = 0;
    for (int k = 0; k < r; ++k) start = text.find('\n', start) + 1;
    return text.substr(start, text.find('\n', start) - start);
}

int ones(const ProgramState& s, int from, int to) { return std::accumulate(&s.cells[from], &s.cells[to], 0); }

TEST(RandomLine, OneDrawPerCellOverTheWholeRing) {
    ProgramState s;
    Random random(1);
    randomLine(s, random, 500);  // draws mod 1000: 838 758 113 515 51 627 10 419 212 86
    // A cell is 1 when its draw mod 1000 is below the density: 838 gives 0, 113 gives 1.
    const uint8_t first[] = {0, 0, 1, 0, 1, 0, 1, 1, 1, 1};
    for (int i = 0; i < 10; ++i) EXPECT_EQ(s.cells[i], first[i]) << i;
    // Moved on by RING_SIZE draws, a generator with the same seed stands where randomLine should
    // have left the other one.
    Random after(1);
    for (int k = 0; k < RING_SIZE; ++k) after.rand();
    EXPECT_EQ(random.rand(), after.rand());
    EXPECT_NEAR(ones(s, 0, RING_SIZE), RING_SIZE / 2, 300);

    // No remainder is below 0 or -1, and all of 0 to 999 are below 1000, so the ring becomes all 0
    // or all 1.
    for (auto [density, every] : {std::pair{0, 0}, {-1, 0}, {1000, 1}, {32767, 1}}) {
        randomLine(s, random, density);
        EXPECT_EQ(ones(s, 0, RING_SIZE), every * RING_SIZE) << density;
    }
}

TEST(Patterns, UnitAndReplicatedWindows) {
    ProgramState s;
    Random random(3);
    randomLine(s, random, 500);
    const ProgramState before = s;
    replicateWindow(s, 40);
    for (int i = 0; i < VIEW_CELLS; ++i) ASSERT_EQ(s.cells[i], before.cells[i % 40]) << i;
    for (int i = VIEW_CELLS; i < RING_SIZE; ++i) ASSERT_EQ(s.cells[i], before.cells[i]) << i;

    s.cells.fill(0);
    s.cells[0] = 1;
    s.cells[320] = 1;
    // The first 20 cells hold a single 1, so the window of 320 gets 320 / 20 = 16 of them, while
    // cell 320 lies just past it and keeps its own.
    replicateWindow(s, 20);
    EXPECT_EQ(ones(s, 0, VIEW_CELLS), 16);
    for (int i = 0; i < VIEW_CELLS; i += 20) EXPECT_EQ(s.cells[i], 1) << i;
    EXPECT_EQ(s.cells[320], 1);

    unitLine(s);
    replicateWindow(s, 40);
    EXPECT_EQ(ones(s, 0, RING_SIZE), 2);
    EXPECT_EQ(s.cells[4096] + s.cells[8192], 2);
}

TEST(LineView, DotsDigitsAndTheCursorAfter) {
    Harness h;
    h.screen.setVideoMode(3);
    h.state().cells[0] = 1;
    h.state().cells[41] = 2;
    h.state().cells[319] = 1;
    h.state().cells[320] = 1;  // outside the window
    showLine(h.session);
    EXPECT_EQ(h.row(11), "1" + std::string(39, '.'));
    EXPECT_EQ(h.row(12), ".2" + std::string(38, '.'));
    EXPECT_EQ(h.row(18), std::string(39, '.') + "1");
    EXPECT_EQ(h.row(19), "");
    EXPECT_EQ(h.screen.cursorRow(), 7);
    EXPECT_EQ(h.screen.cursorColumn(), 0);
}

TEST(LineView, WholeRingKeepsToTheScreen) {
    Harness h;
    h.screen.setVideoMode(3);
    h.state().cells.fill(1);
    // Rows 11 to 24 hold 14 * 40 = 560 cells, so cell 559 is the last on screen; the empty row 10
    // shows that writing it did not scroll.
    h.state().cells[559] = 0;
    showWholeRing(h.session, 4);
    EXPECT_EQ(h.row(10), "");
    for (int r = 11; r < 25; ++r) {
        EXPECT_EQ(h.row(r), r == 24 ? std::string(39, '1') + "." : std::string(40, '1')) << r;
        EXPECT_EQ(h.screen.attrAt(r, 0), 4) << r;
        EXPECT_EQ(h.screen.attrAt(r, 40), 7) << r;
    }
}

// The main-loop keys, on the whole program.
TEST(LineKeys, RandomUnitAndReplicatedLines) {
    ProgramRun start("x");
    start.run();
    {  // y: a fresh random line from where start-up left the generator
        ProgramRun run("xy");
        run.run();
        ProgramState expected = start.state();
        Random random = start.session.random;
        randomLine(expected, random, 500);
        EXPECT_EQ(run.state().cells, expected.cells);
        EXPECT_EQ(run.endScreen().charAt(11, 0), cellChar(expected.cells[0]));
    }
    {  // u: the two 1s lie outside the window
        ProgramRun run("xu");
        const std::string screen = run.run();
        for (int r = 11; r < 19; ++r) EXPECT_EQ(lineOf(screen, r), std::string(40, '.'));
        EXPECT_EQ(ones(run.state(), 0, RING_SIZE), 2);
        EXPECT_EQ(run.state().cells[4096] + run.state().cells[8192], 2);
    }
    {  // = and ~: copies of the first 40 or 20 cells on screen, the rest of the ring kept
        for (auto [script, period] : {std::pair{"x=", 40}, {"x~", 20}}) {
            ProgramRun run(script);
            run.run();
            const Screen& screen = run.endScreen();
            for (int i = 0; i < VIEW_CELLS; ++i) {
                ASSERT_EQ(run.state().cells[i], start.state().cells[i % period]) << script << i;
                ASSERT_EQ(screen.charAt(11 + i / 40, i % 40), cellChar(run.state().cells[i])) << script << i;
            }
            for (int i = VIEW_CELLS; i < RING_SIZE; ++i) ASSERT_EQ(run.state().cells[i], start.state().cells[i]);
        }
    }
}

}  // namespace
}  // namespace kesh::test
