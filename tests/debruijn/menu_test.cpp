// The de Bruijn submenu driven through the headless keyboard, its screen read back.
#include <gtest/gtest.h>

#include <cstdio>

#include "debruijn/basins.h"
#include "debruijn/debruijn_menu.h"
#include "debruijn/ring_counts.h"
#include "tests/debruijn/brute_force.h"
#include "tests/support/harness.h"

namespace kesh::debruijn::test {
namespace {

using kesh::test::Harness;

// The session keeps its rule as the characters '0' and '1', while a RuleTable holds the numbers 0
// and 1.
void setRule(ProgramState& state, const RuleTable& rule) {
    for (int i = 0; i < BASE_LINKS; ++i) state.ruleText[i] = rule[i] ? '1' : '0';
}

// Runs the menu on the harness's script, which must not leave it; returns the screen as it
// stood when the script ran out.
std::string screenAfter(Harness& h) {
    // The keyboard throws InputEnded when the menu asks for a key after the script has run out. A
    // script that leaves the menu would return normally and fail here.
    EXPECT_THROW(runDeBruijnMenu(h.session), InputEnded);
    return h.keyboard.screenAtEnd() ? screenText(*h.keyboard.screenAtEnd()) : std::string();
}

// Rows count from 0, and r must be below the number of rows: a failed find plus 1 wraps to 0, and
// the count would start again at the top.
std::string rowOf(const std::string& text, int r) {
    size_t start = 0;
    for (int k = 0; k < r; ++k) start = text.find('\n', start) + 1;
    return text.substr(start, text.find('\n', start) - start);
}

Word windowOf(const ProgramState& state) { return Word(state.cells.begin(), state.cells.begin() + 320); }

TEST(DeBruijnMenu, OpensOnTheDiagramAndLeavesAClearedTextScreen) {
    Harness h("{Enter}");
    setRule(h.state(), storedRuleOne());
    // A 1 is put in the line so that the comparison after the exit has something to lose if the
    // menu changed the cells.
    h.state().cells[5] = 1;
    const auto before = h.state().cells;
    runDeBruijnMenu(h.session);
    EXPECT_FALSE(h.screen.graphics());
    EXPECT_EQ(h.screen.videoMode, 3);
    for (int r = 0; r < Screen::ROWS; ++r) EXPECT_EQ(h.row(r), "") << r;
    EXPECT_EQ(h.state().cells, before);

    // An empty script stops at the first request for a key, which leaves the opening screen as the
    // menu drew it.
    Harness opened("");
    setRule(opened.state(), storedRuleOne());
    const std::string text = screenAfter(opened);
    EXPECT_NE(rowOf(text, 0).find("de Bruijn diagram   period p = 1   shift s =   0"), std::string::npos);
    // The last two columns, 78 and 79, are kept for the echo of a key, so the prompt stands at
    // column 76 with a blank after it.
    EXPECT_EQ(rowOf(text, 0).substr(76, 1), "?");
    EXPECT_NE(rowOf(text, 1).find("p(period)"), std::string::npos);
    EXPECT_NE(rowOf(text, 2).find("?(help) <cr>(exit)"), std::string::npos);
    EXPECT_NE(text.find("links labelled 0: "), std::string::npos);
    EXPECT_NE(text.find("nodes on cycles: 103, in 8 strongly connected components"), std::string::npos);
    EXPECT_EQ(opened.keyboard.screenAtEnd()->attrAt(1, 0), 3);
    EXPECT_EQ(opened.keyboard.screenAtEnd()->attrAt(3, 0), 7);
}

TEST(DeBruijnMenu, PeriodAndShiftAreTypedAndHeldInBounds) {
    struct Case {
        const char* script;
        const char* status;
    };
    // The shift is held within four cells a generation, so period 2 allows -8 to 8 and period 1
    // allows -4 to 4. A lower period pulls the shift in with it: 12 at period 3 becomes 4 at
    // period 1. An empty number leaves the period at 1.
    for (const Case& c : {Case{"p2{Enter}s3{Enter}", "period p = 2   shift s =   3"},
                          Case{"p2{Enter}-99{Enter}", "period p = 2   shift s =  -8"},
                          Case{"s4{Enter}{Right}", "period p = 1   shift s =   4"},
                          Case{"{Left}{Left}", "period p = 1   shift s =  -2"},
                          Case{"p9{Enter}", "period p = 3   shift s =   0"},
                          Case{"p{Enter}", "period p = 1   shift s =   0"},
                          Case{"p3{Enter}s12{Enter}p1{Enter}", "period p = 1   shift s =   4"}}) {
        Harness h(c.script);
        setRule(h.state(), zeroRule());
        EXPECT_NE(rowOf(screenAfter(h), 0).find(c.status), std::string::npos) << c.script;
    }
}

TEST(DeBruijnMenu, HelpListsEveryCommand) {
    Harness h("?");
    const std::string text = screenAfter(h);
    for (const char* key : {" pnn ", " snn ", " -nn ", " c ", " l ", " Lnn ", " e ", " i ", " a ", " A ", " ! "})
        EXPECT_NE(text.find(key), std::string::npos) << key;
    // Column 78 holds the echo of the pressed key, not the prompt, which stands two columns before
    // it.
    EXPECT_EQ(rowOf(text, 0).substr(78, 1), "?");  // the echo
}

TEST(DeBruijnMenu, CountsTheStillLivesOfTheIdentity) {
    Harness h("c");
    setRule(h.state(), identityRule());
    const std::string text = screenAfter(h);
    // Under the identity all 2^L rings count. The last number takes rings without a shorter
    // period, rotations counted once: for L = 32 it is (2^32 - 2^16) / 32 = 134215680.
    EXPECT_NE(rowOf(text, 5).find("  1           2          2"), std::string::npos) << text;
    // L = 32 stands in the third column's last row: 2^32 rings.
    EXPECT_NE(rowOf(text, 14).find(" 32  4294967296  134215680"), std::string::npos) << text;
}

TEST(DeBruijnMenu, ACountTooLargeForWalksStepsTheShorterRings) {
    // Under the identity every ring of L cells comes back after two generations.
    Harness h("p2{Enter}c");
    setRule(h.state(), identityRule());
    const std::string text = screenAfter(h);
    EXPECT_NE(rowOf(text, 5).find("  1           2          2"), std::string::npos) << text;
    EXPECT_NE(rowOf(text, 6).find(" 24    16777216     698870"), std::string::npos) << text;
    // L = 24 stands in row 6 of the third column, so L = 25 would stand in row 7. A row that ends
    // after two columns of 26 characters shows that it was left out.
    EXPECT_EQ(rowOf(text, 7).size(), 2u * 26) << text;  // no L = 25 in the third column
    EXPECT_NE(text.find("65536 nodes on bi-infinite paths, too many walks"), std::string::npos) << text;
    EXPECT_NE(text.find("from L = 25 on not counted"), std::string::npos) << text;
}

TEST(DeBruijnMenu, AStillLifeLoadedStandsStill) {
    // The script lists the patterns, loads number 2 and leaves the menu, so the state can be
    // inspected after a normal return.
    Harness h("lL2{Enter}{Enter}");
    setRule(h.state(), storedRuleOne());
    runDeBruijnMenu(h.session);
    Word ring(h.state().cells.begin(), h.state().cells.end());
    const Word window = windowOf(h.state());
    EXPECT_EQ(Word(window.begin(), window.begin() + 4), (Word{0, 1, 0, 1}));  // "01", the second still life
    // The whole ring is stepped, not the window alone, because cells at the window's edges read
    // neighbours outside it.
    for (int g = 0; g < 200; ++g) ring = ringStep(storedRuleOne(), ring);
    EXPECT_EQ(Word(ring.begin(), ring.begin() + 320), window);

    Harness listed("l");
    setRule(listed.state(), storedRuleOne());
    const std::string text = screenAfter(listed);
    EXPECT_NE(rowOf(text, 4).find("  1: 0"), std::string::npos);
    EXPECT_NE(rowOf(text, 5).find("  2: 01"), std::string::npos);
    EXPECT_NE(rowOf(text, 6).find("  3: 0001"), std::string::npos);
    EXPECT_NE(rowOf(text, 24).find("Lnn loads pattern nn"), std::string::npos);

    // No list is asked for first here: L finds the patterns by itself. The screen draws the 0s of
    // the loaded line as dots.
    Harness loaded("L2{Enter}");
    setRule(loaded.state(), storedRuleOne());
    const std::string shown = screenAfter(loaded);
    EXPECT_NE(shown.find(" 2: 01, repeated over the ring"), std::string::npos);
    EXPECT_EQ(rowOf(shown, 6), ".1.1.1.1.1.1.1.1.1.1.1.1.1.1.1.1.1.1.1.1");

    // The all-zero rule has one still life, the line of 0s.
    Harness missing("L2{Enter}");
    setRule(missing.state(), zeroRule());
    EXPECT_NE(screenAfter(missing).find("no pattern 2: l lists them"), std::string::npos);
}

TEST(DeBruijnMenu, GardensOfEdenAndOneToOne) {
    {
        Harness h("e");
        setRule(h.state(), zeroRule());
        const std::string text = screenAfter(h);
        EXPECT_NE(text.find("the rule is not onto"), std::string::npos);
        EXPECT_NE(text.find("a shortest block without an ancestor (1 cell):"), std::string::npos);
        EXPECT_EQ(rowOf(text, 7), " 1");
    }
    {
        Harness h("e");
        setRule(h.state(), xorRule());
        EXPECT_NE(screenAfter(h).find("the rule is onto: every block of cells has an ancestor"), std::string::npos);
    }
    {
        // Copying the cell three places to the right is undone by copying three places to the
        // left, so the rule is reversible.
        Harness h("i");
        setRule(h.state(), copyRule(3));
        EXPECT_NE(screenAfter(h).find("the rule is one-to-one (reversible)"), std::string::npos);
    }
    {
        // The xor rule is onto, as shown above, yet a ring of 0s and a ring of 1s both go to a
        // ring of 0s. Being onto on the infinite line does not make a rule one-to-one.
        Harness h("i");
        setRule(h.state(), xorRule());
        const std::string text = screenAfter(h);
        EXPECT_NE(text.find("the rule is not one-to-one"), std::string::npos);
        EXPECT_NE(text.find("for instance these two rings of"), std::string::npos);
    }
}

TEST(DeBruijnMenu, AncestorsOfTheLine) {
    {
        Harness h("a");
        setRule(h.state(), zeroRule());
        const std::string text = screenAfter(h);
        // 2^320 has 97 digits: the count wraps onto a second row.
        const std::string digits =
            "2135987035920910082395021706169552114602704522356652769947041607822219725780640550022962086936576";
        // A leading blank and 79 digits fill the 80 columns of the first row, and the other 18 of
        // the 97 digits go to the next.
        EXPECT_EQ(rowOf(text, 6), " " + digits.substr(0, 79));
        EXPECT_EQ(rowOf(text, 7), digits.substr(79));
    }
    {
        Harness h("a");
        setRule(h.state(), zeroRule());
        // The all-zero rule cannot produce a 1, so a single 1 in the line rules out every
        // ancestor.
        h.state().cells[7] = 1;
        EXPECT_NE(screenAfter(h).find("none: the line is a garden of Eden on this ring"), std::string::npos);
    }
    {  // a step back in time
        Harness h("A{Enter}");
        setRule(h.state(), storedRuleOne());
        Word x(320);
        Random random(9);
        for (auto& c : x) c = static_cast<uint8_t>(random.rand() % 2);
        // The line is made as the image of x, which guarantees that an ancestor exists for the
        // command to load.
        const Word line = ringStep(storedRuleOne(), x);
        std::copy(line.begin(), line.end(), h.state().cells.begin());
        runDeBruijnMenu(h.session);
        const Word ring(h.state().cells.begin(), h.state().cells.end());
        // The loaded ancestor may differ from x, so it is stepped forward and compared with the
        // line. The step runs over the whole ring because the first and last four cells of the
        // window also read cells beyond it.
        const Word next = ringStep(storedRuleOne(), ring);
        EXPECT_EQ(Word(next.begin(), next.begin() + 320), line);
    }
}

TEST(DeBruijnMenu, AKeyStopsALongComputationAndIsConsumed) {
    Harness h("a{ahead}x");
    setRule(h.state(), zeroRule());
    const std::string text = screenAfter(h);
    EXPECT_NE(text.find("stopped by a key"), std::string::npos);
    // Both keys were taken: a started the count, and x stopped it. Had x stayed in the queue, it
    // would have been read next as a command.
    EXPECT_EQ(h.keyboard.keysDelivered(), 2);
    EXPECT_EQ(rowOf(text, 0).find("working"), std::string::npos);
}

bool has(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

// Cell 0 is the lowest bit and is written first, so state 1 on three cells reads 100. This matches
// the order of wordOf.
std::string cellsText(uint32_t state, int n) {
    std::string s;
    for (int k = 0; k < n; ++k) s.push_back((state >> k) & 1 ? '1' : '0');
    return s;
}

TEST(DeBruijnMenuFindings, TheSummaryFollowsPeriodAndShift) {
    struct Case {
        const char* script;
        const char* shown;
    };
    for (const Case& c : {Case{"p2{Enter}", " period 2, shift 0: the rule applied 2 times"},
                          Case{"{Right}", " period 1, shift 1: the rule applied 1 time,"},
                          Case{"p2{Enter}-3{Enter}", " period 2, shift -3: the rule applied 2 times"}}) {
        Harness h(c.script);
        setRule(h.state(), storedRuleOne());
        const std::string text = screenAfter(h);
        EXPECT_TRUE(has(text, c.shown)) << c.script << "\n" << text;
        // The earlier summary must be gone from the screen, not just followed by the new one.
        EXPECT_FALSE(has(text, " period 1, shift 0: ")) << c.script;
    }
}

TEST(DeBruijnMenuFindings, TheEchoNamesTheKey) {
    struct Case {
        const char* script;
        const char* name;
    };
    // The last case follows a long name with a short one: the letters of Right must be cleared, or
    // part of them would remain beside the z.
    for (const Case& c : {Case{"{Right}", "Right"}, Case{"{Left}", "Left"}, Case{"{Esc}", "Esc"},
                          Case{"{key:187}", "F1"}, Case{"{Ctrl-Right}", "^Right"}, Case{"z", "z"},
                          Case{"{Right}z", "z"}}) {
        Harness h(c.script);
        setRule(h.state(), zeroRule());
        const std::string status = rowOf(screenAfter(h), 0);
        const std::string name = c.name;
        // The echo is right-aligned and at least two columns wide. Right takes five columns and
        // starts at 75, with the prompt at 73, while z starts at 78, with the prompt at 76.
        const size_t start = 80 - std::max<size_t>(2, name.size());
        EXPECT_EQ(status.substr(start), name) << c.script;
        EXPECT_EQ(status.substr(start - 2, 2), "? ") << c.script;
    }
}

TEST(DeBruijnMenuFindings, TypedShiftsAreMagnitudesHeldInBounds) {
    struct Case {
        const char* script;
        const char* status;
    };
    // 40000 is more than a signed 16-bit number holds and would wrap to -25536 there, which would
    // send the shift to the opposite bound. A blank ends a number just as Enter does.
    for (const Case& c : {Case{"p2{Enter}-40000 ", "shift s =  -8"}, Case{"p2{Enter}s40000 ", "shift s =   8"},
                          Case{"p40000 ", "period p = 3"}}) {
        Harness h(c.script);
        setRule(h.state(), zeroRule());
        EXPECT_TRUE(has(rowOf(screenAfter(h), 0), c.status)) << c.script;
    }
}

TEST(DeBruijnMenuFindings, ANumberCutToItsLimitSaysSoUntilTheNextCommand) {
    struct Case {
        const char* script;
        const char* note;  // nullptr: none
    };
    // A note belongs to the number just typed. In the fifth case the next command removes it, and
    // in the last the typed period 1 is within its limits, so the shift it pulls from 12 to 4
    // gives no note.
    for (const Case& c : {Case{"p9{Enter}", "period p = 3   shift s =   0   3 at most"},
                          Case{"s40000 ", "shift s =   4   4 at most"},
                          Case{"p2{Enter}-99{Enter}", "shift s =  -8   -8 at least"},
                          Case{"p3{Enter}", nullptr}, Case{"p9{Enter}!", nullptr},
                          Case{"p3{Enter}s12{Enter}p1{Enter}", nullptr}}) {
        Harness h(c.script);
        setRule(h.state(), zeroRule());
        const std::string status = rowOf(screenAfter(h), 0);
        if (c.note)
            EXPECT_TRUE(has(status, c.note)) << c.script << ": " << status;
        else
            EXPECT_FALSE(has(status, "at most") || has(status, "at least")) << c.script << ": " << status;
    }
}

TEST(DeBruijnMenuFindings, AnUnbalancedRuleIsNotOntoEvenWhenTheOrphanSearchStops) {
    RuleTable rule = xorRule();
    // Entry 0 of the xor rule is 0 and becomes 1, which turns 256 entries of each kind into 255
    // and 257. That is enough to decide the question although the orphan search stops at its
    // bound.
    rule[0] ^= 1;
    Harness h("e");
    setRule(h.state(), rule);
    const std::string text = screenAfter(h);
    EXPECT_TRUE(has(text, "the rule is not onto: its labels are not balanced (255 links 0, 257 links 1)")) << text;
    EXPECT_TRUE(has(text, "bound reached:")) << text;
    EXPECT_TRUE(has(text, "every block of up to 33 cells has an ancestor")) << text;
}

TEST(DeBruijnMenuFindings, PermutivityInTheOutermostCellsTheRuleReads) {
    struct Case {
        RuleTable rule;
        const char* shown;
    };
    // Permutive in a cell means that flipping this cell alone flips the result. Rule 30 is x-1 xor
    // (x or x+1), so it holds on the left but not on the right, where x = 1 hides x+1. A copying
    // rule reads a single cell, which is then both leftmost and rightmost.
    for (const Case& c : {Case{elementaryRule(30), "leftmost cell it reads, x-1: yes; in the rightmost, x+1: no\n"},
                          Case{elementaryRule(90), "leftmost cell it reads, x-1: yes; in the rightmost, x+1: yes\n"},
                          Case{elementaryRule(150), "leftmost cell it reads, x-1: yes; in the rightmost, x+1: yes\n"},
                          Case{elementaryRule(110), "leftmost cell it reads, x-1: no; in the rightmost, x+1: no\n"},
                          Case{copyRule(-2), "leftmost cell it reads, x-2: yes; in the rightmost, x-2: yes\n"},
                          Case{xorRule(), "leftmost cell it reads, x-4: yes; in the rightmost, x+4: yes\n"},
                          Case{zeroRule(), "the rule depends on no cell"}}) {
        Harness h("!");
        setRule(h.state(), c.rule);
        // The expected texts for the elementary rules end in a line break, so a row with anything
        // after the answer would not match.
        const std::string text = screenAfter(h);
        EXPECT_TRUE(has(text, c.shown)) << c.shown << "\n" << text;
    }
}

TEST(DeBruijnMenuFindings, AShortestPairOfRingsWithOneImage) {
    // Rule 30 takes both 1-cell rings to 0.
    Harness h("i");
    setRule(h.state(), elementaryRule(30));
    const std::string text = screenAfter(h);
    EXPECT_TRUE(has(text, "these two rings of 1 cell, a shortest such pair:")) << text;
    EXPECT_EQ(rowOf(text, 9), " 0");
    EXPECT_EQ(rowOf(text, 10), " 1");
}

TEST(DeBruijnMenuFindings, TheListSaysHowManyPagesOnAndMarksEarlierReturns) {
    // Under the identity every word is a still life: the Lyndon words of up to 32 cells.
    std::vector<uint64_t> rings(33);
    // With 2^n rings for each length, primitiveCycles gives the words of exactly that length up to
    // rotation, and their sum is the total the list must show.
    for (int n = 1; n <= 32; ++n) rings[n] = uint64_t{1} << n;
    uint64_t words = 0;
    for (uint64_t c : primitiveCycles(rings)) words += c;
    {
        Harness h("ll");
        setRule(h.state(), identityRule());
        const std::string text = screenAfter(h);
        EXPECT_TRUE(has(rowOf(text, 3), "patterns 41-80 of " + std::to_string(words) + " of up to 32 cells")) << text;
        // Lengths 1 to 6 have 2, 1, 2, 3, 6 and 9 words, 23 in all, so the 18 words of seven cells
        // are numbers 24 to 41. The second page begins with the last of them.
        EXPECT_TRUE(has(rowOf(text, 4), " 41: 0111111")) << text;  // the last of the 18 words of seven cells
        EXPECT_TRUE(has(rowOf(text, 24), "l: the next 40"));
    }
    {   // At period 2 every still life is marked; under the shift by 2 at p = 2, s = 4 too.
        Harness h("p2{Enter}l");
        setRule(h.state(), identityRule());
        const std::string text = screenAfter(h);
        // A page of 40 fills rows 4 to 23 with two patterns each. The mark stands in column 4,
        // right after the number and its colon.
        for (int r = 4; r < 24; ++r) EXPECT_EQ(rowOf(text, r).substr(4, 1), "*") << rowOf(text, r);
    }
    {   // Rule 184 at p = 2, s = 2: patterns moving one cell a generation are marked, others not.
        // Two cells in two generations is the same motion as one cell in one generation, so
        // patterns with that motion already return earlier. The line of 0s, first in the list, is
        // one of them.
        Harness h("p2{Enter}s2{Enter}l");
        setRule(h.state(), elementaryRule(184));
        const std::string text = screenAfter(h);
        EXPECT_TRUE(has(rowOf(text, 4), "  1:*")) << text;
    }
}

TEST(DeBruijnMenuFindings, SingularAndNamedCounts) {
    {
        // Under the all-zero rule a single node lies on a cycle, which brings out the singular
        // wording.
        Harness h("");
        setRule(h.state(), zeroRule());
        EXPECT_TRUE(has(screenAfter(h), "nodes on cycles: 1, in 1 strongly connected component\n"));
    }
    {
        Harness h("a");
        setRule(h.state(), zeroRule());
        EXPECT_TRUE(has(screenAfter(h), "ancestors, rings of 320 cells that one generation takes to the line:"));
    }
    {
        // The help takes the place of the diagram, so the heading of the diagram must not show
        // through.
        Harness h("?");
        EXPECT_FALSE(has(screenAfter(h), "links and their labels"));
    }
}

// Basins of small rings from the submenu: the table, an attractor loaded, the picture.
TEST(DeBruijnMenuBasins, TableOfTheAllZeroRule) {
    // The blank ends the number 12. Of 4096 states, 4095 have no predecessor and go to 0 in one
    // step, which gives the row its period 1, basin 4096, gardens 4095 and transient 1.
    Harness h("b12 ");
    setRule(h.state(), zeroRule());
    const std::string text = screenAfter(h);
    EXPECT_TRUE(has(text, " basins of the ring of 12 cells: 4096 states")) << text;
    EXPECT_TRUE(has(text, " attractors: 1   states on cycles: 1   without predecessor: 4095")) << text;
    EXPECT_TRUE(has(text, " predecessors:states  0:4095 4096:1")) << text;
    EXPECT_TRUE(has(text, "    1  000000000000                       1         4096      4095         1")) << text;
}

TEST(DeBruijnMenuBasins, TableLargestBasinFirstAndALoadedAttractor) {
    // The script lists the basins of 10 cells, loads the first attractor of that table and leaves.
    Harness h("b10 B1 {Enter}");
    setRule(h.state(), storedRuleOne());
    runDeBruijnMenu(h.session);
    NoProgress quiet;
    // The table lists the largest basin first, so the same ordering is applied here to learn which
    // attractor number 1 is.
    const std::vector<Attractor> sorted = byBasinSize(basinsOf(storedRuleOne(), 10, quiet).attractors);
    // The ring repeats the attractor's state: 16384 is no multiple of 10, but around the
    // visible window the ring is periodic, and it comes back after its period.
    Word ring(h.state().cells.begin(), h.state().cells.end());
    // Cell k of the ring must be bit k mod 10 of the state, with cell 0 taken from the lowest bit.
    for (int k = 0; k < 320; ++k) ASSERT_EQ(ring[k], (sorted[0].state >> (k % 10)) & 1) << k;
    const Word start(ring.begin(), ring.begin() + 320);
    ring = ringSteps(storedRuleOne(), ring, static_cast<int>(sorted[0].period));
    EXPECT_EQ(Word(ring.begin(), ring.begin() + 320), start);

    Harness table("b10 ");
    setRule(table.state(), storedRuleOne());
    const std::string text = screenAfter(table);
    char first[80];
    std::snprintf(first, sizeof first, "    1  %s", cellsText(sorted[0].state, 10).c_str());
    // The first attractor is expected in row 10, below the summary lines.
    EXPECT_TRUE(has(rowOf(text, 10), first)) << text;
}

TEST(DeBruijnMenuBasins, ThePictureStepsThroughTheBasinsAndReturns) {
    {
        Harness h("b8 t");
        setRule(h.state(), storedRuleOne());
        // The script ends while the picture is up, so the call throws and the screen kept by the
        // keyboard is still in graphics mode.
        EXPECT_THROW(runDeBruijnMenu(h.session), InputEnded);
        const Screen& s = *h.keyboard.screenAtEnd();
        ASSERT_TRUE(s.graphics());
        EXPECT_TRUE(has(screenText(s), " basin 1 of "));
        // One counter for each of the pixel values 0 to 3. The count covers pixel rows 8 to 191
        // and leaves out eight rows at the top and at the bottom.
        int lit[4] = {0, 0, 0, 0};
        for (int r = 8; r < 192; ++r)
            for (int c = 0; c < 320; ++c) ++lit[s.pixel(r, c)];
        EXPECT_GT(lit[1], 0);  // tree links
        EXPECT_GT(lit[3], 0);  // states
    }
    {
        // In the picture a blank moves on to the next basin.
        Harness h("b8 t ");
        setRule(h.state(), storedRuleOne());
        EXPECT_TRUE(has(screenAfter(h), " basin 2 of "));
    }
    {
        // Enter in the picture goes back to the table of basins in text mode and does not leave
        // the submenu, so the script still runs out inside it.
        Harness h("b8 t {Enter}");
        setRule(h.state(), storedRuleOne());
        const std::string text = screenAfter(h);
        EXPECT_FALSE(h.keyboard.screenAtEnd()->graphics());
        EXPECT_TRUE(has(text, " basins of the ring of 8 cells")) << text;
    }
    {
        // Without an earlier b there is nothing to draw, and t answers with a message.
        Harness h("t");
        EXPECT_TRUE(has(screenAfter(h), "t draws the basins that b listed last"));
    }
}

}  // namespace
}  // namespace kesh::debruijn::test
