/*
 * Checks the entropy sums against closed forms, and the counts over a rule table against rules
 * whose result is known. Most of the rules copy one cell of the nine-cell neighbourhood, so one
 * agreement count must be full and the others exactly half.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <vector>

#include "measure/apriori.h"
#include "measure/entropy.h"

namespace kesh {
namespace {

TEST(Entropy, MatchesClosedForms) {
    struct Case {
        std::vector<double> p;
        double bits;
    };
    const Case cases[] = {
        {{0.5, 0.5}, 1.0},
        {{1.0, 0.0}, 0.0},
        {{0.0, 1.0}, 0.0},
        {{0.25, 0.75}, 2.0 - 0.75 * std::log2(3.0)},
        {std::vector<double>(10, 0.1), std::log2(10.0)},
        {{0.25, 0.25, 0.25, 0.25}, 2.0},
        {{0.0, 0.5, 0.5, 0.0}, 1.0},
    };
    for (const Case& c : cases) {
        EXPECT_NEAR(entropyBits(c.p), c.bits, 1e-12);
        EXPECT_NEAR(entropyNats(c.p), c.bits * std::numbers::ln2, 1e-12);
    }
    // This is the limit of p log p at 0; computed directly, 0 times minus infinity would be NaN.
    EXPECT_EQ(pLogP(0.0), 0.0);
}

// Bit b of index k stands for cell x + 4 - b. Entries are stored as the characters '0' and '1', so
// entry must return 0 or 1.
std::array<char, RULE_SIZE> ruleOf(int (*entry)(int)) {
    std::array<char, RULE_SIZE> rule{};
    for (int k = 0; k < RULE_SIZE; ++k) rule[k] = static_cast<char>('0' + entry(k));
    return rule;
}

TEST(Apriori, CountsAndAgreementsOfKnownRules) {
    struct Case {
        const char* name;
        int (*entry)(int);
        int ones;
        int copiedBit;  // the one position the output always copies, or -1
    };
    const Case cases[] = {
        {"all zero", [](int) { return 0; }, 0, -1},
        {"identity", [](int k) { return (k >> 4) & 1; }, 256, 4},
        {"copy x+4", [](int k) { return k & 1; }, 256, 0},
        {"copy x-4", [](int k) { return (k >> 8) & 1; }, 256, 8},
        {"copy x-1", [](int k) { return (k >> 5) & 1; }, 256, 5},
    };
    for (const Case& c : cases) {
        const AprioriCounts counts = aprioriCounts(ruleOf(c.entry));
        EXPECT_EQ(counts.count[0], RULE_SIZE - c.ones) << c.name;
        EXPECT_EQ(counts.count[1], c.ones) << c.name;
        // Two different bits of the index agree in half of the 512 entries, and so does any bit
        // with a constant 0.
        for (int bit = 0; bit < 9; ++bit) EXPECT_EQ(counts.agree[bit], bit == c.copiedBit ? 512 : 256) << c.name << bit;
    }
    // The complement of a copy never agrees with the copied cell.
    const AprioriCounts inverse = aprioriCounts(ruleOf([](int k) { return 1 - ((k >> 4) & 1); }));
    EXPECT_EQ(inverse.agree[4], 0);
    EXPECT_EQ(inverse.agree[3], 256);
}

}  // namespace
}  // namespace kesh
