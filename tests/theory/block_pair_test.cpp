#include <gtest/gtest.h>

#include <cmath>

#include "tests/theory/fixtures.h"
#include "theory/block_map.h"
#include "theory/mean_field.h"
#include "theory/pair_step.h"

namespace kesh {
namespace {

using test::setRandomRule;
using test::setRule;

using test::fresh;

// The n-block probabilities of a stationary two-state Markov chain with density g and pair
// probability e (a product measure when e = g²): P(c1) · Π P(c_k+1 | c_k).
BlockTable markovBlocks(int n, double g, double e) {
    const double one[2] = {1.0 - g, g};
    const double pair[2][2] = {{1.0 - 2.0 * g + e, g - e}, {g - e, e}};
    BlockTable p{};
    for (int block = 0; block < blockCount(n); ++block) {
        int previous = (block >> (n - 1)) & 1;
        double probability = one[previous];
        for (int k = n - 2; k >= 0; --k) {
            const int cell = (block >> k) & 1;
            probability *= pair[previous][cell] / one[previous];
            previous = cell;
        }
        p[block] = probability;
    }
    return p;
}

double sumOfFirstCellOne(int n, const BlockTable& p) {
    double sum = 0.0;
    for (int block = blockCount(n - 1); block < blockCount(n); ++block) sum += p[block];
    return sum;
}

TEST(BlockMap, OneBlockMapIsTheMeanFieldMap) {
    ProgramState s = fresh();
    setRandomRule(s, 21);
    buildMeanFieldCoef(s, s.bFactors);
    for (double x : {0.0, 0.2, 0.5, 0.77, 1.0}) {
        const BlockTable next = blockMap(s, 1, {1.0 - x, x});
        EXPECT_NEAR(next[1], meanFieldValue(s, x, 2), 1e-12) << x;
        EXPECT_NEAR(next[0], 1.0 - meanFieldValue(s, x, 2), 1e-12) << x;
    }
}

TEST(BlockMap, OnAProductMeasureEveryLengthGivesTheMeanFieldDensity) {
    // For independent cells the Markov estimate is exact, so the new 1-block marginal is p(x).
    ProgramState s = fresh();
    setRandomRule(s, 8);
    buildMeanFieldCoef(s, s.bFactors);
    for (int n = 2; n <= MAX_BLOCK_LENGTH; ++n)
        for (double x : {0.3, 0.5, 0.6}) {
            const BlockTable next = blockMap(s, n, markovBlocks(n, x, x * x));
            EXPECT_NEAR(sumOfFirstCellOne(n, next), meanFieldValue(s, x, 2), 1e-12) << n << " " << x;
        }
}

TEST(BlockMap, IdentityAndShiftRulesLeaveConsistentBlocksAlone) {
    const struct {
        int bit;  // the rule copies the cell of this bit: 4 the centre, 5 its left neighbour
    } rules[] = {{4}, {5}, {0}};
    for (const auto& rule : rules) {
        ProgramState s = fresh();
        setRule(s, [&](int k) { return (k >> rule.bit) & 1; });
        for (int n = 1; n <= MAX_BLOCK_LENGTH; ++n) {
            BlockTable equal{};
            for (int b = 0; b < blockCount(n); ++b) equal[b] = 1.0 / blockCount(n);
            const BlockTable markov = markovBlocks(n, 0.4, 0.25);
            for (const BlockTable& p : {equal, markov}) {
                const BlockTable next = blockMap(s, n, p);
                for (int b = 0; b < blockCount(n); ++b) EXPECT_NEAR(next[b], p[b], 1e-12) << rule.bit << " " << n;
            }
        }
    }
}

TEST(BlockMap, ZeroBlocksAreNeverDividedAndLengthsOutsideTheRangeGiveNothing) {
    ProgramState s = fresh();
    setRandomRule(s, 2);
    BlockTable p{};
    p[0] = 1.0;  // all cells 0: every other block and most marginals are 0
    for (int n = 1; n <= MAX_BLOCK_LENGTH; ++n) {
        const BlockTable next = blockMap(s, n, p);
        double total = 0.0;
        for (int b = 0; b < blockCount(n); ++b) {
            EXPECT_TRUE(std::isfinite(next[b]));
            total += next[b];
        }
        EXPECT_EQ(total, 1.0);
        EXPECT_EQ(next[s.ruleText[0] == '1' ? blockCount(n) - 1 : 0], 1.0);
    }
    for (int n : {0, 6, -1}) EXPECT_EQ(blockMap(s, n, p), BlockTable{});
}

// The image of a pair state, summed window by window under the Markov chain the state
// describes, the chain's probabilities formed from conditional probabilities.
PairState pairImageByMarkovChain(const ProgramState& s, double g, double e) {
    const double one[2] = {1.0 - g, g};
    const double pair[2][2] = {{1.0 - 2.0 * g + e, g - e}, {g - e, e}};
    double next[2][2] = {};
    for (int window = 0; window < 1024; ++window) {
        int previous = (window >> 9) & 1;
        double probability = one[previous];
        for (int k = 8; k >= 0; --k) {
            const int cell = (window >> k) & 1;
            probability *= pair[previous][cell] / one[previous];
            previous = cell;
        }
        next[s.ruleText[window >> 1] == '1'][s.ruleText[window & 511] == '1'] += probability;
    }
    return {next[1][0] + next[1][1], next[1][1]};
}

TEST(PairStep, MatchesTheMarkovChainOfItsState) {
    ProgramState s = fresh();
    for (uint32_t seed : {4u, 40u}) {
        setRandomRule(s, seed);
        // Interior products stay above 0.0001 for these densities, so no window is dropped.
        for (const PairState start : {PairState{0.5, 0.25}, PairState{0.5, 0.3}, PairState{0.4, 0.1},
                                      PairState{0.62, 0.5}}) {
            PairState pair = start;
            pairStep(s, pair);
            const PairState expected = pairImageByMarkovChain(s, start[0], start[1]);
            EXPECT_NEAR(pair[0], expected[0], 1e-12);
            EXPECT_NEAR(pair[1], expected[1], 1e-12);
        }
    }
}

TEST(PairStep, CentreCopyStandsStillWhereNoWindowIsDropped) {
    ProgramState s = fresh();
    setRule(s, test::centreCopy);
    for (int i = 32; i <= 68; ++i)
        for (int j = 1; j <= 99; j += 7) {
            PairState pair{i / 100.0, j / 100.0};
            pairStep(s, pair);
            EXPECT_NEAR(pair[0], i / 100.0, 1e-9);
            EXPECT_NEAR(pair[1], j / 100.0, 1e-9);
        }
    PairState low{0.2, 0.04};  // v = 0.2^8 for eight interior ones: those windows are dropped
    pairStep(s, low);
    EXPECT_NE(low[0], 0.2);
}

TEST(PairStep, AllZeroRuleSendsEveryStateToTheOrigin) {
    ProgramState s = fresh();
    setRule(s, test::allZero);
    PairState pair{0.7, 0.2};
    pairStep(s, pair);
    EXPECT_EQ(pair, (PairState{0.0, 0.0}));
}

}  // namespace
}  // namespace kesh
