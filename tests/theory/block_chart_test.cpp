#include <gtest/gtest.h>

#include <cstdio>

#include "tests/theory/fixtures.h"
#include "theory/block_bar_chart.h"

namespace kesh::test {
namespace {

// The colours of pixel row `row` from column 0 as runs: (colour, length) pairs up to the
// last lit pixel.
std::vector<std::pair<int, int>> runsOfRow(const GraphicsHarness& h, int row) {
    int last = -1;
    for (int c = 0; c < 320; ++c)
        if (h.screen.pixel(row, c) != 0) last = c;
    std::vector<std::pair<int, int>> runs;
    for (int c = 0; c <= last; ++c) {
        const int colour = h.screen.pixel(row, c);
        if (runs.empty() || runs.back().first != colour)
            runs.push_back({colour, 1});
        else
            ++runs.back().second;
    }
    return runs;
}

using Runs = std::vector<std::pair<int, int>>;

TEST(BlockBarChart, AllZeroRuleSettlesTheOneBlockChartAtOnce) {
    GraphicsHarness h;
    setRule(h.state(), allZero);
    blockBarChart(h.session, 1, 24, 300, 48);
    // The first bar has no closing pixel; the second is all block 0.
    EXPECT_EQ(runsOfRow(h, 24), (Runs{{3, 1}, {0, 150}, {1, 150}}));
    EXPECT_EQ(runsOfRow(h, 25), (Runs{{3, 1}, {0, 300}, {3, 1}}));
    EXPECT_EQ(h.litPixels(26, 0, 79, 319), 0);
    EXPECT_EQ(h.row(10), "(1-block)  0:1.000  1:0.000");
    EXPECT_EQ(h.row(11), "");
    EXPECT_EQ(h.litPixels(99, 0, 199, 319), 0);  // no point for one-blocks
}

TEST(BlockBarChart, IdentityRuleKeepsEqualBlocksForEveryLength) {
    for (int16_t n = 1; n <= 5; ++n) {
        GraphicsHarness h;
        setRule(h.state(), centreCopy);
        blockBarChart(h.session, n, 24, 300, 48);
        const int blocks = 1 << n;
        Runs bar{{3, 1}};
        for (int b = 0; b < blocks; ++b) bar.push_back({b & 1, 300 / blocks});
        Runs first = bar;
        if (n != 1) first.push_back({3, 1});
        bar.push_back({3, 1});
        EXPECT_EQ(runsOfRow(h, 24), first) << n;
        EXPECT_EQ(runsOfRow(h, 25), bar) << n;
        EXPECT_EQ(h.litPixels(26, 0, 79, 319), 0) << n;
        char caption[40];
        std::snprintf(caption, sizeof caption, "(%d-block)  0:0.500  1:0.500", n);
        EXPECT_EQ(h.row(10), caption) << n;
        EXPECT_EQ(h.row(11), n == 1 ? "" : "00:0.250 01:0.250 10:0.250 11:0.250") << n;
        // The final point (0.25 across, 0.5 up): left box in colour 3 only for pairs, middle
        // box in colour 1 for pairs and 2 for longer blocks.
        EXPECT_EQ(h.screen.pixel(149, 25), n == 2 ? 3 : 0) << n;
        EXPECT_EQ(h.screen.pixel(149, 134), n == 1 ? 0 : n == 2 ? 1 : 2) << n;
        EXPECT_EQ(h.litPixels(99, 0, 199, 319), n == 1 ? 0 : n == 2 ? 2 : 1) << n;
    }
}

TEST(BlockBarChart, TwoBlockChartTracesItsPointsAndEndsAtTheLastIterate) {
    GraphicsHarness h;
    setRandomRule(h.state(), 6);
    blockBarChart(h.session, 2, 24, 300, 48);
    // Several iterates, each a bar and a point in the left box; the final point last of all.
    int bars = 0;
    while (bars < 49 && !runsOfRow(h, 24 + bars).empty()) ++bars;
    EXPECT_GT(bars, 2);
    EXPECT_GT(h.pixelsOfColour(2, 99, 0, 199, 100) + h.pixelsOfColour(3, 99, 0, 199, 100), 0);
    EXPECT_EQ(h.pixelsOfColour(3, 99, 0, 199, 100), 1);
    EXPECT_EQ(h.pixelsOfColour(1, 99, 109, 199, 209), 1);
}

TEST(BlockBarChart, AKeyEndsTheChartAfterTheCurrentIterateAndIsConsumed) {
    GraphicsHarness h("{ahead}q");
    setRandomRule(h.state(), 6);
    blockBarChart(h.session, 3, 24, 300, 48);
    EXPECT_EQ(h.keyboard.keysDelivered(), 1);
    EXPECT_FALSE(runsOfRow(h, 25).empty());
    EXPECT_TRUE(runsOfRow(h, 26).empty());
    EXPECT_EQ(h.row(10).substr(0, 10), "(3-block) ");
}

TEST(BlockBarChart, MaxIteratesBoundsTheBars) {
    GraphicsHarness h;
    setRandomRule(h.state(), 6);
    blockBarChart(h.session, 4, 24, 300, 1);
    EXPECT_FALSE(runsOfRow(h, 25).empty());
    EXPECT_TRUE(runsOfRow(h, 26).empty());
}

}  // namespace
}  // namespace kesh::test
