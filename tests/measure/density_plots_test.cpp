/*
 * Checks the plots that evolve the ring while drawing its density or its cells. Most tests use a
 * rule that moves the ring one cell right per generation, so that both the picture and the final
 * ring can be predicted from the ring as it stood before. Comparing the two rings also tells how
 * many generations were computed, and a waiting key shows at which point of the loop a plot stops.
 */
#include <gtest/gtest.h>

#include "measure/density_plots.h"
#include "measure/ring_census.h"
#include "measure/sample_evolutions.h"
#include "tests/measure/fixtures.h"

namespace kesh::test {
namespace {

// Whether the ring is `before` moved `steps` cells to the right.
bool movedRight(const Ring& now, const Ring& before, int steps) {
    for (int i = 0; i < RING_SIZE; ++i)
        if (now[(i + steps) % RING_SIZE] != before[i]) return false;
    return true;
}

TEST(DensityPairs, PointsAndGenerations) {
    struct Case {
        int points, steps, colour;
    };
    for (const Case& c : {Case{1, 1, 2}, Case{50, 1, 2}, Case{200, 1, 1}, Case{50, 2, 2}, Case{50, 3, 2}}) {
        GraphicsHarness h;
        setRule(h.state(), shiftRightRule);
        randomRing(h.state(), 600);
        const Ring before = h.state().cells;
        // Measured from the ring itself, as the plotted offset depends on the exact number of
        // ones.
        const int d = densityOffset(countOnes(before));
        plotDensityPairs(h.session, static_cast<int16_t>(c.points), static_cast<int16_t>(c.steps),
                         static_cast<int16_t>(c.colour));
        EXPECT_TRUE(movedRight(h.state().cells, before, c.points * c.steps)) << c.points;
        // A moving ring keeps its density: every point falls on the diagonal.
        EXPECT_EQ(h.screen.pixel(199 - d, 219 + d), c.colour);
        EXPECT_EQ(h.pixelsOfColour(c.colour), 1);
    }
}

TEST(DensityTrace, OnePointPerGenerationInAlternatingColours) {
    GraphicsHarness h;
    setRule(h.state(), [](int) { return 1; });
    plotDensityTrace(h.session, 100, 0);
    // The ring as it stood (empty), then full ever after.
    EXPECT_EQ(h.screen.pixel(199, 109), 1);
    // Density 1 lies 100 rows above row 199, and the colours alternate from 1 at i = 0, so i = 1
    // is drawn in colour 2.
    for (int i = 1; i < 100; ++i) ASSERT_EQ(h.screen.pixel(99, 109 + i), i % 2 + 1) << i;
    EXPECT_EQ(h.pixelsOfColour(1) + h.pixelsOfColour(2), 100);
}

TEST(DensityTrace, AKeyStopsItAndIsConsumed) {
    GraphicsHarness h("{ahead}x");
    setRule(h.state(), shiftRightRule);
    randomRing(h.state(), 500);
    const Ring before = h.state().cells;
    plotDensityTrace(h.session, 100, 0);
    EXPECT_EQ(h.keyboard.keysDelivered(), 1);
    EXPECT_EQ(h.pixelsOfColour(1) + h.pixelsOfColour(2), 1);
    // Zero steps: the key ends the trace after the first point and before the ring evolves.
    EXPECT_TRUE(movedRight(h.state().cells, before, 0));
}

TEST(DensityHistogram, AFixedDensityGrowsOneBarThatStopsAt101) {
    GraphicsHarness h;
    setRule(h.state(), shiftRightRule);
    randomRing(h.state(), 500);
    const int d = densityOffset(countOnes(h.state().cells));
    plotDensityHistogram(h.session, 1000, 0);
    EXPECT_EQ(h.screen.pixel(199 - d, 1), 1);
    EXPECT_EQ(h.screen.pixel(199 - d, 2), 2);
    // Generation 100 is the first to reach column 101, in colour 1; later ones stay on that
    // column, and the odd 999 leaves colour 2.
    EXPECT_EQ(h.screen.pixel(199 - d, 101), 2);  // repainted last by generation 999
    EXPECT_EQ(h.screen.pixel(199 - d, 102), 0);
    EXPECT_EQ(h.pixelsOfColour(1) + h.pixelsOfColour(2), 101);
}

TEST(EvolutionStrip, ThirteenGenerationsOfTheFirst320Cells) {
    GraphicsHarness h;
    setRule(h.state(), shiftRightRule);
    randomRing(h.state(), 500);
    const Ring before = h.state().cells;
    showEvolutionStrip(h.session);
    // After g moves to the right, cell c holds what cell c - g held at the start. RING_SIZE is
    // added to keep the index from going negative: c = 0, g = 12 reads cell 16372.
    for (int g = 0; g < 13; ++g)
        for (int c = 0; c < 320; ++c)
            ASSERT_EQ(h.screen.pixel(8 + g, c), before[(c - g + RING_SIZE) % RING_SIZE]) << g << " " << c;
    // A generation also follows the last row, so 13 rows leave the ring 13 steps on.
    EXPECT_TRUE(movedRight(h.state().cells, before, 13));
    EXPECT_EQ(h.pixelsOfColour(1, 21, 0, 199, 319), 0);
}

TEST(EvolutionStrip, AKeyAfterTheFirstRowStopsIt) {
    GraphicsHarness h("{ahead}e");
    setRule(h.state(), shiftRightRule);
    setRing(h.state(), [](int) { return 1; });
    const Ring before = h.state().cells;
    showEvolutionStrip(h.session);
    EXPECT_EQ(h.pixelsOfColour(1), 320);
    EXPECT_EQ(h.keyboard.keysDelivered(), 1);
    EXPECT_TRUE(movedRight(h.state().cells, before, 1));
}

TEST(SectionSnapshots, TwentyFiveGenerationsOfTheRingsCorner) {
    GraphicsHarness h;
    setRule(h.state(), shiftRightRule);
    randomRing(h.state(), 500);
    const Ring before = h.state().cells;
    showSectionSnapshots(h.session);
    for (int bx = 0; bx < 5; ++bx)
        for (int by = 0; by < 5; ++by) {
            // Snapshots go up a column of five before moving right: g = 7 is bx = 1, by = 2, with
            // its lower left pixel at row 156, column 23. The index x + 128 * y reads the ring as
            // rows of 128 cells.
            const int g = 5 * bx + by;
            for (int x = 0; x < 16; ++x)
                for (int y = 0; y < 16; ++y)
                    ASSERT_EQ(h.screen.pixel(196 - y - 20 * by, 3 + x + 20 * bx),
                              before[(x + 128 * y - g + RING_SIZE) % RING_SIZE])
                        << g;
        }
    EXPECT_EQ(h.screen.pixel(99, 100), 3);  // the frame's corner
    EXPECT_TRUE(movedRight(h.state().cells, before, 25));
}

}  // namespace
}  // namespace kesh::test
