#include <gtest/gtest.h>

#include <cstdio>

#include "measure/monte_carlo.h"
#include "measure/ring_census.h"
#include "tests/measure/fixtures.h"

namespace kesh::test {
namespace {

TEST(MonteCarlo, AnEmptyRingThatStaysEmpty) {
    GraphicsHarness h;
    runMonteCarlo(h.session, 1, 2);
    EXPECT_EQ(h.row(4), "(Monte Carlo)");
    EXPECT_EQ(h.row(5), "lambda       = 0.000");
    EXPECT_EQ(h.row(6), "entropy      = 0.000, pairs 0.000");
    EXPECT_EQ(h.row(7), "");
    EXPECT_EQ(h.row(8), "frequencies  0:1.000  1:0.000");
    EXPECT_EQ(h.row(9), "00:1.000 01:0.000 10:0.000 11:0.000");
    EXPECT_EQ(h.row(10), "");
    EXPECT_EQ(h.screen.pixel(199, 109), 2);
}

TEST(MonteCarlo, AnAlternatingRingPairsUnlikeCells) {
    GraphicsHarness h;
    setRule(h.state(), identityRule);
    setRing(h.state(), [](int i) { return i % 2; });
    runMonteCarlo(h.session, 1, 2);
    EXPECT_EQ(h.row(5), "lambda       = 0.500");
    EXPECT_EQ(h.row(6), "entropy      = 1.000, pairs 0.500");
    EXPECT_EQ(h.row(8), "frequencies  0:0.500  1:0.500");
    EXPECT_EQ(h.row(9), "00:0.000 01:0.500 10:0.500 11:0.000");
    // Density 0.5 and no 11 pairs: on the box's left edge, over the frame's tick.
    EXPECT_EQ(h.screen.pixel(149, 109), 2);
    // The frame, the diagonal and the square curve of the middle box.
    EXPECT_EQ(h.screen.pixel(99, 159), 3);
    EXPECT_EQ(h.screen.pixel(149, 159), 2);
    EXPECT_EQ(h.screen.pixel(149, 134), 2);  // 50·50/100 = 25
}

TEST(MonteCarlo, FiftyGenerationsAddTheMeanAndSpread) {
    GraphicsHarness h;
    setRule(h.state(), shiftRightRule);  // moves the ring: the density stays
    randomRing(h.state(), 300);
    const Ring before = h.state().cells;
    runMonteCarlo(h.session, 50, 1);
    EXPECT_EQ(h.row(7), "");
    const double ones = countOnes(before) / double(RING_SIZE);
    char average[64];
    std::snprintf(average, sizeof average, "average      = %5.3f, %5.3f", 1.0 - ones, ones);
    EXPECT_EQ(h.row(8), average);
    EXPECT_EQ(h.row(9), "deviation    = 0.000, 0.000");
    EXPECT_EQ(h.row(10).substr(0, 12), "frequencies ");
    EXPECT_EQ(h.row(11).substr(0, 3), "00:");
    for (int i = 0; i < RING_SIZE; ++i) ASSERT_EQ(h.state().cells[(i + 50) % RING_SIZE], before[i]);
    // Fifty generations of one density and one pair count: one point, in colour 1.
    EXPECT_EQ(h.pixelsOfColour(1, 99, 110, 199, 208), 1);
}

}  // namespace
}  // namespace kesh::test
