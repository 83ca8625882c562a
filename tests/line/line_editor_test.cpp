#include <gtest/gtest.h>

#include <algorithm>

#include "line/line.h"
#include "line/line_editor.h"
#include "line/line_view.h"
#include "line/space_time.h"
#include "rules/rule_tables.h"
#include "tests/support/harness.h"

namespace kesh::test {
namespace {

// A row of 40 dots with a 1 at `column`.
std::string dotsWithOne(int column) {
    std::string row(40, '.');
    row[column] = '1';
    return row;
}

// The editor on a cleared ring and an all-'0' rule with every entry free, cursor at (row, column).
struct Editor : Harness {
    Editor(const std::string& script, int row = 0, int column = 0) : Harness(script) {
        screen.setVideoMode(3);
        state().ruleText.fill('0');
        state().ruleMask.fill(FREE_MARK);
        state().lineCursorRow = static_cast<int16_t>(row);
        state().lineCursorColumn = static_cast<int16_t>(column);
    }
    uint8_t& cell(int row, int column) { return state().cells[40 * row + column]; }
    // Runs the editor to the end of the script (which need not end with Enter).
    void run() {
        showLine(session);
        try {
            editLine(session, 8, 40);
        } catch (const InputEnded&) {
        }
    }
    std::pair<int, int> cursor() const { return {state().lineCursorRow, state().lineCursorColumn}; }
    const ProgramState& state() const { return session.state; }
    ProgramState& state() { return session.state; }
    std::string rowText(int r) { return row(11 + r); }
};

TEST(LineEditorCursor, MovesAndWraps) {
    struct Case {
        const char* keys;
        int row, column;  // start
        int toRow, toColumn;
    } cases[] = {
        {"1", 7, 39, 0, 0},           {"{Right}", 3, 39, 4, 0},     {"{Ctrl-L}", 0, 5, 0, 6},
        {" ", 0, 5, 0, 6},            {"{Left}", 0, 0, 7, 39},      {"{Backspace}", 4, 0, 3, 39},
        {"{Down}", 7, 3, 0, 3},       {"{Ctrl-J}", 2, 3, 3, 3},     {"{Up}", 0, 3, 7, 3},
        {"{Ctrl-K}", 5, 3, 4, 3},     {"<", 5, 17, 5, 0},           {">", 5, 17, 5, 39},
        {"z", 7, 17, 0, 17},          {"^", 0, 17, 0, 17},          {"^", 3, 17, 4, 17},
        {"k", 3, 17, 3, 17},
    };
    for (const auto& c : cases) {
        Editor h(c.keys, c.row, c.column);
        h.run();
        EXPECT_EQ(h.cursor(), std::pair(c.toRow, c.toColumn)) << c.keys << " from " << c.row << "," << c.column;
        EXPECT_EQ(h.screen.cursorRow(), 11 + c.toRow) << c.keys;
        EXPECT_EQ(h.screen.cursorColumn(), c.toColumn) << c.keys;
    }
}

// A cursor from outside the window (a state not made by the editor) is never used as an index:
// the editor starts at the window's first cell.
TEST(LineEditorCursor, OutsideTheWindowStartsAtTheFirstCell) {
    const std::pair<int, int> outside[] = {{20000, 0}, {-32768, -32768}, {8, 0}, {0, 40}, {-1, 5}, {32767, 32767}};
    for (const auto& [row, column] : outside) {
        Editor h("1111", row, column);
        h.run();
        EXPECT_EQ(h.rowText(0), "1111" + std::string(36, '.')) << row << "," << column;
        EXPECT_EQ(h.cursor(), std::pair(0, 4)) << row << "," << column;
        EXPECT_EQ(std::count(h.state().cells.begin(), h.state().cells.end(), 1), 4) << row << "," << column;
    }
}

TEST(LineEditorStates, TypedZeroedCopiedAndCleared) {
    {
        Editor h("1{Left}{Left}1{Down}<1", 7, 39);
        h.run();
        EXPECT_EQ(h.cell(7, 39), 1);
        EXPECT_EQ(h.cell(7, 38), 1);
        EXPECT_EQ(h.rowText(7), std::string(38, '.') + "11");
        EXPECT_EQ(h.rowText(0), dotsWithOne(0));
        EXPECT_EQ(h.cursor(), std::pair(0, 1));
    }
    {  // '^' copies the row above and 'z' clears a row; 'Z' the whole ring
        Editor h("11{Down}^{Up}{Up}z");
        h.state().cells[5000] = 1;
        h.run();
        EXPECT_EQ(h.rowText(1).substr(0, 3), "11.");
        EXPECT_EQ(h.cell(1, 1), 1);
        EXPECT_EQ(h.rowText(0), std::string(40, '.'));  // z on row 0
        EXPECT_EQ(h.cursor(), std::pair(1, 2));
        Editor all("1Z");
        all.state().cells[5000] = 1;
        all.run();
        for (uint8_t cell : all.state().cells) ASSERT_EQ(cell, 0);
    }
}

TEST(LineEditorRule, NextRowByTheRuleReadsTheRowAboveAsARing) {
    // Only the neighbourhood with a 1 at its leftmost place (bit 8) gives 1: with cell 36 of row 0
    // set, only column 0 of row 1 sees it there (columns 36 ... 39, 0 ... 4).
    Editor h("?", 0, 9);
    h.cell(0, 36) = 1;
    h.state().ruleText[256] = '1';
    h.run();
    EXPECT_EQ(h.rowText(1), dotsWithOne(0));
    EXPECT_EQ(h.cursor(), std::pair(1, 9));

    Editor dot(".", 1, 0);
    dot.cell(0, 36) = 1;
    dot.state().ruleText[256] = '1';
    dot.run();
    EXPECT_EQ(dot.cell(1, 0), 1);
    EXPECT_EQ(dot.rowText(1), dotsWithOne(0));
}

TEST(LineEditorRule, OnTheLastRowTheRingMovesUpFirst) {
    Editor h("?", 7, 4);
    for (int r = 0; r < 8; ++r) h.cell(r, r) = 1;  // a diagonal: row r has its 1 at column r
    h.state().cells[RING_SIZE - 1] = 1;
    h.state().cells[400] = 1;
    // Shift right by one: the cell becomes the state of its left neighbour (bit 5).
    for (int i = 0; i < RULE_SIZE; ++i) h.state().ruleText[i] = static_cast<char>('0' + ((i >> 5) & 1));
    h.run();
    for (int r = 0; r < 6; ++r) EXPECT_EQ(h.rowText(r), dotsWithOne(r + 1)) << r;
    EXPECT_EQ(h.rowText(6), dotsWithOne(7));  // the old row 7
    EXPECT_EQ(h.rowText(7), dotsWithOne(8));  // its successor
    EXPECT_EQ(h.state().cells[360], 1);  // cell 400 moved up a row
    EXPECT_EQ(h.state().cells[RING_SIZE - 41], 1);
    EXPECT_EQ(h.state().cells[RING_SIZE - 1], 1);  // the last row keeps its values
    EXPECT_EQ(h.cursor(), std::pair(7, 4));
}

TEST(LineEditorRule, FixedPartOnlyGivesUnknownsThatStayUnknown) {
    Editor h("//");
    h.run();
    EXPECT_EQ(h.rowText(1), std::string(40, '2'));
    EXPECT_EQ(h.rowText(2), std::string(40, '2'));

    // A fixed entry decides its cells.
    Editor fixed("/");
    fixed.state().ruleMask[0] = FIXED_MARK;
    fixed.state().ruleText[0] = '1';
    fixed.run();
    EXPECT_EQ(fixed.rowText(1), std::string(40, '1'));
}

TEST(LineEditorTeaching, EqualsAndColourCheck) {
    // Row 0 all 0, row 1 column 7 set: '=' teaches entry 0 := 1.
    Editor h("=c", 1, 7);
    h.cell(1, 7) = 1;
    h.run();
    int ones = 0;
    for (char entry : h.state().ruleText) ones += entry == '1';
    EXPECT_EQ(ones, 1);
    EXPECT_EQ(h.state().ruleText[0], '1');
    EXPECT_EQ(h.screen.attrAt(12, 7), 7);  // explained now
    EXPECT_EQ(h.screen.attrAt(12, 6), 4);  // a 0 under entry 0 = 1 is not
    EXPECT_EQ(h.screen.attrAt(11, 6), 7);  // row 0 is never red

    Editor mark("+{Right}+{Left}-", 1, 3);
    mark.cell(0, 0) = 1;  // column 3 sees it at bit 7 (index 128), column 4 at bit 8 (index 256)
    mark.run();
    EXPECT_EQ(mark.state().ruleMask[128], FREE_MARK);
    EXPECT_EQ(mark.state().ruleMask[256], FIXED_MARK);
    EXPECT_EQ(std::count(mark.state().ruleMask.begin(), mark.state().ruleMask.end(), FIXED_MARK), 1);
}

TEST(LineEditorTeaching, StarTeachesTheRowAndTheHigherColumnWins) {
    // Row 0 all 0: every cell of row 1 has neighbourhood 0. Column 5 is 1, column 39 is 0.
    Editor h("*C", 1, 20);
    h.cell(1, 5) = 1;
    h.cell(0, 20) = 1;  // columns 16 ... 24 of row 1 see other neighbourhoods
    h.cell(1, 20) = 1;  // and column 20 (index 16) learns 1
    h.run();
    EXPECT_EQ(h.state().ruleText[0], '0');
    EXPECT_EQ(h.state().ruleMask[0], '0');
    EXPECT_EQ(h.state().ruleText[16], '1');
    EXPECT_EQ(h.state().ruleMask[16], '1');
    for (int c = 0; c < 40; ++c) EXPECT_EQ(h.screen.attrAt(12, c), c == 5 ? 4 : 7) << c;
    // Rows below were not taught: they are red unless an entry fixed by '*' makes them.
    EXPECT_EQ(h.screen.attrAt(13, 0), 7);  // row 1 column 36 ... 4 all 0: entry 0, fixed '0'
}

TEST(LineEditorUnknowns, NoNeighbourhoodWithAnUnknownReachesTheTables) {
    // Row 1 is all unknown (from '/' with every entry free); row 2's cells all see unknowns.
    const char* keys[] = {"=", "+", "-", "*", ".", "c", "C", "?"};
    for (const char* key : keys) {
        Editor h(std::string("/{Down}") + key, 0, 3);
        h.cell(2, 3) = 1;
        h.run();
        EXPECT_EQ(std::string(h.state().ruleText.begin(), h.state().ruleText.end()), std::string(512, '0')) << key;
        EXPECT_EQ(std::string(h.state().ruleMask.begin(), h.state().ruleMask.end()), std::string(512, ' ')) << key;
        ASSERT_EQ(h.cursor().first, std::string("?") == key ? 3 : 2) << key;
    }
    {  // '.' and '?' leave such cells unknown; the colour checks show them red
        Editor h("/{Down}.?c", 0, 3);
        h.run();
        EXPECT_EQ(h.cell(2, 3), UNKNOWN_CELL);
        EXPECT_EQ(h.rowText(3), std::string(8, '2') + std::string(31, '.') + "2");  // columns 39 ... 7 see it
        EXPECT_EQ(h.screen.attrAt(13, 3), 4);
        EXPECT_EQ(h.screen.attrAt(14, 0), 4);
        EXPECT_EQ(h.screen.attrAt(14, 20), 7);
    }
    {  // an unknown cell itself teaches nothing, though its neighbourhood is known
        Editor h("/=*", 0, 3);
        h.run();
        EXPECT_EQ(h.cell(1, 3), UNKNOWN_CELL);
        EXPECT_EQ(std::string(h.state().ruleText.begin(), h.state().ruleText.end()), std::string(512, '0'));
        EXPECT_EQ(std::string(h.state().ruleMask.begin(), h.state().ruleMask.end()), std::string(512, ' '));
    }
}

TEST(LineEditorScreen, HelpRowsWholeRingAndTheClearOnEnter) {
    Editor ring("q");
    ring.state().cells[559] = 1;
    ring.run();
    EXPECT_EQ(ring.screen.charAt(24, 39), '1');  // the ring beyond the window, up to cell 559
    for (int r = 11; r < 25; ++r) EXPECT_EQ(ring.screen.attrAt(r, 0), 3) << r;

    Editor h("x{Enter}");
    h.state().ruleMask[9] = FIXED_MARK;
    showLine(h.session);
    editLine(h.session, 8, 40);
    EXPECT_EQ(h.state().ruleMask[9], FREE_MARK);
    for (int r = 20; r < 25; ++r) EXPECT_EQ(h.row(r), "") << r;
    EXPECT_EQ(h.screen.attrAt(20, 0), 3);

    Editor help("");
    help.run();
    EXPECT_EQ(help.row(20), "insert states with 0, 1; move cursor");
    EXPECT_EQ(help.row(21), "with keyboard arrows, space or backspace.");
    EXPECT_EQ(help.row(22), "carriage return exits");
}

TEST(LineKey, EditsTheWindowFromTheKeptCursorAndRedrawsTheLine) {
    ProgramRun run("xlZ1{Enter}{text:/dev/null}l1{Enter}");
    run.run();
    EXPECT_EQ(run.state().cells[20], 1);  // the cursor starts at row 0, column 20
    EXPECT_EQ(run.state().cells[21], 1);  // and is kept between uses
    EXPECT_EQ(run.endScreen().charAt(11, 21), '1');
    EXPECT_EQ(run.endScreen().charAt(20, 0), ' ');
}

}  // namespace
}  // namespace kesh::test
