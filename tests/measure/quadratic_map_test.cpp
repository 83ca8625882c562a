/*
 * Checks the quadratic fitted through three typed points: the text rows, the fixed points stored
 * in the state and the drawn curve. The first two tests type all six numbers, and the others hand
 * coefficients straight to the step that finds and shows the fixed points. Where there is no
 * result, the state must keep its earlier values and no curve may appear.
 */
#include <gtest/gtest.h>

#include <limits>

#include "measure/quadratic_map.h"
#include "tests/measure/fixtures.h"

namespace kesh::test {
namespace {

TEST(QuadraticMap, ThroughThreeTypedPoints) {
    // Numbers are typed as thousandths, first the three abscissae, then the three values that
    // belong to them.
    GraphicsHarness h("100,500,900,200,600,100,");
    fitQuadraticMap(h.session);
    EXPECT_EQ(h.row(4), " 0.100,  0.500,  0.900");
    EXPECT_EQ(h.row(5), " 0.200,  0.600,  0.100");
    // mu and sl are the slopes 2 * aa * x + bb at the two fixed points: -5.625 * 0.02513 + 2.6875
    // = 2.546, and -0.546 at 0.57487.
    EXPECT_EQ(h.row(9), "mu =  2.546, sl = -0.546, 2d = -5.092");
    EXPECT_EQ(h.row(10), "aa = -2.812, bb =  2.687, cc = -0.041");
    EXPECT_EQ(h.row(11), "lp =  0.025, hp =  0.575");
    EXPECT_NEAR(h.state().lowFixedPoint, 0.02513, 1e-5);
    EXPECT_NEAR(h.state().highFixedPoint, 0.57487, 1e-5);
    // The two solutions of q(x) = lp add up to -bb / aa, which puts the other one at hp - 1 / aa.
    EXPECT_NEAR(h.state().lowPreimage, 0.57487 + 1 / 2.8125, 1e-5);
    // From x = 0.025 up to one step short of the preimage, x = 0.921.
    EXPECT_EQ(h.screen.pixel(197, 221), 1);
    EXPECT_EQ(h.screen.pixel(106, 223), 1);
    EXPECT_EQ(h.pixelsOfColour(1, 96, 0, 105, 319), 0);  // nothing above x = 0.921
}

TEST(QuadraticMap, EqualAbscissaeGiveNoQuadratic) {
    GraphicsHarness h("500,500,900,200,600,100,");
    h.state().lowFixedPoint = 0.25;
    fitQuadraticMap(h.session);
    EXPECT_EQ(h.row(4), " 0.500,  0.500,  0.900");
    EXPECT_EQ(h.row(10), "no quadratic: two equal abscissae");
    EXPECT_EQ(h.row(11), "");
    EXPECT_EQ(h.state().lowFixedPoint, 0.25);
    EXPECT_EQ(h.pixelsOfColour(1, 96), 0);
}

TEST(QuadraticMap, QuadraticsWithoutTwoRealFixedPointsAreNamedAndNotDrawn) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    struct Case {
        double aa, bb, cc;
        const char* row10;
        const char* row11;
    };
    const Case cases[] = {
        {0.0, 0.5, 0.1, "aa =  0.000, bb =  0.500, cc =  0.100", "lp, hp: none, aa = 0 (a straight line)"},
        {1.0, 0.0, 1.0, "aa =  1.000, bb =  0.000, cc =  1.000", "lp, hp: none, no real fixed points"},
        {nan, 1.0, 0.0, "aa =    nan, bb =  1.000, cc =  0.000", "lp, hp: undefined"},
    };
    for (const Case& c : cases) {
        GraphicsHarness h;
        // Marker values, so that a write to the state would show below.
        h.state().lowFixedPoint = 0.1;
        h.state().highFixedPoint = 0.7;
        h.state().lowPreimage = 0.9;
        EXPECT_FALSE(showQuadraticFixedPoints(h.session, c.aa, c.bb, c.cc));
        EXPECT_EQ(h.row(10), c.row10);
        EXPECT_EQ(h.row(11), c.row11);
        EXPECT_EQ(h.row(9), "");
        EXPECT_EQ(h.state().lowFixedPoint, 0.1);
        EXPECT_EQ(h.state().highFixedPoint, 0.7);
        EXPECT_EQ(h.state().lowPreimage, 0.9);
        EXPECT_EQ(h.pixelsOfColour(1, 96), 0);
    }
}

TEST(QuadraticMap, ACurveOffTheScreenIsStoredButNotDrawn) {
    {  // fixed points -1000 and 0, drawn from -1000 to 980 in steps of about 20
        GraphicsHarness h;
        // -0.001 * x² = x gives x = -1000 and 0, and the other point that maps to -1000 is 1000.
        EXPECT_TRUE(showQuadraticFixedPoints(h.session, -0.001, 0.0, 0.0));
        EXPECT_EQ(h.row(11), "lp = -1000.000, hp = -0.000");
        EXPECT_EQ(h.pixelsOfColour(1, 96), 0);
    }
    {  // fixed points near ±1e150: positions beyond any int
        GraphicsHarness h;
        EXPECT_TRUE(showQuadraticFixedPoints(h.session, 1.0, 1.0, -1e300));
        // Here x² = 1e300; the tolerance is a relative 1e-14.
        EXPECT_NEAR(h.state().highFixedPoint, 1e150, 1e136);
        EXPECT_EQ(h.pixelsOfColour(1, 96), 0);
    }
}

}  // namespace
}  // namespace kesh::test
