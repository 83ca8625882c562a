/*
 * Starts the program with several seeds and a single key, then checks that the rule number on the
 * screen, the loaded rule, the random line and the menu agree. The chooser row left in the state
 * tells which stored rule was picked; from it the expected rule is rebuilt, and a fresh generator
 * with the same seed is advanced to rebuild the line.
 */
#include <gtest/gtest.h>

#include "line/line.h"
#include "rules/rule_display.h"
#include "rules/rule_tables.h"
#include "tests/support/harness.h"

namespace kesh::test {
namespace {

TEST(StartUpRule, TheStoredRuleShownIsTheOneLoadedAndTheLineFollowsItsDraw) {
    for (uint32_t seed : {1u, 5u, 12u, 40u}) {
        ProgramRun run("x", seed);
        run.run();
        const ProgramState& s = run.state();
        const Screen& screen = run.endScreen();
        const int stored = s.chooserRow;
        // The row counts from 0 and the screen from 1, so row 2 is shown as '3'.
        EXPECT_EQ(screen.charAt(1, 42), '1' + stored) << seed;

        ProgramState expected;
        setDefaults(expected);
        loadStoredRule(expected, stored);
        ruleFromBornLive(expected);
        EXPECT_EQ(s.bornLive, expected.bornLive) << seed;
        EXPECT_EQ(s.ruleText, expected.ruleText) << seed;
        EXPECT_EQ(std::string(s.totalRule.begin(), s.totalRule.end()), "0000000000");
        EXPECT_EQ(std::string(s.ruleMask.begin(), s.ruleMask.end()), std::string(512, ' '));

        // The line takes the draws right after the one that chose the rule.
        Random random(seed);
        // The bound is inclusive: POLLS_BEFORE_KEY + 1 draws are passed over, the last being the
        // one that chose the rule. One more or less would shift the whole line.
        for (long k = 0; k <= HeadlessKeyboard::POLLS_BEFORE_KEY; ++k) random.rand();
        randomLine(expected, random, 500);
        EXPECT_EQ(s.cells, expected.cells) << seed;

        // The menu: the rule area and the line view.
        for (int c = 0; c < 32; ++c) EXPECT_EQ(screen.charAt(5, 6 + c), ruleGlyph(expected, c));
        for (int i = 0; i < VIEW_CELLS; ++i) ASSERT_EQ(screen.charAt(11 + i / 40, i % 40), cellChar(s.cells[i]));
        EXPECT_EQ(screen.charAt(6, 42), '(');
        EXPECT_EQ(screen.charAt(7, 4), 'r');
    }
}

}  // namespace
}  // namespace kesh::test
