#include <gtest/gtest.h>

#include "tests/support/harness.h"

namespace kesh::test {
namespace {

TEST(Defaults, EveryGlobalStartsAsListed) {
    ProgramState s;
    setDefaults(s);
    EXPECT_EQ(std::string(s.totalRule.begin(), s.totalRule.end()), "0000000000");
    for (const auto& row : s.bornLive) EXPECT_EQ(std::string(row.begin(), row.end()), "000000000");
    EXPECT_EQ(s.lineCursorColumn, 20);
    EXPECT_EQ(s.lineCursorRow, 0);
    EXPECT_EQ(s.co, 1);
    EXPECT_EQ(s.dn, 1);
    EXPECT_EQ(s.pr, 500);
    EXPECT_EQ(s.pl, 500);
    EXPECT_EQ(s.mf, 0.05);
    EXPECT_EQ(s.bi, 0);
    for (double b : s.bFactors) EXPECT_EQ(b, 1.0);
    for (double c : s.bernsteinCoef) EXPECT_EQ(c, 0.0);
    EXPECT_EQ(s.lowFixedPoint, 0.0);
    for (uint8_t t : s.ruleTable) EXPECT_EQ(t, 0);
}

TEST(Banner, ShowsItsTextAndWaitsForAKey) {
    ProgramRun run("");
    const std::string banner = run.run();
    const char* expected[25] = {};
    expected[4] = "          ********* KESH in One Dimension *********";
    expected[6] = "Two States - Black(0), Cyan(1).";
    expected[8] = "Fourth neighbors - four on each side, nine altogether.";
    expected[10] = "Complete transition rule - random, edited, or stored.";
    expected[12] = "Initial Cellular Array - random, edited, or patterned.";
    expected[14] = "Submenus in options t(probabilities) and d(de Bruijn)";
    expected[15] = "will be displayed in response to typing ?";
    expected[17] = "Use any key to terminate a display in progress.";
    expected[21] = "Now, ... press any key to continue.";
    std::string want;
    for (const char* line : expected) want += std::string(line ? line : "") + "\n";
    EXPECT_EQ(banner, want);
}

TEST(StartUp, TheWaitStirsTheGeneratorBeforeTheStoredRuleIsChosen) {
    for (uint32_t seed : {1u, 2u, 99u}) {
        ProgramRun run("x", seed);
        run.run();
        // One draw per poll that found no key, then the draw that picks the stored rule.
        Random expected(seed);
        for (long k = 0; k < HeadlessKeyboard::POLLS_BEFORE_KEY; ++k) expected.rand();
        EXPECT_EQ(run.state().chooserRow, expected.rand() % 4) << seed;
        EXPECT_EQ(run.state().chooserColumn, 1);
        EXPECT_EQ(run.state().pl, 500);
    }
}

TEST(StartUp, TheMenuIsTextModeWithTheTopAndBottomWindowsInCyan) {
    ProgramRun run("x");
    run.run();
    // The screen as the script ran out: the menu, waiting for its first key.
    const Screen& s = run.endScreen();
    ASSERT_FALSE(s.graphics());
    for (auto [row, column, attribute] : {std::tuple{0, 0, 3}, {5, 71, 3}, {5, 72, 7}, {6, 0, 7}, {18, 0, 7},
                                          {19, 0, 3}, {24, 71, 3}, {24, 72, 7}})
        EXPECT_EQ(s.attrAt(row, column), attribute) << row << "," << column;
}

TEST(MainLoop, QuitEndsAtOnceInTextMode) {
    ProgramRun run("xq{text:/nonexistent/never.txt}");
    EXPECT_EQ(run.run(), "");  // the script did not run out: the program ended first
    EXPECT_FALSE(run.screen.graphics());
    EXPECT_EQ(run.keyboard.keysDelivered(), 2);
}

TEST(MainLoop, EvolutionPromptAnswers) {
    {  // the prompt waits on the graphics screen
        ProgramRun run("xg");
        run.run();
        const Screen& screen = run.endScreen();
        EXPECT_TRUE(screen.graphics());
        // Over the display's caption, which keeps columns 1 ... 32.
        EXPECT_EQ(screen.charAt(0, 0), '?');
        std::string prompt;
        for (int c = 34; c < 40; ++c) prompt += static_cast<char>(screen.charAt(0, c));
        EXPECT_EQ(prompt, "y/n/cr");
    }
    {  // carriage return shows the display again; any other key returns to the menu
        ProgramRun run("xg{Enter}{Enter}y");
        run.run();
        EXPECT_FALSE(run.endScreen().graphics());
        EXPECT_EQ(run.keyboard.keysDelivered(), 5);
    }
    {  // 'n' ends the program
        ProgramRun run("xgnq");
        EXPECT_EQ(run.run(), "");
        EXPECT_EQ(run.keyboard.keysDelivered(), 3);
        EXPECT_FALSE(run.screen.graphics());
    }
}

TEST(MainLoop, OptionOStoresTheTypedSchemeAsTyped) {
    struct Case {
        const char* script;
        int16_t co;
    } cases[] = {{"xo5{Enter}", 5}, {"xoz", 0}, {"xo70000{Enter}", 4464}, {"x-+*", 1}};
    for (const auto& c : cases) {
        ProgramRun run(c.script);
        run.run();
        EXPECT_EQ(run.state().co, c.co) << c.script;
    }
}

}  // namespace
}  // namespace kesh::test

namespace kesh::test {
namespace {

// The pace of the interactive front-ends counts display rows only: the banner's stirring
// polls reach no pacer, and `g`, `$` and `D` tell it each generation row.
struct RowCount : DisplayPacer {
    int rows = 0;
    void rowFinished() override { ++rows; }
};

TEST(Pace, OnlyDisplayRowsAreCountedNeverTheBannersPolls) {
    const struct {
        const char* keys;
        int rows;
    } cases[] = {
        {"x", 0},
        {"xg", 192},
        {"xg{Enter}n", 2 * 192},
        {"x$5{Enter}", 12 * 192},
        {"xD", 4 * 192},
        {"xg{ahead}k", 1},
    };
    for (const auto& c : cases) {
        ProgramRun run(c.keys);
        RowCount count;
        run.screen.setDisplayPacer(&count);
        run.run();
        EXPECT_EQ(count.rows, c.rows) << c.keys;
    }
}

}  // namespace
}  // namespace kesh::test
