#include <gtest/gtest.h>

#include <cstdio>

#include "evolve/generation.h"
#include "tests/theory/fixtures.h"
#include "theory/density_return_map.h"

namespace kesh::test {
namespace {

// The densities the ring takes over `generations` steps of its rule, the start first.
std::vector<double> densities(ProgramState s, int generations) {
    buildRuleTable(s);
    std::vector<double> d{ringDensity(s)};
    for (int k = 0; k < generations; ++k) {
        generationStep(s, RING_SIZE);
        d.push_back(ringDensity(s));
    }
    return d;
}

// Cells 1 only where the centre and its left neighbour are: every run of 1s shrinks by one
// cell per generation, so the density falls through many distinct values.
bool shrinkRuns(int k) { return ((k >> 4) & 1) && ((k >> 5) & 1); }

TEST(DensityReturnMap, ASteadyRingDeterminesNoFitAndSaysSo) {
    GraphicsHarness h;
    setRule(h.state(), allZero);
    randomRing(h.state(), 500);
    h.screen.setCursor(0, 7, 0);
    h.screen.printf("left over");
    densityReturnMap(h.session, 50, 2);
    EXPECT_EQ(h.row(7), "");  // window m was cleared
    EXPECT_EQ(h.row(10), "quadratic: needs 3 distinct x, has 1");
    EXPECT_EQ(h.row(4), "quartic: needs 5 distinct x, has 1");
    EXPECT_EQ(h.row(5), "");
    EXPECT_EQ(h.row(11), "");
    EXPECT_EQ(h.screen.pixel(199, 219), 2);  // all fifty pairs at (0, 0)
    EXPECT_EQ(h.litPixels(96, 0, 199, 319), 1);
}

TEST(DensityReturnMap, ThreePairsFitAQuadraticThroughThemButNoQuartic) {
    GraphicsHarness h;
    setRule(h.state(), shrinkRuns);
    randomRing(h.state(), 900);
    const std::vector<double> d = densities(h.state(), 4);
    densityReturnMap(h.session, 3, 2);
    // The pairs (d1, d2), (d2, d3), (d3, d4) are plotted; the quadratic printed is the one
    // through them, by Lagrange's formula.
    for (int k = 1; k <= 3; ++k)
        EXPECT_EQ(h.screen.pixel(199 - static_cast<int>(100 * d[k]), 219 + static_cast<int>(100 * d[k + 1])), 2);
    const double x1 = d[1], x2 = d[2], x3 = d[3], y1 = d[2], y2 = d[3], y3 = d[4];
    const double d1 = (x1 - x2) * (x1 - x3), d2 = (x2 - x1) * (x2 - x3), d3 = (x3 - x1) * (x3 - x2);
    const double aa = y1 / d1 + y2 / d2 + y3 / d3;
    const double bb = -(y1 * (x2 + x3) / d1 + y2 * (x1 + x3) / d2 + y3 * (x1 + x2) / d3);
    const double cc = y1 * x2 * x3 / d1 + y2 * x1 * x3 / d2 + y3 * x1 * x2 / d3;
    char expected[41];
    std::snprintf(expected, sizeof expected, "aa = %6.3f, bb = %6.3f, cc = %6.3f", aa, bb, cc);
    EXPECT_EQ(h.row(10), expected);
    EXPECT_EQ(h.row(4), "quartic: needs 5 distinct x, has 3");
    EXPECT_EQ(h.row(5), "");
    EXPECT_EQ(ringDensity(h.state()), d[4]);  // the first step and three pairs
}

// 1 where the centre or its left neighbour is: every run of 0s shrinks by one cell.
bool growRuns(int k) { return ((k >> 4) & 1) || ((k >> 5) & 1); }

// Runs of 0s of every length 1 ... 12, each closed by a 1, over the whole ring: under growRuns
// the density rises from 0.13 to 1 in twelve steps, along a concave curve.
void setGraduatedGaps(ProgramState& s) {
    s.cells.fill(1);
    int i = 0;
    while (i + 90 <= RING_SIZE)
        for (int length = 1; length <= 12; ++length) {
            for (int k = 0; k < length; ++k) s.cells[i++] = 0;
            s.cells[i++] = 1;
        }
}

TEST(DensityReturnMap, WidelySpreadDensitiesFitBothAndDrawThem) {
    GraphicsHarness h;
    setRule(h.state(), growRuns);
    setGraduatedGaps(h.state());
    h.state().quarticCoef.fill(-1.0);
    densityReturnMap(h.session, 11, 2);
    EXPECT_EQ(h.row(10).substr(0, 5), "aa = ");
    EXPECT_EQ(h.row(11).substr(0, 5), "lp = ");
    EXPECT_EQ(h.row(9).substr(0, 5), "mu = ");
    EXPECT_EQ(h.row(4).substr(0, 5), "aa = ");
    EXPECT_EQ(h.row(5).substr(0, 5), "dd = ");
    EXPECT_NE(h.state().quarticCoef[0], -1.0);
    // Sampled pairs and the quartic in colour 2, the quadratic in colour 1, all in the right box
    // or off the screen.
    EXPECT_GT(h.pixelsOfColour(1, 96, 219, 199, 319), 0);
    EXPECT_GT(h.pixelsOfColour(2, 96, 219, 199, 319), 11);
    EXPECT_EQ(h.litPixels(96, 0, 199, 218), 0);
}

TEST(DensityReturnMap, AKeyEndsTheSamplingAfterOnePairAndTheTextStillAppears) {
    GraphicsHarness h("{ahead}q");
    setRule(h.state(), shrinkRuns);
    randomRing(h.state(), 900);
    ProgramState twoSteps = h.state();
    buildRuleTable(twoSteps);
    generationStep(twoSteps, RING_SIZE);
    generationStep(twoSteps, RING_SIZE);
    densityReturnMap(h.session, 50, 2);
    EXPECT_EQ(h.keyboard.keysDelivered(), 1);
    EXPECT_EQ(h.state().cells, twoSteps.cells);  // the first step, then one pair
    EXPECT_EQ(h.row(10), "quadratic: needs 3 distinct x, has 1");
    EXPECT_EQ(h.row(4), "quartic: needs 5 distinct x, has 1");
}

}  // namespace
}  // namespace kesh::test
