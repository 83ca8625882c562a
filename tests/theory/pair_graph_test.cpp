/*
 * Tests the pair flow graph at two levels: the colour banding as a pure function, then whole
 * graphs drawn into a harness screen. Each drawing test sets a rule in the harness state before
 * calling pairFlowGraph with size 100, then reads pixels back. Grid point (i, j) sits at pixel row
 * 199 - i, column j, so i grows upwards from the bottom left corner.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "tests/theory/fixtures.h"
#include "theory/pair_flow_graph.h"

namespace kesh::test {
namespace {

// The points (3, 5) and (3, 4) have an even and an odd coordinate sum, which selects the colour
// column. Each edge belongs to the band above it: 0.00249 gives 0 but 0.0025 gives 3. NaN is
// expected in the last band, together with huge values.
TEST(PairFlowColour, BandsInIncreasingOrder) {
    struct Case {
        double s;
        int even, odd;
    };
    const Case cases[] = {
        {0.0, 0, 0},    {0.00249, 0, 0}, {0.0025, 3, 0}, {0.0674, 3, 0}, {0.0675, 3, 3},
        {0.39, 3, 3},   {0.3906, 2, 3},  {0.7499, 2, 3}, {0.75, 2, 2},   {1.4999, 2, 2},
        {1.5, 1, 2},    {2.9999, 1, 2},  {3.0, 1, 1},    {5.9999, 1, 1}, {6.0, 0, 1},
        {1e300, 0, 1},  {std::nan(""), 0, 1},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(pairFlowColour(c.s, 3, 5), c.even) << c.s;
        EXPECT_EQ(pairFlowColour(c.s, 3, 4), c.odd) << c.s;
    }
}

TEST(PairFlowGraph, CentreCopyLeavesTheMiddleRowsInTheBackground) {
    GraphicsHarness h;
    setRule(h.state(), centreCopy);
    pairFlowGraph(h.session, 100);
    // Rows i = 32 ... 68 (pixel rows 167 ... 131), columns 1 ... 99.
    EXPECT_EQ(h.litPixels(131, 1, 167, 99), 0);
    EXPECT_GT(h.litPixels(101, 1, 130, 99), 0);  // windows are dropped further out
    EXPECT_EQ(h.screen.pixel(99, 0), 3);          // the frame
    EXPECT_EQ(h.screen.pixel(199, 100), 3);
}

TEST(PairFlowGraph, AllZeroRuleDrawsQuarterCircleBands) {
    GraphicsHarness h;
    setRule(h.state(), allZero);
    pairFlowGraph(h.session, 100);
    for (int i = 1; i <= 99; i += 7)
        for (int j = 1; j <= 99; j += 5) {
            // The expected s is the squared distance from the origin. For i = 50, j = 51 it is
            // 0.5101, and the odd sum 101 gives colour 3.
            const double g = i / 100.0, e = j / 100.0;
            const double s = g * g + e * e;
            // Stay clear of the band edges, where the summed grid steps could fall either side.
            bool nearEdge = false;
            for (double edge : {0.0025, 0.0675, 0.3906, 0.75, 1.5, 3.0, 6.0}) nearEdge |= std::fabs(s - edge) < 1e-9;
            if (nearEdge) continue;
            EXPECT_EQ(h.screen.pixel(199 - i, j), pairFlowColour(s, i, j)) << i << " " << j;
        }
}

TEST(PairFlowGraph, AKeyEndsTheGraphAfterThePointAndIsConsumed) {
    GraphicsHarness h("{ahead}q");
    setRule(h.state(), allOne);  // every point moves, so every drawn point is lit
    pairFlowGraph(h.session, 100);
    EXPECT_EQ(h.keyboard.keysDelivered(), 1);
    // Row 198, column 1 is grid point (1, 1). With the count of one below, it must be the sole
    // point drawn before the key stopped the graph.
    EXPECT_NE(h.screen.pixel(198, 1), 0);
    EXPECT_EQ(h.litPixels(100, 1, 198, 99), 1);
}

}  // namespace
}  // namespace kesh::test
