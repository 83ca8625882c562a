#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>

#include "measure/window_model_plots.h"
#include "measure/window_sum_display.h"
#include "measure/window_sum_model.h"
#include "tests/measure/fixtures.h"

namespace kesh::test {
namespace {

// The colours of pixel row `row`, columns first ... last.
std::vector<int> rowColours(const Screen& screen, int row, int first, int last) {
    std::vector<int> colours;
    for (int c = first; c <= last; ++c) colours.push_back(screen.pixel(row, c));
    return colours;
}

TEST(WindowSums, AnEmptyRingIsOneSegmentOfSumZero) {
    GraphicsHarness h;
    measureWindowSums(h.session, 24, RING_SIZE, 25);
    for (int row = 24; row < 49; ++row) {
        EXPECT_EQ(h.screen.pixel(row, 0), 3) << row;
        EXPECT_EQ(h.pixelsOfColour(0, row, 1, row, 319), 319) << row;  // sum 0 is drawn in colour 0
    }
    EXPECT_EQ(h.screen.pixel(49, 0), 3);
    EXPECT_EQ(h.pixelsOfColour(1, 49, 1, 49, 319), 319);  // the average row, in colour 1
    EXPECT_EQ(h.pixelsOfColour(3, 50, 0, 79, 319), 0);  // nothing below the average row but the text
    EXPECT_EQ(h.row(10), "0:1.000 1:0.000 2:0.000 3:0.000 4:0.000");
    EXPECT_EQ(h.row(11), "5:0.000 6:0.000 7:0.000 8:0.000 9:0.000");
    EXPECT_EQ(h.state().measuredWindowSums[0], 1.0);
}

TEST(WindowSums, AFullRingIsOneSegmentOfSumNine) {
    GraphicsHarness h;
    setRule(h.state(), [](int) { return 1; });
    measureWindowSums(h.session, 24, RING_SIZE, 2);
    EXPECT_EQ(h.state().measuredWindowSums[9], 1.0);
    for (int row : {24, 25}) {
        EXPECT_EQ(h.screen.pixel(row, 0), 3);
        EXPECT_EQ(h.pixelsOfColour(1, row, 1, row, 319), 319);  // 9 mod 2
    }
    EXPECT_EQ(h.pixelsOfColour(2, 26, 1, 26, 319), 319);  // the average: 9 mod 2 + 1
    EXPECT_EQ(h.row(11), "5:0.000 6:0.000 7:0.000 8:0.000 9:1.000");
}

TEST(WindowSums, MeasuredFractionsAddUpToOne) {
    for (bool averaged : {false, true}) {
        GraphicsHarness h;
        setRule(h.state(), shiftRightRule);
        randomRing(h.state(), 400);
        if (averaged)
            measureWindowSumsAveraged(h.session, 24, RING_SIZE, 10);
        else
            measureWindowSums(h.session, 24, RING_SIZE, 25);
        double total = 0.0;
        for (double v : h.state().measuredWindowSums) total += v;
        EXPECT_NEAR(total, 1.0, 1e-12);
        // A moving ring keeps its window sums: every row the same.
        const int last = averaged ? 33 : 48;
        for (int row = 25; row <= last; ++row) EXPECT_EQ(rowColours(h.screen, row, 0, 319), rowColours(h.screen, 24, 0, 319));
        EXPECT_EQ(h.pixelsOfColour(3, last + 2, 0, 79, 319), 0);
    }
}

TEST(WindowSums, AKeyStopsAfterARowAndTheAverageStillStandsOnItsRow) {
    GraphicsHarness h("{ahead}x");
    measureWindowSums(h.session, 24, RING_SIZE, 25);
    EXPECT_EQ(h.keyboard.keysDelivered(), 1);
    EXPECT_EQ(h.screen.pixel(24, 0), 3);
    EXPECT_EQ(h.screen.pixel(25, 0), 0);
    EXPECT_EQ(h.screen.pixel(49, 0), 3);
    EXPECT_EQ(h.row(10), "0:1.000 1:0.000 2:0.000 3:0.000 4:0.000");
}

TEST(CompareWindowSums, BeforeAnyMeasurementTheDifferencesAreTheNegatedModel) {
    GraphicsHarness h("500,0,");
    compareWindowSums(h.session, 24);
    // The measured row is empty: its two separators only.
    EXPECT_EQ(h.screen.pixel(34, 0), 3);
    EXPECT_EQ(h.screen.pixel(34, 1), 3);
    EXPECT_EQ(h.pixelsOfColour(0, 34, 2, 34, 319), 318);
    // The binomial model row: segments of 0, 5, 22, 52, 78, 78, 52, 22, 5, 0 pixels.
    EXPECT_EQ(h.screen.pixel(29, 0), 3);
    EXPECT_EQ(h.screen.pixel(29, 1), 2);  // sum 1 begins at once: sum 0 has no pixel
    EXPECT_EQ(h.screen.pixel(29, 6), 1);  // sum 2
    // Ten negative values do not fit five a row: four a row over rows 9 to 11, none lost.
    for (int k = 0; k < 10; ++k) {
        char item[16];
        std::snprintf(item, sizeof item, "%d:%5.3f", k, -h.state().modelWindowSums[k]);
        EXPECT_NE(h.row(9 + k / 4).find(item), std::string::npos) << item;
    }
    EXPECT_EQ(h.row(10).substr(0, 18), "4:-0.246 5:-0.246 ");
}

TEST(CompareWindowSums, AnUndefinedModelDrawsAnEmptyRowAndPrintsNan) {
    GraphicsHarness h("1000,0,");
    h.state().measuredWindowSums[0] = 1.0;
    compareWindowSums(h.session, 24);
    EXPECT_EQ(h.screen.pixel(29, 0), 3);
    EXPECT_EQ(h.screen.pixel(29, 1), 3);
    EXPECT_EQ(h.pixelsOfColour(3, 29, 2, 29, 319), 0);
    EXPECT_EQ(h.row(10), "5:  nan 6:  nan 7:  nan 8:  nan 9:  nan");
    EXPECT_TRUE(std::isnan(h.state().modelWindowSums[0]));
}

TEST(WindowModelCurve, TheFirstCurveIsTheMeanFieldCurveOfATotalisticRule) {
    GraphicsHarness h;
    for (int k = 0; k < 10; ++k) h.state().totalRule[k] = k >= 5 ? '1' : '0';
    plotWindowModelCurve(h.session, 100, 0.0);
    EXPECT_EQ(h.screen.pixel(149, 269), 2);  // density one half: a coin toss
    EXPECT_EQ(h.screen.pixel(199, 219), 2);  // density 0 stays 0
    EXPECT_EQ(h.pixelsOfColour(2), 100);
    EXPECT_EQ(h.screen.pixel(99, 319), 3);  // the frame
}

TEST(WindowModelCurve, NoPointWhereTheModelIsUndefined) {
    GraphicsHarness h;
    for (int k = 0; k < 10; ++k) h.state().totalRule[k] = k >= 5 ? '1' : '0';
    // b = 1: every density sees the uniform distribution, half of whose sums give 1; at
    // density 0 the model divides by zero, and that point is left out.
    plotWindowModelCurve(h.session, 100, 1.0);
    EXPECT_EQ(h.screen.pixel(198, 269), 2);
    EXPECT_EQ(h.screen.pixel(199, 269), 3);  // the frame's tick, not a point
    EXPECT_EQ(h.pixelsOfColour(2), 99);
}

TEST(WindowModelFit, ABandMapOverTheParameterSquare) {
    GraphicsHarness h;
    plotWindowModelFit(h.session);
    // Nothing measured yet: no distance below √0.1, so the first three bands stay empty.
    EXPECT_EQ(h.pixelsOfColour(3, 100, 1, 198, 99), 0);
    EXPECT_EQ(h.screen.pixel(99, 0), 3);

    computeWindowSumModel(h.state(), 0.3, 0.5);
    h.state().measuredWindowSums = h.state().modelWindowSums;
    plotWindowModelFit(h.session);
    EXPECT_EQ(h.screen.pixel(199 - 30, 50), 0);      // the measured parameters fit best
    EXPECT_GT(h.pixelsOfColour(3, 100, 1, 198, 99), 0);
}

}  // namespace
}  // namespace kesh::test
