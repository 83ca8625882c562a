/*
 * Tests the workbench key by key: a script is fed to runWorkbench, and the state and screen are
 * examined at the prompt where the script runs out. Tests that leave with Enter, or that call a
 * display or input function directly, build their own Harness instead of using the fixture. Many
 * checks rely on fixed screen places: the status row is text row 0 with its prompt at column 36
 * and key echo at column 38, the parameter sheet fills rows 3 to 10, and the marker is in pixel
 * column 318. Numbers typed in a script need a closing non-digit, which is consumed with them.
 */
#include <gtest/gtest.h>

#include <string>

#include "line/line.h"
#include "plots/windows.h"
#include "rules/rule_display.h"
#include "rules/rule_tables.h"
#include "tests/support/harness.h"
#include "workbench/workbench.h"

namespace kesh::test {
namespace {

// Runs the workbench on `script` until the script runs out while it waits for a key, so the
// screen stands as the user would see it at that prompt.
struct Workbench : ::testing::Test {
    // Each call builds a new Harness, so a test may call run several times and every script starts
    // from a fresh state. The workbench must still be waiting for a key at the end: a script that
    // leaves it would return without InputEnded and fail here.
    void run(const std::string& script) {
        h = std::make_unique<Harness>(script);
        prepare(h->state());
        EXPECT_THROW(runWorkbench(h->session), InputEnded);
    }
    // Runs after the Harness is built and before the first prompt is drawn, which lets a derived
    // fixture choose the rule that prompt shows.
    virtual void prepare(ProgramState&) {}
    std::string cells(int row, int from, int count) const {
        std::string out;
        for (int c = from; c < from + count; ++c) out += static_cast<char>(h->screen.charAt(row, c));
        return out;
    }
    // Held by pointer because run replaces it. References taken from an earlier run, to its state
    // or screen, dangle after the next one.
    std::unique_ptr<Harness> h;
};

// Gives a rule that has the born/live short form, so that the status row opens with its S form.
// The stored rule has to be loaded before the rule is rebuilt from the born/live rows.
void bornLiveRule(ProgramState& state) {
    loadStoredRule(state, 0);
    ruleFromBornLive(state);
}

TEST_F(Workbench, EntryShowsTheSheetAndStatusRowInGraphics) {
    run("");
    const Screen& screen = h->screen;
    EXPECT_TRUE(screen.graphics());
    EXPECT_EQ(screen.palette(), 0);
    EXPECT_EQ(h->row(3), " Tue Dec 22 14:00:00 2026");
    EXPECT_EQ(h->row(4), " AL =  16384: ring length");
    EXPECT_EQ(h->row(5), " mf =  0.050: m increment  (MOA,MOB)");
    EXPECT_EQ(h->row(6), " bi =      0: bernstein index    (I)");
    EXPECT_EQ(h->row(7), " bx =  1.000: b factor mils      (X)");
    EXPECT_EQ(h->row(8), " pl =    500: line freq 1's mils (B)");
    EXPECT_EQ(h->row(9), " pr =    500: rule freq 1's mils (F)");
    EXPECT_EQ(h->row(10), " co =      1: normal             (o)");
    EXPECT_EQ(h->row(11), "");
    // ':' and '?' in colour 2, the rule in colour 1: a glyph's lit pixels all have its colour.
    auto inkOf = [&](int column) {
        // Returns the first non-zero pixel in the 8 by 8 cell of row 0 at this column, or 0 if the
        // cell is blank.
        for (int y = 0; y < 8; ++y)
            for (int x = 0; x < 8; ++x)
                if (int p = screen.pixel(y, column * 8 + x)) return p;
        return 0;
    };
    EXPECT_EQ(screen.charAt(0, 0), ':');
    EXPECT_EQ(inkOf(0), 2);
    EXPECT_EQ(screen.charAt(0, 36), '?');
    EXPECT_EQ(inkOf(36), 2);
    EXPECT_EQ(inkOf(3), 1);  // "  T: " for the all-'0' rule the defaults start with
}

TEST_F(Workbench, CarriageReturnLeavesAtOnceInTextModeWithoutEcho) {
    // Enter makes runWorkbench return normally, so the fixture's run, which expects InputEnded,
    // cannot be used.
    Harness harness("{Enter}");
    runWorkbench(harness.session);
    EXPECT_FALSE(harness.screen.graphics());
    EXPECT_EQ(harness.screen.palette(), 1);
    EXPECT_EQ(harness.keyboard.keysDelivered(), 1);
    // A text dump has 25 rows, each ended by a newline, so this means an empty screen with no echo
    // of the Enter.
    EXPECT_EQ(harness.text(), std::string(25, '\n'));
}

struct StatusRow : Workbench {
    void prepare(ProgramState& state) override { bornLiveRule(state); }
};

TEST_F(StatusRow, FormsAndTheTailOfALongerOneLeftStanding) {
    // Born/live rule, then an all-'0' rule ('F' 0, 'f'), totalistic and born/live at once.
    run("qF0 f");
    // The S form first, as the first prompt showed it: born row, comma, live row.
    const std::string sForm = ":  S: " + std::string(h->state().bornLive[0].data(), 9) + "," +
                              std::string(h->state().bornLive[1].data(), 9) + "    TIRMOS";
    // 6 characters of heading, 9 + 1 + 9 of born and live rows and 10 of tail make 35. The T form
    // is 27 long, so columns 27 to 34 are left from the earlier prompt, because the row is
    // overwritten and not cleared.
    ASSERT_EQ(sForm.size(), 35u);
    EXPECT_EQ(cells(0, 0, 27), ":  T: 0000000000     TIRMOS");
    EXPECT_EQ(cells(0, 27, 8), sForm.substr(27));  // T before S; the S form's tail stays
    EXPECT_EQ(cells(0, 36, 3), "? f");             // prompt, and the echo of the last key
}

TEST_F(StatusRow, ARuleOfNoShortFormShowsItsGlyphs) {
    // 'f' with pr 500 draws a rule with no short form (for this seed).
    run("f");
    // These guard the premise: if another random sequence gave a rule with a short form, the test
    // should stop here and not compare the wrong display.
    ASSERT_FALSE(isTotalisticForm(h->state()));
    ASSERT_FALSE(isBornLiveForm(h->state()));
    EXPECT_EQ(h->screen.charAt(0, 0), ':');
    // The 32 glyphs fill columns 1 to 32 after the colon, which leaves columns 33 and 34 of the
    // 35-character S form uncovered.
    for (int c = 0; c < 32; ++c) {
        const int glyph = ruleGlyph(h->state(), c);
        ASSERT_TRUE(glyph != 7 && glyph != 8 && glyph != 10 && glyph != 13) << "a control code moves the row";
        EXPECT_EQ(h->screen.charAt(0, 1 + c), glyph) << c;
    }
    // Columns 33 ... 34 keep the tail of the S form shown at the first prompt.
    EXPECT_EQ(cells(0, 33, 2), "OS");
}

struct SheetRow10Case {
    int16_t dn, co;
    const char* line;
};

TEST(ParameterSheet, Row10ForEveryGeometryAndScheme) {
    // With dn 1 the line describes co; with dn 2 to 7 it describes dn, and co has no effect even
    // at 9 or -7. Values outside the known ranges give an empty line.
    const SheetRow10Case cases[] = {
        {1, 0, " co =      0: fully random       (o)"}, {1, 1, " co =      1: normal             (o)"},
        {1, 2, " co =      2: random pairs       (o)"}, {1, 3, " co =      3: random triples     (o)"},
        {1, 4, " co =      4: random quadruples  (o)"}, {1, 5, " co =      5: random w 1/8 pairs (o)"},
        {1, 6, " co =      6: random w 1/16 prs  (o)"}, {1, 7, ""},
        {1, -1, ""},
        {2, 9, " dn =      2: two dimensional  M (O)"}, {3, 1, " dn =      3: three dimensional  (O)"},
        {4, 0, " dn =      4: four dimensional   (O)"}, {5, 1, " dn =      5: five dimensional   (O)"},
        {6, -7, " dn =      6: six dimensional    (O)"}, {7, 1, " dn =      7: two dimensional vN (O)"},
        {0, 1, ""}, {8, 1, ""}, {-1, 1, ""},
    };
    for (const auto& c : cases) {
        Harness h;
        h.screen.setVideoMode(4);
        // Something already on row 10 and row 11 must go.
        h.screen.setCursor(0, 10, 0);
        // The embedded newline puts old text on both rows. Without it, an empty line could not be
        // told from one that was never cleared.
        h.screen.printf("stale text on row ten\nand eleven");
        h.state().dn = c.dn;
        h.state().co = c.co;
        showParameterSheet(h.session);
        EXPECT_EQ(h.row(10), c.line) << c.dn << "," << c.co;
        EXPECT_EQ(h.row(11), "");
    }
}

TEST(ParameterSheet, DateLineFromTheClock) {
    Harness h;
    h.screen.setVideoMode(4);
    std::tm t = *parseClockText("2027-03-01 09:05:07");
    FixedClock clock(t);
    // This second Session draws on the harness screen but has a state and clock of its own, so it
    // needs its own defaults. The clock is declared first so that it outlives the session using
    // it.
    Session session(h.screen, h.keyboard, clock);
    setDefaults(session.state);
    h.screen.setCursor(0, 5, 0);
    printDateLine(session);
    // The input text carries no weekday, so Mon has to be worked out from the date.
    EXPECT_EQ(h.row(5), " Mon Mar 01 09:05:07 2027");
    EXPECT_EQ(h.screen.cursorRow(), 6);
    EXPECT_EQ(h.screen.cursorColumn(), 0);
}

TEST(WorkbenchHelp, NineLinesInRowsThreeToEleven) {
    Harness h;
    h.screen.setVideoMode(4);
    // The sheet is drawn first so that the help has to replace longer and shorter text in the same
    // rows, leaving no remains at the line ends.
    showParameterSheet(h.session);
    showWorkbenchHelp(h.session);
    const char* lines[] = {
        "a,h     - a priori estimates, entropy", "m,M,g,G - sample evolution",
        "xy      - selfconsistent probabilities", "xij     - iterated s-c probabilities",
        "t       - graph 2 block probabilities", "123456  - n-block bar charts",
        "+-      - change color pallette",        "e       - 12 lines evolution",
        "/?(clear screen, show menu), <cr>(exit)",
    };
    for (int k = 0; k < 9; ++k) EXPECT_EQ(h.row(3 + k), lines[k]) << k;
    EXPECT_EQ(h.row(12), "");
}

TEST_F(Workbench, TypedParameters) {
    // Space, Enter and x each serve as the end of a number here, so the x after o3 does not act as
    // a command. I7 comes before X1500 because X sets the factor at the current index.
    run("B123 F456{Enter}o3xO2 I7 X1500 ");
    const ProgramState& s = h->state();
    EXPECT_EQ(s.pl, 123);
    EXPECT_EQ(s.pr, 456);
    EXPECT_EQ(s.co, 3);
    EXPECT_EQ(s.dn, 2);
    EXPECT_EQ(s.bi, 7);
    EXPECT_DOUBLE_EQ(s.bFactors[7], 1.5);
    EXPECT_DOUBLE_EQ(s.bFactors[0], 1.0);
    EXPECT_EQ(h->row(6), " bi =      7: bernstein index    (I)");
    EXPECT_EQ(h->row(7), " bx =  1.500: b factor mils      (X)");
    EXPECT_EQ(h->row(10), " dn =      2: two dimensional  M (O)");
    EXPECT_TRUE(h->screen.graphics());  // the Enter ended a number and did not leave
}

TEST_F(Workbench, ArrowsStepTheBFactorAndTheIncrement) {
    run("{Right}{Right}{Ctrl-Left}{Left}{Ctrl-Right}{Ctrl-Right}{Left}{Left}{Left}{Left}");
    const ProgramState& s = h->state();
    EXPECT_DOUBLE_EQ(s.mf, 0.1);
    // The increment starts at 0.05: two steps right add 0.1, Ctrl-Left halves it to 0.025 for one
    // step left, and two Ctrl-Rights double it to 0.1 for four more steps left, which gives 0.675.
    EXPECT_NEAR(s.bFactors[0], 1.0 + 0.1 - 0.025 - 0.4, 1e-12);  // below 1, no bound
    EXPECT_EQ(h->row(5), " mf =  0.100: m increment  (MOA,MOB)");
    EXPECT_EQ(h->row(7), " bx =  0.675: b factor mils      (X)");
}

TEST_F(Workbench, EscRestoresIncrementAndBFactorsButNotTheIndex) {
    // Changes two factors, the increment, the index and pl, so that what Esc resets can be
    // separated from what it leaves. The space after B7 matters: without it, Esc would merely end
    // the number.
    run("X2000 I3 X500 {Ctrl-Right}B7 {Esc}");
    const ProgramState& s = h->state();
    EXPECT_DOUBLE_EQ(s.mf, 0.05);
    for (double b : s.bFactors) EXPECT_DOUBLE_EQ(b, 1.0);
    EXPECT_EQ(s.bi, 3);
    EXPECT_EQ(s.pl, 7);
    EXPECT_EQ(h->row(6), " bi =      3: bernstein index    (I)");
    EXPECT_EQ(h->row(7), " bx =  1.000: b factor mils      (X)");
    EXPECT_TRUE(h->screen.graphics());
}

TEST_F(Workbench, UpAndDownMoveTheMarkerWithinZeroToNine) {
    // The index goes 0, 1, 2, 1. Each move repaints the old place in colour 1 and the new one in
    // colour 2, so the two places left behind, rows 199 and 177, stay in 1.
    run("{Up}{Up}{Down}");
    EXPECT_EQ(h->state().bi, 1);
    EXPECT_EQ(h->screen.pixel(199, 318), 1);
    EXPECT_EQ(h->screen.pixel(188, 318), 2);
    EXPECT_EQ(h->screen.pixel(177, 318), 1);

    run("I9 {Up}");
    EXPECT_EQ(h->state().bi, 9);
    EXPECT_EQ(h->screen.pixel(99, 318), 2);  // painted 1, then 2 at the same place
    EXPECT_EQ(h->row(6), " bi =      9: bernstein index    (I)");

    run("{Down}");
    EXPECT_EQ(h->state().bi, 0);
    EXPECT_EQ(h->screen.pixel(199, 318), 2);

    // A typed index above 9 is kept. Up refuses to go further but does not pull it back to 9, and
    // Down steps from where it is, 12 to 11.
    run("I12 {Up}");
    EXPECT_EQ(h->state().bi, 12);
    run("I12 {Down}");
    EXPECT_EQ(h->state().bi, 11);
}

TEST_F(Workbench, AnIndexBeyondTheBFactorsChangesNoneOfThem) {
    // 30 is past the 25 b factors; 40000 wraps to -25536 in sixteen bits.
    for (const char* index : {"25", "30", "40000"}) {
        // Tries each way of changing a factor, by typed value and by arrows, while the index is
        // out of range. A write without a bounds check would land in a neighbouring member of the
        // state.
        run(std::string("I") + index + " X2500 {Right}{Left}{Left}{Up}");
        for (double b : h->state().bFactors) EXPECT_DOUBLE_EQ(b, 1.0) << index;
        // Nor the results that lie beyond them in the state record.
        for (double c : h->state().bernsteinCoef) EXPECT_EQ(c, 0.0) << index;
        EXPECT_EQ(h->row(7), " bx =       : b factor mils      (X)") << index;
        // The marker has no place on the screen for these: nothing was drawn at column 318.
        for (int r = 0; r < Screen::PIXEL_ROWS; ++r) EXPECT_EQ(h->screen.pixel(r, 318), 0) << index << " " << r;
    }
    // 24 is the last valid index, so here the typed value must be stored.
    run("I24 X2500 ");
    EXPECT_DOUBLE_EQ(h->state().bFactors[24], 2.5);
}

TEST_F(Workbench, PalettesAndClearing) {
    run("+");
    EXPECT_EQ(h->screen.palette(), 1);
    run("+-");
    EXPECT_EQ(h->screen.palette(), 0);

    // 'z' takes the next key as a window letter. 'q' names no window and clears nothing, while 'x'
    // clears everything below the status row.
    run("zq");
    EXPECT_EQ(h->row(3), " Tue Dec 22 14:00:00 2026");
    run("zx");
    for (int r = 1; r < 25; ++r) EXPECT_EQ(h->row(r), "") << r;
    // Text row 0 covers pixel rows 0 to 7, so the check starts at 8.
    for (int r = 8; r < Screen::PIXEL_ROWS; ++r)
        for (int c = 0; c < Screen::PIXEL_COLUMNS; ++c) ASSERT_EQ(h->screen.pixel(r, c), 0) << r << "," << c;
    EXPECT_EQ(cells(0, 0, 6), ":  T: ");

    // Clearing with '/' also returns the palette to 0, though '+' had just set it to 1.
    run("+/");
    EXPECT_EQ(h->screen.palette(), 0);
    for (int r = 1; r < 25; ++r) EXPECT_EQ(h->row(r), "") << r;  // the sheet is not rewritten
    EXPECT_EQ(h->row(0), ":  T: 0000000000     TIRMOS         ?");  // the echo went too
}

TEST(WorkbenchWindows, EachLetterClearsItsCellsOnly) {
    struct Case {
        int key, top, left, bottom, right;
    };
    // Bounds are text rows and columns, both ends included. For keys that name no window the
    // bottom row 0 lies above the top row 1, so no cell counts as inside and the whole screen must
    // stay filled.
    const Case cases[] = {
        {'e', 1, 0, 2, 39},   {'m', 3, 0, 11, 39},  {'a', 12, 0, 24, 12}, {'b', 12, 13, 24, 26},
        {'c', 12, 27, 24, 39}, {'x', 1, 0, 24, 39}, {'q', 1, 0, 0, 0},    {0xC8, 1, 0, 0, 0},
    };
    for (const Case& c : cases) {
        Harness h;
        h.screen.setVideoMode(4);
        for (int r = 0; r < Screen::PIXEL_ROWS; ++r)
            for (int col = 0; col < Screen::PIXEL_COLUMNS; ++col) h.screen.plotPixel(r, col, 3);
        clearWorkbenchWindow(h.session, c.key);
        for (int r = 0; r < Screen::PIXEL_ROWS; ++r)
            for (int col = 0; col < Screen::PIXEL_COLUMNS; ++col) {
                // A text cell is 8 by 8 pixels, so dividing by 8 gives the cell a pixel belongs
                // to: pixel row 95 is in row 11, pixel row 96 in row 12.
                const bool inside = r / 8 >= c.top && r / 8 <= c.bottom && col / 8 >= c.left && col / 8 <= c.right;
                ASSERT_EQ(h.screen.pixel(r, col), inside ? 0 : 3) << c.key << " " << r << "," << col;
            }
    }
}

TEST(ReadMils, ThousandthsAsARealValue) {
    // Holds three numbers and a leftover key. The lone Enter is a number without digits and reads
    // as 0. 40000 becomes 40000 - 65536 = -25536 before the division by 1000.
    Harness h("1500 {Enter}40000x7");
    EXPECT_DOUBLE_EQ(readMils(h.session), 1.5);
    EXPECT_DOUBLE_EQ(readMils(h.session), 0.0);
    EXPECT_DOUBLE_EQ(readMils(h.session), -25.536);  // sixteen bits wrap
    // The x that ended the number has been taken, and the key after it is still waiting.
    EXPECT_EQ(h.keyboard.readKey(), '7');
}

TEST_F(Workbench, NewLineAndRuleFromTheirDensities) {
    run("B300 F200 bf");
    Random random(1);
    ProgramState expected;
    setDefaults(expected);
    // Both calls draw from one generator, so they must follow the order of the keys, 'b' and then
    // 'f', with densities 300 and 200. Swapping them, or any extra draw in the workbench, would
    // change both results.
    randomLine(expected, random, 300);
    randomDigits(random, expected.ruleText.data(), 200, RULE_SIZE);
    EXPECT_EQ(h->state().cells, expected.cells);
    EXPECT_EQ(h->state().ruleText, expected.ruleText);
    EXPECT_EQ(h->row(3), " Tue Dec 22 14:00:00 2026");  // nothing redrawn but the status row
}

TEST_F(Workbench, KeysWithoutCommandsOnlyEcho) {
    run("!");
    // A copy, because the next run destroys the Harness this screen belongs to. The '!' is typed
    // first in both scripts, so the remaining difference is the key under test.
    const Screen before = h->screen;
    for (const char* key : {"6", "7", "8", "9", "0", "Q", "{Tab}", "{key:199}{key:187}"}) {
        run(std::string("!") + key);
        for (int r = 0; r < Screen::PIXEL_ROWS; ++r)
            for (int c = 0; c < Screen::PIXEL_COLUMNS; ++c) {
                if (r < 8 && c >= 38 * 8 && c < 39 * 8) continue;  // the echo cell
                ASSERT_EQ(h->screen.pixel(r, c), before.pixel(r, c)) << key << " " << r << "," << c;
            }
    }
    run("6");
    EXPECT_EQ(h->screen.charAt(0, 38), '6');
}

TEST(WorkbenchVisit, EnteringAndLeavingChangesNoParameter) {
    Harness h("?!+-/zazm6{Enter}");
    // A born/live rule and a random line replace the defaults before the snapshot, so a visit that
    // reset the cells or the rule would show up as a difference.
    bornLiveRule(h.state());
    randomLine(h.state(), h.session.random, 500);
    const ProgramState before = h.state();
    runWorkbench(h.session);
    const ProgramState& after = h.state();
    EXPECT_EQ(after.pl, before.pl);
    EXPECT_EQ(after.pr, before.pr);
    EXPECT_EQ(after.co, before.co);
    EXPECT_EQ(after.dn, before.dn);
    // Exact equality suits these real values, because the visit should not touch them at all, not
    // even by a rounding error.
    EXPECT_EQ(after.mf, before.mf);
    EXPECT_EQ(after.bi, before.bi);
    EXPECT_EQ(after.bFactors, before.bFactors);
    EXPECT_EQ(after.cells, before.cells);
    EXPECT_EQ(after.ruleText, before.ruleText);
    EXPECT_EQ(after.bornLive, before.bornLive);
    EXPECT_EQ(after.totalRule, before.totalRule);
    EXPECT_FALSE(h.screen.graphics());
}

}  // namespace
}  // namespace kesh::test
