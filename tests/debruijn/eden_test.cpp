// Gardens of Eden and one-to-one rules against blocks and rings enumerated by hand.
#include <gtest/gtest.h>

#include <algorithm>

#include "debruijn/one_to_one.h"
#include "debruijn/onto.h"
#include "tests/debruijn/brute_force.h"

namespace kesh::debruijn::test {
namespace {

// The table is taken by value, so the caller's rule stays as it was. Entries are 0 or 1, and the
// exclusive or with 1 swaps them.
RuleTable complement(RuleTable rule) {
    for (auto& e : rule) e ^= 1;
    return rule;
}

// Which blocks of n cells (first cell highest) are images of blocks of n + 8 cells.
std::vector<bool> blockImages(const RuleTable& rule, int n) {
    std::vector<bool> image(size_t{1} << n, false);
    for (uint32_t x = 0; x < (uint32_t{1} << (n + 8)); ++x) {
        uint32_t y = 0;
        // The window for image cell j is nine cells wide and slides from the high end of x to the
        // low end. With n = 2, x has 10 bits: j = 0 shifts by 1 and reads the upper nine, j = 1
        // reads the lower nine.
        for (int j = 0; j < n; ++j) y = y << 1 | rule[(x >> (n - 1 - j)) & (BASE_LINKS - 1)];
        image[y] = true;
    }
    return image;
}

// Whether some block of n + 8 cells has the block y of n cells as its image: every preimage
// is tried, cell by cell from each of the 256 first eight cells.
bool hasPreimage(const RuleTable& rule, const Cells& y) {
    // One entry stands for one partial preimage, so the same eight cells may appear several times.
    // Before a cell of y is read, each of the 256 starts is possible.
    std::vector<uint32_t> partial;  // last eight cells of the preimages of y's first j cells
    for (uint32_t start = 0; start < 256; ++start) partial.push_back(start);
    for (uint8_t cell : y) {
        std::vector<uint32_t> next;
        // The eight kept cells and a new one form the nine-cell index. If the rule gives the
        // wanted cell, the oldest is dropped: last = 255 with c = 0 reads entry 510 and carries
        // 254 on.
        for (uint32_t last : partial)
            for (uint32_t c = 0; c < 2; ++c)
                if (rule[last << 1 | c] == cell) next.push_back((last << 1 | c) & 255);
        partial.swap(next);
        if (partial.empty()) return false;
    }
    // An empty block gets here without a pass of the loop and counts as having a preimage. The
    // tests need this when a 1-cell orphan is shortened.
    return true;
}

std::vector<RuleTable> reversibleRules() {
    std::vector<RuleTable> rules{identityRule(), complement(identityRule())};
    for (int offset = -4; offset <= 4; ++offset) rules.push_back(copyRule(offset));
    rules.push_back(complement(copyRule(2)));
    return rules;
}

TEST(Onto, ShiftsAndPermutiveRulesAreOnto) {
    std::vector<RuleTable> rules = reversibleRules();
    // In each of these rules, flipping one outermost cell that it reads flips the result. A
    // preimage can therefore be extended cell by cell for any block, which makes the rule onto.
    for (int number : {30, 45, 90, 150}) rules.push_back(elementaryRule(number));
    rules.push_back(xorRule());
    for (const RuleTable& rule : rules) {
        NoProgress quiet;
        const OntoResult r = checkOnto(rule, quiet);
        ASSERT_EQ(r.outcome, Outcome::complete);
        EXPECT_TRUE(r.onto);
        EXPECT_TRUE(r.orphan.empty());
    }
}

TEST(Onto, ShortestOrphanHasNoPreimageAndNothingShorterIsAnOrphan) {
    std::vector<RuleTable> rules{zeroRule(), elementaryRule(110), elementaryRule(128), elementaryRule(54),
                                 bornLiveRule("001100101", "100001001"), bornLiveRule("110100110", "010111000")};
    for (uint32_t seed = 1; seed <= 4; ++seed) rules.push_back(randomRule(seed));
    for (const RuleTable& rule : rules) {
        NoProgress quiet;
        const OntoResult r = checkOnto(rule, quiet);
        ASSERT_EQ(r.outcome, Outcome::complete);
        ASSERT_FALSE(r.onto);
        const int m = static_cast<int>(r.orphan.size());
        ASSERT_GE(m, 1);
        // The search goes up by length, so the last length it finished is that of the orphan it
        // found.
        EXPECT_EQ(r.lengthsDone, m);
        EXPECT_FALSE(hasPreimage(rule, r.orphan));
        // Both blocks one cell shorter inside it have preimages; where the enumeration is
        // small enough, every shorter block has.
        EXPECT_TRUE(hasPreimage(rule, Cells(r.orphan.begin() + 1, r.orphan.end())));
        EXPECT_TRUE(hasPreimage(rule, Cells(r.orphan.begin(), r.orphan.end() - 1)));
        // Here m - 1 is at most 13, so at most 2^21 blocks are stepped. If every block of m - 1
        // cells is an image, shorter blocks are too, being parts of them.
        if (m > 1 && m <= 14) {
            const std::vector<bool> shorter = blockImages(rule, m - 1);
            EXPECT_EQ(std::count(shorter.begin(), shorter.end(), true), 1 << (m - 1));
        }
    }
}

TEST(Onto, TheAllZeroRuleMissesASingleOne) {
    NoProgress quiet;
    EXPECT_EQ(checkOnto(zeroRule(), quiet).orphan, Cells{1});
}

TEST(Onto, SaysWhenItMetItsBound) {
    NoProgress quiet;
    EXPECT_EQ(checkOnto(identityRule(), quiet, 2).outcome, Outcome::boundReached);
    // This rule sets 140 entries for a 0 centre and 114 for a 1 centre, 254 of 512. It is
    // unbalanced, so onto is false even though the search met its bound.
    const OntoResult r = checkOnto(storedRuleOne(), quiet, ONTO_SET_LIMIT, 1000);
    EXPECT_EQ(r.outcome, Outcome::boundReached);
    EXPECT_FALSE(r.onto);
}

TEST(Onto, AnUnbalancedRuleIsNotOntoEvenWhenItsOrphanIsNotFound) {
    NoProgress quiet;
    // Rule 110 gives 1 for five of its eight neighbourhoods, so 320 of the 512 entries are 1. An
    // onto rule needs 256, which decides the question without an orphan.
    const OntoResult r = checkOnto(elementaryRule(110), quiet, ONTO_SET_LIMIT, 1);
    EXPECT_EQ(r.outcome, Outcome::boundReached);
    EXPECT_FALSE(r.balanced);
    EXPECT_TRUE(r.decided());
    EXPECT_FALSE(r.onto);
    EXPECT_TRUE(r.orphan.empty());
    // The identity is balanced, and balance alone does not prove a rule onto, so a search cut
    // short leaves the question open.
    EXPECT_FALSE(checkOnto(identityRule(), quiet, 2).decided());
}

TEST(OneToOne, ShiftsAndTheirComplementsAreOneToOne) {
    for (const RuleTable& rule : reversibleRules()) {
        NoProgress quiet;
        const OneToOneResult r = checkOneToOne(rule, quiet);
        ASSERT_EQ(r.outcome, Outcome::complete);
        EXPECT_TRUE(r.oneToOne);
        EXPECT_EQ(r.unequalPairs, 0u);
        EXPECT_EQ(r.pathPairs, 256u);  // the diagonal
    }
}

TEST(OneToOne, OtherRulesShowTwoRingsWithOneImage) {
    std::vector<RuleTable> rules{xorRule(), storedRuleOne(), zeroRule()};
    for (uint32_t seed = 1; seed <= 3; ++seed) rules.push_back(randomRule(seed));
    for (const RuleTable& rule : rules) {
        NoProgress quiet;
        const OneToOneResult r = checkOneToOne(rule, quiet);
        ASSERT_EQ(r.outcome, Outcome::complete);
        EXPECT_FALSE(r.oneToOne);
        EXPECT_GT(r.unequalPairs, 0u);
        ASSERT_FALSE(r.first.empty());
        EXPECT_NE(r.first, r.second);
        // The pair is checked by stepping both rings. Equal images also show that the two rings
        // have the same length, as a step keeps the length.
        EXPECT_EQ(ringStep(rule, r.first), ringStep(rule, r.second));
    }
}

}  // namespace
}  // namespace kesh::debruijn::test
