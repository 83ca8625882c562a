// The whole program: 'd' from the main menu, a still life found and loaded, then 'g'.
#include <gtest/gtest.h>

#include "tests/support/harness.h"

namespace kesh::test {
namespace {

TEST(DeBruijnFromTheMainMenu, ALoadedStillLifeStandsStillUnderG) {
    // Each stored rule, the one start-up picks among them, has three or more still lives,
    // the third of them not a constant line.
    ProgramRun run("xdlL3{Enter}{Enter}g");
    run.run();
    const Screen& s = run.endScreen();
    ASSERT_TRUE(s.graphics());
    int ones = 0;
    for (int column = 0; column < 319; ++column) {
        ones += s.pixel(8, column) == 1;
        for (int row = 9; row < 200; ++row) ASSERT_EQ(s.pixel(row, column), s.pixel(8, column)) << row << "," << column;
    }
    EXPECT_GT(ones, 0);
    EXPECT_LT(ones, 319);
}

TEST(DeBruijnFromTheMainMenu, ReturnsToTheRedrawnMainMenu) {
    ProgramRun run("xd{Enter}");
    const std::string text = run.run();
    EXPECT_FALSE(run.endScreen().graphics());
    EXPECT_NE(text.find("d(deBruijn)"), std::string::npos);
    EXPECT_NE(text.find("Rule: "), std::string::npos);
}

TEST(DeBruijnFromTheMainMenu, ALoadedAttractorCyclesUnderG) {
    // The basins of the ring of 16 cells under the stored rule start-up chose; the attractor
    // with the second largest basin, repeated over the ring (16 divides 16384), is a cycle of
    // the whole ring: the evolution comes back to its first row within a few generations.
    ProgramRun run("xdb16 B2 {Enter}g");
    run.run();
    const Screen& s = run.endScreen();
    ASSERT_TRUE(s.graphics());
    auto sameRows = [&](int a, int b) {
        for (int column = 0; column < 320; ++column)
            if (s.pixel(a, column) != s.pixel(b, column)) return false;
        return true;
    };
    int period = 1;
    while (period < 100 && !sameRows(8, 8 + period)) ++period;
    ASSERT_LT(period, 100);
    for (int row = 8; row + period < 200; ++row) ASSERT_TRUE(sameRows(row, row + period)) << row;
}

}  // namespace
}  // namespace kesh::test
