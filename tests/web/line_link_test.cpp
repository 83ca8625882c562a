#include "frontends/web/line_link.h"

#include <gtest/gtest.h>

#include "evolve/generation.h"
#include "files/rule_format.h"
#include "line/random_cells.h"

namespace kesh {
namespace {

RingCells drawn(Random& random, int density) {
    RingCells cells;
    randomCells(cells.data(), LINE_CELLS, random, density);
    return cells;
}

TEST(LineLink, FindsTheStateThatDrewTheLastLine) {
    Random random(12345);
    random.rand();  // draws before the line do not matter
    const uint32_t before = random.state() & MAX_SEED;
    const RingCells cells = drawn(random, 300);
    EXPECT_EQ(stateBefore(random.state(), LINE_CELLS) & MAX_SEED, before);
    const auto draw = lastDrawnLine(cells, random.state(), 300);
    ASSERT_TRUE(draw);
    EXPECT_EQ(draw->seed, before);
    EXPECT_EQ(linkLineText(cells, draw), "random:300:" + std::to_string(before));
    EXPECT_EQ(parseLineText(linkLineText(cells, draw), "t"), cells);
    // Another density, or a draw since, finds nothing.
    EXPECT_FALSE(lastDrawnLine(cells, random.state(), 301));
    random.rand();
    EXPECT_FALSE(lastDrawnLine(cells, random.state(), 300));
}

TEST(LineLink, NamesOtherLinesByTheirShortestText) {
    Random random(7);
    RingCells edited = drawn(random, 500);
    const LineDraw draw{500, 7};
    EXPECT_EQ(linkLineText(edited, draw), "random:500:7");
    edited[100] ^= 1;  // no longer the draw's line
    const std::string bits = linkLineText(edited, draw);
    EXPECT_EQ(bits.substr(0, 5), "bits:");
    EXPECT_EQ(parseLineText(bits, "t"), edited);
    EXPECT_EQ(linkLineText(parseLineText("0110", "t"), std::nullopt), "0110");
    EXPECT_EQ(linkLineText(parseLineText("01.", "t"), draw), "01.");
    // A pattern longer than the packed bits gives way to them.
    RingCells wide = edited;
    wide[LINE_CELLS - 1] = 2;
    EXPECT_EQ(linkLineText(wide, std::nullopt).size(), static_cast<size_t>(LINE_CELLS));
}

TEST(LineLink, CountsTheStepsFromTheDrawnLine) {
    const LineDraw draw{500, 7};
    Random random(draw.seed);
    const RingCells line = drawn(random, draw.density);
    const RuleEntries e110 = ruleEntriesOf(parseRuleText("E110", "t").ruleText);
    StepsSinceDraw stepsSince;
    EXPECT_EQ(stepsSince(line, draw, e110), 0);
    // An evolution display, and another on from where it stopped.
    EXPECT_EQ(stepsSince(stepsOfLine(line, e110, 1000), draw, e110), 1000);
    EXPECT_EQ(stepsSince(stepsOfLine(line, e110, 1003), draw, e110), 1003);
    // Begun again from the line, fewer steps.
    EXPECT_EQ(stepsSince(stepsOfLine(line, e110, 40), draw, e110), 40);
    // Another rule, or an edited ring, is no step of this one.
    const RuleEntries e30 = ruleEntriesOf(parseRuleText("E30", "t").ruleText);
    EXPECT_EQ(stepsSince(stepsOfLine(line, e30, 5), draw, e110), std::nullopt);
    EXPECT_EQ(stepsSince(stepsOfLine(line, e30, 5), draw, e30), 5);
    // The line itself under a rule being edited.
    EXPECT_EQ(stepsSince(line, draw, e110), 0);
    EXPECT_EQ(stepsSince(line, draw, e30), 0);
    RingCells edited = stepsOfLine(line, e110, 50);
    edited[9] ^= 1;
    EXPECT_EQ(stepsSince(edited, draw, e110), std::nullopt);
    edited[9] = 2;  // unknown
    EXPECT_EQ(stepsSince(edited, draw, e110), std::nullopt);
    // The link's steps give the cells the workbench's own step does.
    ProgramState state;
    state.cells = line;
    state.ruleText = parseRuleText("E110", "t").ruleText;
    state.dn = state.co = 1;  // the one ring, written in place
    buildRuleTable(state);
    for (int k = 0; k < 30; ++k) generationStep(state, RING_SIZE);
    EXPECT_EQ(stepsOfLine(line, e110, 30), state.cells);
}

}  // namespace
}  // namespace kesh
