/*
 * Checks the quadratic through three points and the analysis of its fixed points, without screen
 * or state. Results are compared with a worked example, then put into the equations they must
 * satisfy, and last come inputs that have no usual answer. The fit may come back empty, so it is
 * asserted before it is dereferenced.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "measure/quadratic.h"

namespace kesh {
namespace {

using Kind = QuadraticFixedPoints::Kind;

TEST(Quadratic, LagrangeThroughTheWorkedExample) {
    const auto q = lagrangeQuadratic({0.1, 0.5, 0.9}, {0.2, 0.6, 0.1});
    ASSERT_TRUE(q);
    EXPECT_NEAR(q->aa, -2.8125, 1e-12);
    EXPECT_NEAR(q->bb, 2.6875, 1e-12);
    EXPECT_NEAR(q->cc, -0.040625, 1e-12);
    const QuadraticFixedPoints f = quadraticFixedPoints(*q);
    ASSERT_EQ(f.kind, Kind::Found);
    EXPECT_NEAR(f.low, 0.025, 5e-4);
    EXPECT_NEAR(f.high, 0.575, 5e-4);
    EXPECT_NEAR(f.slopeLow, 2.546, 5e-4);
}

TEST(Quadratic, PassesThroughItsPointsAndMapsItsPreimageOntoTheLowFixedPoint) {
    const double points[][6] = {
        {0.1, 0.5, 0.9, 0.2, 0.6, 0.1}, {0.0, 0.3, 1.0, 0.0, 0.6, 0.2},
        {0.9, 0.2, 0.4, 0.5, 0.1, 0.7}, {0.2, 0.4, 0.8, 0.05, 0.3, 0.9},
    };
    for (const auto& p : points) {
        const auto q = lagrangeQuadratic({p[0], p[1], p[2]}, {p[3], p[4], p[5]});
        ASSERT_TRUE(q);
        for (int k = 0; k < 3; ++k) EXPECT_NEAR((*q)(p[k]), p[k + 3], 1e-12);
        const QuadraticFixedPoints f = quadraticFixedPoints(*q);
        // The checks below need real fixed points; the interpolation has been tested by now in
        // either case.
        if (f.kind != Kind::Found) continue;
        EXPECT_LE(f.low, f.high);
        EXPECT_NEAR((*q)(f.low), f.low, 1e-9);
        EXPECT_NEAR((*q)(f.high), f.high, 1e-9);
        EXPECT_NEAR((*q)(f.preimage), f.low, 1e-9);
        // Since low + high = (1 - bb) / aa, the slopes at the two fixed points add up to 2.
        EXPECT_NEAR(2.0 * q->aa * f.high + q->bb, 2.0 - f.slopeLow, 1e-9);
    }
}

TEST(Quadratic, UndeterminedCasesAreNamed) {
    EXPECT_FALSE(lagrangeQuadratic({0.2, 0.2, 0.9}, {0.1, 0.5, 0.3}));
    EXPECT_FALSE(lagrangeQuadratic({0.1, 0.9, 0.9}, {0.1, 0.5, 0.3}));
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    struct Case {
        Quadratic q;
        Kind kind;
    };
    // Fixed points solve aa * x² + (bb - 1) * x + cc = 0. With aa = 1e-320 the second root would
    // be 1e320, past the largest double of about 1.8e308; with 1, 1, 0 only x² = 0 is left.
    const Case cases[] = {
        {{0.0, 0.5, 0.1}, Kind::Linear},    // three points on a line
        {{1.0, 0.0, 1.0}, Kind::Complex},   // x² + 1 never meets the diagonal
        {{nan, 1.0, 0.0}, Kind::NotFinite},
        {{1.0, inf, 0.0}, Kind::NotFinite},
        {{1e-320, 0.0, 0.0}, Kind::NotFinite},  // a root beyond any double
        {{1.0, 1.0, 0.0}, Kind::Found},     // a double root at 0
    };
    for (const Case& c : cases) EXPECT_EQ(quadraticFixedPoints(c.q).kind, c.kind) << c.q.aa << " " << c.q.bb;
}

}  // namespace
}  // namespace kesh
