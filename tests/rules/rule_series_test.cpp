/*
 * Runs the whole program on key scripts and compares its captions, final state and screen with
 * values rebuilt from the rule functions. A script makes each display dump its text to a numbered
 * file, and caption() produces the expected first line in a separate graphics-mode session. Where
 * chance is involved, a second run that stops after start-up supplies the line or the generator to
 * continue from; both runs use the default seed, so they agree up to that point.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "evolve/generation.h"
#include "line/line.h"
#include "rules/rule_display.h"
#include "rules/rule_tables.h"
#include "tests/support/harness.h"
#include "tests/support/run_kesh.h"

namespace kesh::test {
namespace {

// The text dump of display k.
std::string dumpFile(const Folder& dir, int k) { return (dir / (std::to_string(k) + ".txt")).string(); }

// A file that was not written gives an empty string, so a display that never dumped fails its own
// comparison.
std::string firstLine(const std::string& file) {
    std::ifstream in(file);
    std::string line;
    std::getline(in, line);
    return line;
}

// The caption an evolution display of this rule shows in its top text row.
std::string caption(const ProgramState& rule) {
    Screen screen;
    screen.setVideoMode(4);
    screen.setCursor(0, 0, 0);
    // The row compared begins with a colon, so it is put first and the glyphs follow from the
    // cursor behind it.
    screen.putText(":");
    HeadlessKeyboard keyboard(screen, {}, {});
    FixedClock clock(fixedTime());
    Session session(screen, keyboard, clock);
    session.state = rule;
    showRuleGlyphs(session);
    const std::string text = screenText(screen);
    return text.substr(0, text.find('\n'));
}

// A script that lets each of `count` displays draw one row, dumping its caption first.
std::string interruptEach(const Folder& dir, int count) {
    std::string script;
    // The pieces are joined in display order, so the file number is the position in the series.
    for (int k = 0; k < count; ++k) script += "{text:" + dumpFile(dir, k) + "}{ahead}k";
    return script;
}

TEST(RuleSeries, TwelveTotalisticRulesWrapAt1023) {
    Folder dir;
    ProgramRun run("x$1020{Enter}" + interruptEach(dir, 12));
    run.run();
    for (int j = 0; j < 12; ++j) {
        ProgramState rule;
        // The numbers run 1020 to 1023 and then start again: j = 4 gives 0 and j = 11 gives 7, the
        // rule left in the state.
        totalisticFromNumber(rule, (1020 + j) % 1024);
        ruleFromTotalistic(rule);
        EXPECT_EQ(firstLine(dumpFile(dir, j)), caption(rule)) << j;
    }
    EXPECT_EQ(totalisticNumber(run.state()), 7);
    const Screen& menu = run.endScreen();
    EXPECT_FALSE(menu.graphics());
    EXPECT_EQ(menu.charAt(5, 45), ' ');  // "(T- 7)"
    EXPECT_EQ(menu.charAt(5, 46), '7');
    EXPECT_EQ(menu.charAt(11, 0), cellChar(run.state().cells[0]));
}

TEST(RuleSeries, TheFourStoredRulesEachOnARandomLine) {
    Folder dir;
    ProgramRun start("x");
    start.run();
    ProgramRun run("xD" + interruptEach(dir, 1));  // the first display is cut short, the rest run out
    run.run();
    ProgramState rule;
    loadStoredRule(rule, 0);
    ruleFromBornLive(rule);
    EXPECT_EQ(firstLine(dumpFile(dir, 0)), caption(rule));
    loadStoredRule(rule, 3);
    EXPECT_EQ(run.state().bornLive, rule.bornLive);
    EXPECT_EQ(run.endScreen().charAt(6, 46), '3');  // "(S-332,289)"
    // One random line of 16384 draws for each rule.
    Random random = start.session.random;
    // Works on a copy of the generator as start-up left it. If one rule had reused the line of
    // another, the two streams would be a whole ring apart and the next draws would differ.
    for (int k = 0; k < 4 * RING_SIZE; ++k) random.rand();
    EXPECT_EQ(run.session.random.rand(), random.rand());
    EXPECT_FALSE(run.endScreen().graphics());
}

TEST(RuleSeries, DotIsOneGeneration) {
    ProgramRun start("x");
    start.run();
    ProgramRun run("x.");
    run.run();
    ProgramState expected = start.state();
    // The table has to be built from the rule before the step.
    buildRuleTable(expected);
    generationStep(expected, RING_SIZE);
    EXPECT_EQ(run.state().cells, expected.cells);
    // The view is 40 cells wide from row 11 on, so cell 45 stands at row 12, column 5.
    for (int i = 0; i < VIEW_CELLS; ++i) ASSERT_EQ(run.endScreen().charAt(11 + i / 40, i % 40), cellChar(expected.cells[i]));
}

}  // namespace
}  // namespace kesh::test
