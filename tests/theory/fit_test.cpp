/*
 * Checks the least-squares fitting of a density return map, from the 5×5 matrix routines up to the
 * fits built on them. Pairs (x, y) go through addPair into power sums, normaliseSums turns these
 * into means, and fitQuadratic and fitQuartic solve for coefficients or report why they cannot.
 * Expected values come from exact identities, hand-worked polynomials and the known inverse of the
 * Hilbert matrix, with tolerances set by how badly conditioned each problem is.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "state/random.h"
#include "theory/density_fit.h"
#include "theory/matrix5.h"

namespace kesh {
namespace {

// The largest absolute entry of m minus the identity; 0 means that m is the identity exactly.
double maxDeviationFromIdentity(const Matrix5& m) {
    double worst = 0.0;
    for (int i = 0; i < 5; ++i)
        for (int j = 0; j < 5; ++j) worst = std::fmax(worst, std::fabs(at(m, i, j) - (i == j ? 1.0 : 0.0)));
    return worst;
}

Matrix5 randomMatrix(uint32_t seed) {
    Random random(seed);
    Matrix5 m;
    // Shifts the draws to both signs: a draw of 0 becomes -1, and 16384 becomes 0. A fixed seed
    // gives the same matrix on each run.
    for (double& v : m) v = random.rand() / 16384.0 - 1.0;
    return m;
}

// Entries fall from 1 at the top left to 1/9 at the bottom right; the rows are so alike that
// inversion magnifies rounding errors strongly.
Matrix5 hilbert() {
    Matrix5 m;
    for (int i = 0; i < 5; ++i)
        for (int j = 0; j < 5; ++j) at(m, i, j) = 1.0 / (i + j + 1);
    return m;
}

// Normalises once, after the last pair, because the fits are given means and not raw sums. The
// plain function pointer accepts only lambdas without captures.
ReturnMapSums sumsOf(const std::vector<double>& xs, double (*y)(double)) {
    ReturnMapSums sums;
    for (double x : xs) addPair(sums, x, y(x));
    normaliseSums(sums);
    return sums;
}

TEST(Invert5, InverseTimesMatrixIsTheIdentity) {
    struct Case {
        const char* name;
        Matrix5 a;
        double tolerance;
    };
    Matrix5 permuted{};  // a zero in every leading place: only pivoting finds the inverse
    const int columnOf[5] = {3, 0, 4, 1, 2};
    // Row 0 holds 2 in column 3, row 1 holds 3 in column 0, and so on; no entry lies on the
    // diagonal.
    for (int i = 0; i < 5; ++i) at(permuted, i, columnOf[i]) = i + 2.0;
    const Case cases[] = {
        {"random 1", randomMatrix(1), 1e-13},
        {"random 2", randomMatrix(77), 1e-13},
        {"permuted diagonal", permuted, 0.0},
        {"hilbert", hilbert(), 1e-7},  // the row pivots do not bound the column multipliers
        {"moments on [0, 1]", momentMatrix(sumsOf({0.0, 0.1, 0.3, 0.5, 0.6, 0.9, 1.0}, [](double) { return 0.0; })), 1e-10},
    };
    for (const Case& c : cases) {
        const auto b = invert5(c.a);
        ASSERT_TRUE(b) << c.name;
        // Both orders of the product are checked, since rounding can leave a computed inverse
        // better on one side than on the other.
        EXPECT_LE(maxDeviationFromIdentity(product5(*b, c.a)), c.tolerance) << c.name;
        EXPECT_LE(maxDeviationFromIdentity(product5(c.a, *b)), c.tolerance) << c.name;
        const Matrix5 refined = refineInverse(c.a, *b, NEWTON_SCHULZ_STEPS);
        // The floor of 1e-15 matters for the permuted matrix, whose own tolerance is 0.
        EXPECT_LE(inverseResidual(c.a, refined), std::fmax(c.tolerance, 1e-15)) << c.name;
    }
}

TEST(Invert5, ABadlyConditionedInverseIsRefinedByNewtonSchulz) {
    // The Hilbert matrix (condition about 5e5): Gauss–Jordan leaves a residual that six
    // refinement steps do not let grow.
    const Matrix5 a = hilbert();
    const Matrix5 b = *invert5(a);
    const double before = inverseResidual(a, b);
    const double after = inverseResidual(a, refineInverse(a, b, NEWTON_SCHULZ_STEPS));
    // A residual of exactly 0 would leave nothing to refine and make the next comparison say
    // little.
    EXPECT_GT(before, 0.0);
    EXPECT_LE(after, before);
    // The inverse of the Hilbert matrix has known integer entries.
    const Matrix5 refined = refineInverse(a, b, NEWTON_SCHULZ_STEPS);
    // The tolerance is relative, as the entries range widely: about 8e-5 is allowed on 79380 but
    // only 6.3e-7 on 630.
    EXPECT_NEAR(at(refined, 2, 2), 79380.0, 79380.0 * 1e-9);
    EXPECT_NEAR(at(refined, 3, 3), 179200.0, 179200.0 * 1e-9);
    EXPECT_NEAR(at(refined, 0, 4), 630.0, 630.0 * 1e-9);
}

TEST(Invert5, ASingularMatrixHasNoInverse) {
    Matrix5 a = randomMatrix(3);
    for (int i = 0; i < 5; ++i) at(a, i, 3) = 0.0;  // a zero column stays zero to its pivot
    Matrix5 zero{};
    EXPECT_FALSE(invert5(zero));
    EXPECT_FALSE(invert5(a));
    Matrix5 withNan = identity5();
    // The identity around it is invertible, so the NaN alone must cause the refusal.
    at(withNan, 2, 2) = std::nan("");
    EXPECT_FALSE(invert5(withNan));
}

TEST(Det3, MatchesTheRuleOfSarrus) {
    // The determinants are 49, 0 (dependent rows) and 1 (a cyclic permutation).
    const double m[][9] = {{2, -3, 1, 2, 0, -1, 1, 4, 5}, {1, 2, 3, 4, 5, 6, 7, 8, 9}, {0, 1, 0, 0, 0, 1, 1, 0, 0}};
    for (const auto& a : m) {
        const double sarrus = a[0] * a[4] * a[8] + a[1] * a[5] * a[6] + a[2] * a[3] * a[7] - a[2] * a[4] * a[6] -
                              a[1] * a[3] * a[8] - a[0] * a[5] * a[7];
        // Exact equality is fair here: the entries are small integers, so the products and sums
        // are exact in doubles.
        EXPECT_EQ(det3(a[0], a[1], a[2], a[3], a[4], a[5], a[6], a[7], a[8]), sarrus);
    }
}

TEST(DensityFit, SumsCountPowersAndNormalise) {
    ReturnMapSums sums;
    addPair(sums, 0.5, 0.25);
    addPair(sums, 0.25, 1.0);
    addPair(sums, 0.5, 0.5);
    // Three pairs but two distinct densities: 0.5 comes twice, and its different y does not make
    // it a new one.
    EXPECT_EQ(sums.distinctCount, 2);
    normaliseSums(sums);
    // S[k] is the mean of x^k and T[k] the mean of y·x^k, so S[0] becomes 3/3 = 1.
    EXPECT_EQ(sums.S[0], 1.0);
    EXPECT_DOUBLE_EQ(sums.S[3], (0.125 + 0.015625 + 0.125) / 3);
    EXPECT_DOUBLE_EQ(sums.T[2], (0.25 * 0.25 + 1.0 * 0.0625 + 0.5 * 0.25) / 3);
}

TEST(DensityFit, QuadraticPassesThroughThreeExactPoints) {
    // Lagrange interpolation through (0.2, 0.3), (0.5, 0.8), (0.7, 0.4), worked by hand.
    const double x[] = {0.2, 0.5, 0.7}, y[] = {0.3, 0.8, 0.4};
    ReturnMapSums sums;
    for (int k = 0; k < 3; ++k) addPair(sums, x[k], y[k]);
    normaliseSums(sums);
    const QuadraticFit fit = fitQuadratic(sums);
    ASSERT_EQ(fit.status, FitStatus::Fitted);
    // The slopes between neighbouring points are 5/3 and -2; their difference over 0.7 - 0.2 gives
    // (-2 - 5/3) / 0.5 = -22/3.
    EXPECT_NEAR(fit.c2, -22.0 / 3.0, 1e-9);
    EXPECT_NEAR(fit.c1, 6.8, 1e-9);
    EXPECT_NEAR(fit.c0, -23.0 / 30.0, 1e-9);
    for (int k = 0; k < 3; ++k) EXPECT_NEAR((fit.c2 * x[k] + fit.c1) * x[k] + fit.c0, y[k], 1e-9);
}

TEST(DensityFit, QuarticOfPointsOnAParabolaIsThatParabola) {
    auto parabola = [](double x) { return -2.5 * x * x + 2.7 * x - 0.05; };
    // Six distinct densities, one more than a quartic needs; 0.4 comes twice.
    const ReturnMapSums sums = sumsOf({0.1, 0.25, 0.4, 0.55, 0.7, 0.85, 0.4}, parabola);
    const QuadraticFit q = fitQuadratic(sums);
    ASSERT_EQ(q.status, FitStatus::Fitted);
    EXPECT_NEAR(q.c2, -2.5, 1e-9);
    const QuarticFit fit = fitQuartic(sums);
    ASSERT_EQ(fit.status, FitStatus::Fitted);
    // Coefficients run from the constant term upwards, so the last two are the cubic and quartic
    // parts that must vanish.
    const double expected[] = {-0.05, 2.7, -2.5, 0.0, 0.0};
    // The normal equations of a quartic are badly conditioned: about 1e-6 is what doubles keep.
    for (int k = 0; k < 5; ++k) EXPECT_NEAR(fit.a[k], expected[k], 1e-5) << k;

    // About the upper fixed point h of the parabola: no cubic or quartic part, the parabola's
    // own curvature and slope, and h a fixed point.
    const double b1 = 2.7 - 1.0;
    // Solves p(x) - x = 0, that is -2.5x² + 1.7x - 0.05 = 0. The denominator is negative, so the
    // minus sign before the root gives the upper solution, about 0.649.
    const double h = (-b1 - std::sqrt(b1 * b1 - 4.0 * -2.5 * -0.05)) / (2.0 * -2.5);
    const QuarticExpansion e = expandQuartic(fit.a, h);
    EXPECT_NEAR(e.aa, 0.0, 1e-5);
    EXPECT_NEAR(e.bb, 0.0, 1e-5);
    EXPECT_NEAR(e.cc, -2.5, 1e-5);
    // The slope of the parabola at h, about -0.546.
    EXPECT_NEAR(e.dd, 2.0 * -2.5 * h + 2.7, 1e-5);
    EXPECT_NEAR(e.ee, 0.0, 1e-5);
}

TEST(DensityFit, ExpansionAboutAPointReproducesTheQuartic) {
    const std::array<double, 5> a{0.3, -1.2, 4.0, 2.5, -3.0};
    for (double h : {0.0, 0.4, 0.9})
        for (double u : {-0.3, 0.05, 0.2}) {
            const QuarticExpansion e = expandQuartic(a, h);
            // ee is the quartic's value at h less h itself, so h + ee restores the constant term;
            // it is 0 only when h is a fixed point.
            const double expansion = (h + e.ee) + e.dd * u + e.cc * u * u + e.bb * u * u * u + e.aa * u * u * u * u;
            EXPECT_NEAR(expansion, quarticValue(a, h + u), 1e-12);
        }
    EXPECT_EQ(quarticValue(a, 0.5), 0.3 - 0.6 + 1.0 + 0.3125 - 0.1875);
}

// A quadratic needs three distinct densities and a quartic five. With enough of them the fit can
// still fail as NearlySingular when they lie too close together.
TEST(DensityFit, UndeterminedFitsAreNamed) {
    auto y = [](double x) { return x * x; };
    const double step = 1.0 / 16384;  // the ring's density resolution
    struct Case {
        const char* name;
        std::vector<double> xs;
        FitStatus quadratic, quartic;
    };
    // Repeats do not help: the fourth case has five pairs but four densities. Three neighbours
    // span only 2/16384, about 0.00012, too narrow for a quadratic, while the quartic reports the
    // shortage of densities.
    const Case cases[] = {
        {"one density", {0.3, 0.3, 0.3, 0.3}, FitStatus::TooFewDensities, FitStatus::TooFewDensities},
        {"two densities", {0.3, 0.6, 0.3}, FitStatus::TooFewDensities, FitStatus::TooFewDensities},
        {"three densities", {0.1, 0.6, 0.9}, FitStatus::Fitted, FitStatus::TooFewDensities},
        {"four densities", {0.1, 0.6, 0.9, 0.2, 0.1}, FitStatus::Fitted, FitStatus::TooFewDensities},
        {"three neighbours", {0.5, 0.5 + step, 0.5 + 2 * step}, FitStatus::NearlySingular, FitStatus::TooFewDensities},
        {"five neighbours", {0.5, 0.5 + step, 0.5 + 2 * step, 0.5 + 3 * step, 0.5 + 4 * step},
         FitStatus::NearlySingular, FitStatus::NearlySingular},
        {"five spread", {0.1, 0.3, 0.5, 0.7, 0.9}, FitStatus::Fitted, FitStatus::Fitted},
    };
    for (const Case& c : cases) {
        const ReturnMapSums sums = sumsOf(c.xs, y);
        EXPECT_EQ(fitQuadratic(sums).status, c.quadratic) << c.name;
        EXPECT_EQ(fitQuartic(sums).status, c.quartic) << c.name;
    }
}

}  // namespace
}  // namespace kesh
