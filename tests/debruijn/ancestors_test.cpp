// Ancestors of rings against all the rings of the same length stepped by hand.
#include <gtest/gtest.h>

#include "debruijn/ancestors.h"
#include "tests/debruijn/brute_force.h"

namespace kesh::debruijn::test {
namespace {

// Stops at the first question.
struct StopAtOnce final : Progress {
    bool proceed(uint64_t, uint64_t) override { return false; }
};

// The reference is a tally: each of the 2^n rings is stepped once and the entry of its image goes
// up by one, so an entry of 0 marks a ring without an ancestor.
TEST(Ancestors, CountsAndOneAncestorAgreeWithEveryPreimage) {
    for (const RuleTable& rule : {randomRule(3), storedRuleOne(), xorRule(), zeroRule()}) {
        // Lengths below 9 make a neighbourhood read some cell twice. On 8 cells x-4 and x+4 are
        // the same cell, so the xor rule sends all 256 rings to 0 and the tally is 256 for that
        // ring, 0 for the others.
        for (int n : {1, 2, 3, 5, 8, 9, 11}) {
            std::vector<uint64_t> preimages(uint64_t{1} << n, 0);
            for (uint64_t bits = 0; bits < (uint64_t{1} << n); ++bits) ++preimages[bitsOf(ringStep(rule, wordOf(bits, n)))];
            // Every image for the short rings; for the longer ones a few images and a few
            // rings that may have no ancestor.
            std::vector<Word> targets;
            Random random(static_cast<uint32_t>(n));
            // Targets come from all rings, not from images alone, so counts of zero are tried too.
            // At n = 11 the draw keeps about 5 of 2048 rings, and the fixed seed keeps the same
            // ones on each run.
            for (uint64_t bits = 0; bits < (uint64_t{1} << n); ++bits)
                if (n <= 5 || random.rand() % 400 == 0) targets.push_back(wordOf(bits, n));
            for (const Word& y : targets) {
                NoProgress quiet;
                const AncestorCount count = countAncestors(rule, y, quiet);
                ASSERT_EQ(count.outcome, Outcome::complete);
                const uint64_t expected = preimages[bitsOf(y)];
                EXPECT_EQ(count.count.decimal(), std::to_string(expected)) << "n=" << n;
                const AncestorSearch search = findAncestor(rule, y, quiet);
                ASSERT_EQ(search.outcome, Outcome::complete);
                ASSERT_EQ(search.ancestor.has_value(), expected > 0) << "n=" << n;
                if (search.ancestor) {
                    // The search may return any ancestor, so the check steps it forward instead of
                    // comparing it with a particular ring.
                    EXPECT_EQ(ringStep(rule, *search.ancestor), y);
                }
            }
        }
    }
}

TEST(Ancestors, AnUnknownCellMayBeEither) {
    const RuleTable rule = randomRule(8);
    const int n = 7;
    // The value 2 stands for an unknown cell. With cells 1 and 4 unknown, the expected count is
    // the sum over the four known rings that fit y.
    Word y = {1, 2, 0, 0, 2, 1, 1};
    uint64_t expected = 0;
    for (uint64_t bits = 0; bits < (uint64_t{1} << n); ++bits) {
        const Word image = ringStep(rule, wordOf(bits, n));
        bool fits = true;
        for (int j = 0; j < n; ++j) fits = fits && (y[j] == 2 || image[j] == y[j]);
        expected += fits;
    }
    NoProgress quiet;
    EXPECT_EQ(countAncestors(rule, y, quiet).count.decimal(), std::to_string(expected));
    const AncestorSearch search = findAncestor(rule, y, quiet);
    ASSERT_EQ(search.ancestor.has_value(), expected > 0);
}

TEST(Ancestors, CountsBeyondSixtyFourBitsAreExact) {
    NoProgress quiet;
    const Word zeros(320, 0);
    // Every ring goes to 0 under the all-zero rule: 2^320 ancestors.
    EXPECT_EQ(countAncestors(zeroRule(), zeros, quiet).count.decimal(),
              "2135987035920910082395021706169552114602704522356652769947041607822219725780640550022962086936576");
    // x(j-4) xor x(j+4) = 0 everywhere: x has period 8 on a ring of 96.
    EXPECT_EQ(countAncestors(xorRule(), Word(96, 0), quiet).count.decimal(), "256");
    Word line(120);
    Random random(4);
    for (auto& c : line) c = static_cast<uint8_t>(random.rand() % 2);
    // The identity gives each ring itself as its one ancestor, which also fixes the exact word
    // that the search below must find.
    EXPECT_EQ(countAncestors(identityRule(), line, quiet).count.decimal(), "1");
    EXPECT_EQ(findAncestor(identityRule(), line, quiet).ancestor, line);
}

TEST(Ancestors, StopWhenAsked) {
    StopAtOnce stop;
    const Word zeros(40, 0);
    EXPECT_EQ(countAncestors(zeroRule(), zeros, stop).outcome, Outcome::stopped);
    EXPECT_EQ(findAncestor(storedRuleOne(), Word(40, 1), stop).outcome, Outcome::stopped);
}

TEST(WideCount, CarriesAcrossLimbs) {
    WideCount a = WideCount::one(3), b = WideCount::one(3);
    // Each pass adds the number to itself, so add has to work when both operands are the same
    // object. 64 doublings of 1 give 2^64, one more than a 64-bit word holds.
    for (int k = 0; k < 64; ++k) a.add(a);  // 2^64
    EXPECT_EQ(a.decimal(), "18446744073709551616");
    b.add(a);
    EXPECT_EQ(b.decimal(), "18446744073709551617");
    EXPECT_EQ(WideCount(2).decimal(), "0");
    EXPECT_TRUE(WideCount(2).isZero());
}

}  // namespace
}  // namespace kesh::debruijn::test
