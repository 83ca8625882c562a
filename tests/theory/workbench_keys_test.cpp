// The theory keys of the workbench, driven through the whole program: the first key passes the
// banner, 't' opens the workbench.
#include <gtest/gtest.h>

#include "tests/support/harness.h"

namespace kesh::test {
namespace {

int pixelsOfColour(const Screen& screen, int colour, int left, int right) {
    int n = 0;
    for (int r = 99; r <= 199; ++r)
        for (int c = left; c <= right; ++c) n += screen.pixel(r, c) == colour;
    return n;
}

std::string rowOf(const std::string& text, int r) {
    size_t start = 0;
    for (int k = 0; k < r; ++k) start = text.find('\n', start) + 1;
    return text.substr(start, text.find('\n', start) - start);
}

TEST(TheoryKeys, MeanFieldCurveAndMeasuredReturnMapShareTheRightBox) {
    ProgramRun run("xtxL");
    const std::string text = run.run();
    const Screen& screen = run.endScreen();
    ASSERT_TRUE(screen.graphics());
    EXPECT_EQ(screen.charAt(0, 38), 'L');
    EXPECT_GE(pixelsOfColour(screen, 1, 220, 318), 50);  // the mean-field curve
    EXPECT_GE(pixelsOfColour(screen, 2, 219, 319), 1);   // the sampled pairs
    EXPECT_EQ(pixelsOfColour(screen, 3, 219, 219), 11);  // the frame's left side
    EXPECT_FALSE(rowOf(text, 10).empty());               // the quadratic, or why there is none
    EXPECT_FALSE(rowOf(text, 4).empty());                // the quartic, or why there is none
}

TEST(TheoryKeys, BlockChartsCollectTheirEndPointsInTheMiddleBox) {
    ProgramRun run("xt2345");
    const std::string text = run.run();
    const Screen& screen = run.endScreen();
    EXPECT_EQ(rowOf(text, 10).substr(0, 10), "(5-block) ");
    EXPECT_EQ(rowOf(text, 11).substr(0, 3), "00:");
    EXPECT_EQ(pixelsOfColour(screen, 1, 110, 208), 1);  // the 2-block end point
    EXPECT_GE(pixelsOfColour(screen, 2, 110, 208), 1);  // those of 3, 4 and 5 (may coincide)
    EXPECT_EQ(pixelsOfColour(screen, 3, 0, 100), 1);    // the 2-block end point, left box
}

TEST(TheoryKeys, KeysTypedDuringLongDisplaysAreConsumed) {
    // Carriage return would leave the workbench; typed ahead, each display takes it instead.
    for (const char* script : {"xt5{ahead}{Enter}", "xtt{ahead}{Enter}", "xtL{ahead}{Enter}"}) {
        ProgramRun run(script);
        run.run();
        EXPECT_TRUE(run.endScreen().graphics()) << script;
    }
}

TEST(TheoryKeys, TypedStartsEndAtTheirFirstNonDigit) {
    for (const char* script : {"xtc300{Enter}", "xtC300{Enter}", "xtd300{Enter}", "xtD300{Enter}"}) {
        ProgramRun run(script);
        run.run();
        EXPECT_TRUE(run.endScreen().graphics()) << script;
    }
    ProgramRun series("xtC{Enter}");
    series.run();
    int lit = 0;
    for (int c = 109; c <= 209; ++c)
        for (int r = 99; r <= 199; ++r) lit += series.endScreen().pixel(r, c) == 1;
    EXPECT_EQ(lit, 101);  // one point per column (frame dots are colour 3)
}

TEST(TheoryKeys, PairGraphFillsTheLeftBox) {
    ProgramRun run("xtt");
    run.run();
    const Screen& screen = run.endScreen();
    int lit = 0;
    for (int r = 100; r <= 198; ++r)
        for (int c = 1; c <= 99; ++c) lit += screen.pixel(r, c) != 0;
    EXPECT_GT(lit, 0);
    EXPECT_EQ(screen.pixel(99, 0), 3);
}

}  // namespace
}  // namespace kesh::test
