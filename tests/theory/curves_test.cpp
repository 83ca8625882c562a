#include <gtest/gtest.h>

#include <cstdlib>

#include "tests/theory/fixtures.h"
#include "theory/mean_field.h"
#include "theory/mean_field_curves.h"
#include "theory/mean_field_iterates.h"

namespace kesh::test {
namespace {

// The columns of the right box lit in `colour` on pixel row `row`.
std::vector<int> litColumns(const GraphicsHarness& h, int row, int colour) {
    std::vector<int> columns;
    // Scanning left to right keeps the result in ascending order; a row without the colour gives
    // an empty vector.
    for (int c = 219; c <= 319; ++c)
        if (h.screen.pixel(row, c) == colour) columns.push_back(c);
    return columns;
}

TEST(MeanFieldCurves, CentreCopyLiesOnTheDiagonalForBothKeys) {
    // Centre copy has p(x) = x, and applying it twice changes nothing, so both curves must give
    // the same line.
    for (auto curve : {selfConsistentCurve, twoStepCurve}) {
        GraphicsHarness h;
        setRule(h.state(), centreCopy);
        curve(h.session, 100);
        for (int i = 0; i < 100; ++i) {
            const std::vector<int> lit = litColumns(h, 199 - i, 1);
            ASSERT_EQ(lit.size(), 1u) << i;
            // One column of slack absorbs rounding: for i = 30 the point may stand at 248, 249 or
            // 250.
            EXPECT_LE(std::abs(lit[0] - (219 + i)), 1) << i;
        }
        EXPECT_EQ(h.pixelsOfColour(1, 99, 219, 99, 319), 0);  // x = 1 is not plotted
        // One pixel in each of the hundred rows above and none elsewhere on the screen.
        EXPECT_EQ(h.pixelsOfColour(1), 100);
        // Frame dots and the dotted diagonal in colour 3.
        EXPECT_EQ(h.screen.pixel(99, 219), 3);
        EXPECT_EQ(h.screen.pixel(199, 319), 3);
        EXPECT_EQ(h.screen.pixel(199, 229), 3);
    }
}

// A constant rule maps every density to 0 or to 1, so its curve is a vertical line at column 219
// or at the right edge.
TEST(MeanFieldCurves, ConstantRulesRunUpTheEdgesOfTheBox) {
    struct Case {
        bool (*rule)(int);
        void (*curve)(Session&, int16_t);
        int lowColumn, highColumn;  // where the curve may stand
    };
    const Case cases[] = {
        {allZero, selfConsistentCurve, 219, 219},
        {allOne, selfConsistentCurve, 318, 319},
        {allOne, twoStepCurve, 318, 319},
    };
    for (const Case& c : cases) {
        GraphicsHarness h;
        setRule(h.state(), c.rule);
        c.curve(h.session, 100);
        for (int i = 0; i < 100; ++i) {
            int lit = 0;
            for (int col = c.lowColumn; col <= c.highColumn; ++col) lit += h.screen.pixel(199 - i, col) == 1;
            EXPECT_EQ(lit, 1) << i;
        }
        EXPECT_EQ(h.pixelsOfColour(1), 100);
    }
}

TEST(MeanFieldCurves, WeightsMoveTheNineCellCurveOnlyAndItStaysOnTheScreen) {
    GraphicsHarness h;
    setRule(h.state(), allOne);
    // The factors scale the nine-cell coefficients, here pushing the curve off the screen, so no
    // pixel of colour 1 may appear.
    h.state().bFactors.fill(1e12);  // p(x) far beyond the screen
    selfConsistentCurve(h.session, 100);
    EXPECT_EQ(h.pixelsOfColour(1), 0);
    // Only one neighbourhood has nine ones, so its coefficient is the bare factor.
    EXPECT_EQ(h.state().bernsteinCoef[9], 1e12);

    GraphicsHarness y;
    setRule(y.state(), allOne);
    // Zero factors would flatten the curve onto the left edge or wipe out its coefficients if the
    // two-step curve used them.
    y.state().bFactors.fill(0.0);
    twoStepCurve(y.session, 100);
    EXPECT_EQ(y.pixelsOfColour(1), 100);
    // Two steps of a nine-cell rule see 17 cells; the single all-ones window maps to 1, giving a
    // coefficient of exactly 1.
    EXPECT_EQ(y.state().bernsteinCoef[17], 1.0);
}

TEST(MeanFieldIterates, CompositionsOfTheZeroMapAreTheLeftEdge) {
    const struct {
        int16_t m;
        int colour;
    } keys[] = {{2, 3}, {3, 2}, {4, 3}, {5, 3}};
    for (const auto& k : keys) {
        GraphicsHarness h;
        setRule(h.state(), allZero);
        iteratedCurve(h.session, 100, k.m, k.colour);
        // From x = 0 (row 199) to x = 1 (row 99); x = i/100 is a product, so 100·x truncates
        // a row low here and there.
        EXPECT_EQ(h.screen.pixel(199, 219), k.colour);
        EXPECT_EQ(h.screen.pixel(99, 219), k.colour);
        // The edge has 101 rows, so up to three may stay dark where two values of x truncate to
        // the same row.
        EXPECT_GE(h.pixelsOfColour(k.colour, 99, 219, 199, 219), 98);
        // Beside that line only the dots of the diagonal.
        for (int r = 0; r < 200; ++r)
            for (int c = 220; c < 320; ++c)
                if (h.screen.pixel(r, c) != 0) {
                    EXPECT_EQ(c - 219, 199 - r);
                    EXPECT_EQ(h.screen.pixel(r, c), 3);
                }
        // Counting from column 220 leaves out the curve itself, which shares colour 3 for some
        // keys; the dots fill half of the 100 columns.
        EXPECT_EQ(h.pixelsOfColour(3, 0, 220, 199, 319), 50);
    }
}

TEST(MeanFieldIterates, CentreCopyIteratesStayOnTheDiagonal) {
    GraphicsHarness h;
    setRule(h.state(), centreCopy);
    iteratedCurve(h.session, 100, 5, 2);
    // Truncation can put two of the 101 points on one pixel, hence a lower bound and not an exact
    // count.
    EXPECT_GE(h.pixelsOfColour(2), 99);
    for (int r = 0; r < 200; ++r)
        for (int c = 0; c < 320; ++c)
            if (h.screen.pixel(r, c) == 2) {
                EXPECT_LE(std::abs((c - 219) - (199 - r)), 1) << r << " " << c;
            }
}

TEST(MeanFieldIterates, OrbitOfTheZeroMapFallsToTheCorner) {
    GraphicsHarness h;
    setRule(h.state(), allZero);
    // The start is in thousandths: 300 is x = 0.3, which is row 199 - 30 = 169.
    meanFieldOrbit(h.session, 300, 8, 3);
    EXPECT_EQ(h.screen.pixel(169, 219), 3);  // (0.3, p(0.3) = 0)
    EXPECT_EQ(h.screen.pixel(199, 219), 3);  // then (0, 0) eight times
    // The orbit draws neither frame nor diagonal, so its two distinct points are all that is lit.
    EXPECT_EQ(h.litPixels(), 2);
}

TEST(MeanFieldIterates, OrbitAndSeriesOfCentreCopyHoldTheirDensity) {
    GraphicsHarness h;
    setRule(h.state(), centreCopy);
    meanFieldOrbit(h.session, 400, 8, 3);
    // Density 0.4 is a fixed point, so the repeated points fall on one pixel.
    EXPECT_EQ(h.pixelsOfColour(3), 1);
    EXPECT_EQ(h.litPixels(), 1);

    GraphicsHarness series;
    setRule(series.state(), centreCopy);
    meanFieldSeries(series.session, 450, 0);
    int row = -1;
    for (int r = 140; r <= 170; ++r)
        if (series.screen.pixel(r, 150) == 1) row = r;
    // 0.45 belongs on row 154, or on 155 if the product truncates to 44.
    ASSERT_GE(row, 154);
    ASSERT_LE(row, 155);
    for (int c = 109; c <= 209; ++c) EXPECT_EQ(series.screen.pixel(row, c), 1) << c;
    EXPECT_EQ(series.pixelsOfColour(1), 101);
    EXPECT_EQ(series.pixelsOfColour(3), 40);  // the middle box's frame, clear of the line
}

TEST(MeanFieldIterates, SeriesPlotsThePolynomialAfterTheTransient) {
    // A random rule: the first point is p applied transient + 1 times to the start.
    for (const uint16_t transient : {uint16_t{0}, uint16_t{1}, uint16_t{2500}}) {
        GraphicsHarness h;
        setRandomRule(h.state(), 13);
        meanFieldSeries(h.session, 0, transient);
        double x = 0.0;
        // The loop runs transient + 1 times, so transient 0 still applies p once. The test builds
        // no coefficients itself: meanFieldValue needs those the series call has left in the
        // state, so that call comes first.
        for (unsigned k = 0; k <= transient; ++k) x = meanFieldValue(h.state(), x, 2);
        EXPECT_EQ(h.screen.pixel(199 - static_cast<int>(100.0 * x), 109), 1) << transient;
        int points = 0;
        // Counts columns that hold a point, not pixels, so the series must reach all 101 columns.
        for (int c = 109; c <= 209; ++c) points += h.pixelsOfColour(1, 0, c, 199, c) >= 1;
        EXPECT_EQ(points, 101);
    }
}

TEST(MeanFieldIterates, StartsFarOutsideTheSquareDrawNothingOffTheScreen) {
    GraphicsHarness h;
    setRandomRule(h.state(), 2);
    h.state().bFactors.fill(3.0);
    // No undefined conversion (the sanitizers watch), and no point of what leaves the square.
    meanFieldOrbit(h.session, 30000, 8, 3);  // x = 30: p explodes, then is not a number
    EXPECT_EQ(h.litPixels(), 0);
    meanFieldSeries(h.session, -30000, 50000);
    EXPECT_EQ(h.pixelsOfColour(1), 0);
    EXPECT_EQ(h.pixelsOfColour(3), 40);  // the middle box's frame alone
    iteratedCurve(h.session, 100, 5, 2);
    for (int r = 0; r < 200; ++r)
        for (int c = 0; c < 320; ++c)
            if (h.screen.pixel(r, c) == 2) {
                EXPECT_GE(c, 219);  // in the right box only
                EXPECT_GE(r, 99);
            }
}

}  // namespace
}  // namespace kesh::test
