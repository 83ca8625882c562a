/*
 * Checks the window-sum model, which turns parameters a and b into the fractions of windows with
 * sums 0 to 9, and the distances and colours that show how well it fits a measurement. Expected
 * values come from a binomial worked out here and from facts such as a total of 1. Model and
 * measurement both live in ProgramState, and computeWindowSumModel and modelDistanceMap overwrite
 * modelWindowSums, so a test copies what it still needs before the next call.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "measure/window_sum_model.h"

namespace kesh {
namespace {

// C(9, k)·a^k·(1 − a)^(9 − k), computed on its own.
double binomial(int k, double a) {
    // The product is a whole number after each step: for k = 2 it goes 1, 8, 36. For k = 0 the
    // loop does not run and the factor stays 1.
    double choose = 1.0;
    for (int i = 1; i <= k; ++i) choose = choose * (9 - k + i) / i;
    return choose * std::pow(a, k) * std::pow(1.0 - a, 9 - k);
}

struct ModelTest : ::testing::Test {
    std::unique_ptr<ProgramState> state = std::make_unique<ProgramState>();
};

TEST_F(ModelTest, WorkedValues) {
    ASSERT_TRUE(computeWindowSumModel(*state, 0.5, 0.0));
    // The tolerance is half a unit of the third decimal: 1/512 = 0.00195 passes as 0.002.
    const double rounded[10] = {0.002, 0.018, 0.070, 0.164, 0.246, 0.246, 0.164, 0.070, 0.018, 0.002};
    for (int k = 0; k < 10; ++k) EXPECT_NEAR(state->modelWindowSums[k], rounded[k], 0.0005) << k;
    ASSERT_TRUE(computeWindowSumModel(*state, 0.3, 1.0));
    for (double v : state->modelWindowSums) EXPECT_NEAR(v, 0.1, 1e-12);
}

TEST_F(ModelTest, BIsZeroGivesTheBinomialAndBIsOneTheUniformDistribution) {
    for (double a : {0.01, 0.1, 0.25, 0.5, 0.7, 0.9, 0.99}) {
        ASSERT_TRUE(computeWindowSumModel(*state, a, 0.0)) << a;
        for (int k = 0; k < 10; ++k) EXPECT_NEAR(state->modelWindowSums[k], binomial(k, a), 1e-12) << a << " " << k;
        ASSERT_TRUE(computeWindowSumModel(*state, a, 1.0)) << a;
        for (double v : state->modelWindowSums) EXPECT_NEAR(v, 0.1, 1e-12) << a;
    }
}

TEST_F(ModelTest, InsideTheSquareTheModelIsADistribution) {
    for (double a = 0.05; a < 1.0; a += 0.15)
        for (double b = 0.05; b < 1.0; b += 0.15) {
            ASSERT_TRUE(computeWindowSumModel(*state, a, b));
            double total = 0.0;
            for (double v : state->modelWindowSums) {
                EXPECT_GE(v, 0.0) << a << " " << b;
                total += v;
            }
            EXPECT_NEAR(total, 1.0, 1e-12);
        }
}

TEST_F(ModelTest, AZeroDivisorLeavesTheModelUndefined) {
    for (auto [a, b] : {std::pair{1.0, 0.0}, {1.0, 0.5}, {0.0, 1.0}}) {
        EXPECT_FALSE(windowSumModelTerms(a, b)) << a << " " << b;
        EXPECT_FALSE(computeWindowSumModel(*state, a, b));
        for (double v : state->modelWindowSums) EXPECT_TRUE(std::isnan(v));
    }
    // a = 0 with b below 1 is defined: every window sum is 0.
    ASSERT_TRUE(computeWindowSumModel(*state, 0.0, 0.5));
    EXPECT_NEAR(state->modelWindowSums[0], 1.0, 1e-12);
}

TEST(FitBand, BandsAndDithering) {
    struct Case {
        double distance;
        int even, odd;
    };
    // A band begins at its lower limit: 0.11 still mixes colours 3 and 0, 0.111 gives 3 at both
    // points. NaN gets the pattern of the largest distances.
    const Case cases[] = {
        {0.0, 0, 0},   {0.0899, 0, 0}, {0.09, 3, 0},  {0.11, 3, 0}, {0.111, 3, 3}, {0.154, 3, 3},
        {0.155, 2, 3}, {0.222, 2, 2},  {0.332, 2, 2}, {0.333, 1, 2}, {0.549, 1, 2}, {0.55, 1, 1},
        {0.799, 1, 1}, {0.8, 0, 1},    {5.0, 0, 1},   {std::nan(""), 0, 1},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(fitBandColour(c.distance, 1, 1), c.even) << c.distance;
        EXPECT_EQ(fitBandColour(c.distance, 1, 2), c.odd) << c.distance;
    }
}

TEST_F(ModelTest, DistanceMapFindsTheParametersOfAModelledMeasurement) {
    auto map = std::make_unique<ModelDistanceMap>();
    computeWindowSumModel(*state, 0.3, 0.5);
    state->measuredWindowSums = state->modelWindowSums;
    modelDistanceMap(*state, *map);
    // Index i stands for a = (i + 1) / 100 and j likewise for b, so [29][49] is the point 0.30,
    // 0.50.
    EXPECT_LT((*map)[29][49], 1e-9);
    for (int i = 0; i < MODEL_MAP_SIDE; ++i)
        for (int j = 0; j < MODEL_MAP_SIDE; ++j)
            if (i != 29 || j != 49) {
                EXPECT_GT((*map)[i][j], (*map)[29][49]);
            }
    // The model is left at the last point of the square, a = b = 0.99 up to rounding.
    const WindowSumDistribution last = state->modelWindowSums;
    computeWindowSumModel(*state, 0.99, 0.99);
    for (int k = 0; k < 10; ++k) EXPECT_NEAR(last[k], state->modelWindowSums[k], 1e-9);
}

// Against ten zeros the distance is the root of the model's summed squares. Fractions adding up to
// 1 make that least when all are equal: 10 · 0.1² = 0.1.
TEST_F(ModelTest, BeforeAnyMeasurementEveryDistanceIsAtLeastTheRootOfOneTenth) {
    auto map = std::make_unique<ModelDistanceMap>();
    modelDistanceMap(*state, *map);
    for (const auto& row : *map)
        for (double d : row) EXPECT_GE(d, std::sqrt(0.1) - 1e-12);
}

}  // namespace
}  // namespace kesh
