#include <gtest/gtest.h>

#include <bit>

#include "evolve/generation.h"
#include "tests/theory/fixtures.h"
#include "theory/mean_field.h"

namespace kesh {
namespace {

using test::setRandomRule;
using test::setRule;

using test::fresh;

// The probability that the next state is 1 when the nine cells are independent with
// density x: a sum over all 512 neighbourhoods of the product of their cells' probabilities.
double directMeanField(const ProgramState& s, const std::array<double, B_FACTOR_COUNT>& w, double x) {
    double sum = 0.0;
    for (int index = 0; index < RULE_SIZE; ++index) {
        if (s.ruleText[index] != '1') continue;
        double product = 1.0;
        for (int bit = 0; bit < 9; ++bit) product *= ((index >> bit) & 1) ? x : 1.0 - x;
        sum += w[std::popcount(static_cast<unsigned>(index))] * product;
    }
    return sum;
}

TEST(MeanField, MatchesTheSumOverNeighbourhoodsForAnyRuleAndWeights) {
    for (uint32_t seed : {1u, 7u, 99u}) {
        ProgramState s = fresh();
        setRandomRule(s, seed);
        std::array<double, B_FACTOR_COUNT> weights = s.bFactors;
        for (const bool weighted : {false, true}) {
            if (weighted)
                for (int k = 0; k < 10; ++k) weights[k] = 0.25 * k - 0.5;
            buildMeanFieldCoef(s, weights);
            for (int k = 10; k < B_FACTOR_COUNT; ++k) EXPECT_EQ(s.bernsteinCoef[k], 0.0);
            for (double x : {0.0, 0.1, 0.37, 0.5, 0.81, 1.0, -0.3, 1.7})
                EXPECT_NEAR(meanFieldValue(s, x, 2), directMeanField(s, weights, x), 1e-12) << seed << " " << x;
        }
    }
}

// The terms exactly as the textbook loop forms them: all start at 1; at step i every term
// below i takes a factor q, every other an x; then the weighted sum in index order.
double textbookValue(const ProgramState& s, double x, int n) {
    double terms[25];
    for (int k = 0; k <= n; ++k) terms[k] = 1.0;
    const double q = 1.0 - x;
    for (int i = 1; i <= n; ++i)
        for (int k = 0; k <= n; ++k) terms[k] *= k < i ? q : x;
    double sum = 0.0;
    for (int k = 0; k <= n; ++k) sum += s.bernsteinCoef[k] * terms[k];
    return sum;
}

TEST(MeanField, FormsItsProductsInTheTextbookOrderToTheLastBit) {
    ProgramState s = fresh();
    setRandomRule(s, 5);
    for (int blockCode : {2, 3}) {
        if (blockCode == 2)
            buildMeanFieldCoef(s, s.bFactors);
        else
            buildTwoStepCoef(s);
        for (double x = -0.25; x < 1.3; x += 0.0137)
            EXPECT_EQ(meanFieldValue(s, x, blockCode), textbookValue(s, x, meanFieldDegree(blockCode))) << x;
    }
}

// Two generations of every 17-cell window, each evolved by the program's own step on a ring
// of 17 cells: after two steps the middle cell has seen exactly the window.
std::array<double, B_FACTOR_COUNT> twoStepByEvolution(const ProgramState& rule) {
    ProgramState s = rule;
    s.dn = 1;
    s.co = 1;
    buildRuleTable(s);
    std::array<double, B_FACTOR_COUNT> counts{};
    for (int window = 0; window < (1 << 17); ++window) {
        for (int i = 0; i < 17; ++i) s.cells[i] = (window >> (16 - i)) & 1;
        generationStep(s, 17);
        generationStep(s, 17);
        if (s.cells[8] == 1) counts[std::popcount(static_cast<unsigned>(window))] += 1.0;
    }
    return counts;
}

TEST(MeanField, TwoStepCountsMatchEvolvingEveryWindow) {
    for (uint32_t seed : {3u, 11u}) {
        ProgramState s = fresh();
        setRandomRule(s, seed);
        s.dn = 4;  // the two-step table is one-dimensional whatever the geometry
        s.co = 0;
        const auto expected = twoStepByEvolution(s);
        s.ruleTable.fill(0);  // stale: the table must be refreshed from ruleText
        s.bFactors[3] = 7.0;  // and no weight applies
        buildTwoStepCoef(s);
        EXPECT_EQ(s.bernsteinCoef, expected) << seed;
    }
}

TEST(MeanField, SpecialRulesGiveTheirObviousMaps) {
    struct Case {
        bool (*rule)(int);
        double (*p)(double);
    };
    const Case cases[] = {
        {test::allZero, [](double) { return 0.0; }},
        {test::allOne, [](double) { return 1.0; }},
        {test::centreCopy, [](double x) { return x; }},
    };
    for (const Case& c : cases) {
        ProgramState s = fresh();
        setRule(s, c.rule);
        for (int blockCode : {2, 3}) {
            if (blockCode == 2)
                buildMeanFieldCoef(s, s.bFactors);
            else
                buildTwoStepCoef(s);
            const int n = meanFieldDegree(blockCode);
            EXPECT_EQ(meanFieldValue(s, 0.0, blockCode), s.bernsteinCoef[0]);
            EXPECT_EQ(meanFieldValue(s, 1.0, blockCode), s.bernsteinCoef[n]);
            for (double x = 0.0; x <= 1.0; x += 0.05) EXPECT_NEAR(meanFieldValue(s, x, blockCode), c.p(x), 1e-12);
        }
    }
}

TEST(MeanField, WeightsScaleTheirOwnCountOnly) {
    ProgramState s = fresh();
    setRule(s, test::allOne);
    s.bFactors[4] = 0.0;
    s.bFactors[5] = 2.0;
    buildMeanFieldCoef(s, s.bFactors);
    const double binomial[] = {1, 9, 36, 84, 126, 126, 84, 36, 9, 1};
    for (int k = 0; k < 10; ++k) EXPECT_EQ(s.bernsteinCoef[k], binomial[k] * s.bFactors[k]) << k;
    EXPECT_GT(meanFieldValue(s, 0.55, 2), 1.0);
}

}  // namespace
}  // namespace kesh
