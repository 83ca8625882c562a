// Still lives and travelling patterns: the rule's powers, the subdiagram's ring counts and
// its shortest cycles against rings stepped one by one.
#include <gtest/gtest.h>

#include "debruijn/cycle_list.h"
#include "debruijn/ring_counts.h"
#include "tests/debruijn/brute_force.h"

namespace kesh::debruijn::test {
namespace {

// The centre of a line of 8p + 1 cells after p generations, the line shrinking by eight cells
// each generation.
int lineAfter(const RuleTable& rule, uint32_t window, int p) {
    // The word only gets its length here; the loop below fills in the cells.
    Word cells = wordOf(0, 8 * p + 1);
    // The highest bit is the leftmost cell: for p = 1, window 256 sets cells[0] alone.
    for (int k = 0; k < 8 * p + 1; ++k) cells[k] = (window >> (8 * p - k)) & 1;
    for (int g = 0; g < p; ++g) {
        // Cell j reads cells j to j + 8 of the row before, so there is no need to wrap or pad. For
        // p = 2 the lengths go 17, 9, 1.
        Word next(cells.size() - 8);
        for (size_t j = 0; j < next.size(); ++j) {
            int index = 0;
            // The leftmost cell becomes the highest of the nine bits, the same order as in the
            // window, so the index runs from 0 to 511.
            for (int d = 0; d < 9; ++d) index = 2 * index + cells[j + d];
            next[j] = rule[index];
        }
        cells = next;
    }
    return cells[0];
}

TEST(RulePower, IsTheRuleAppliedPTimesOverEveryWindow) {
    for (uint32_t seed : {1u, 7u}) {
        const RuleTable rule = randomRule(seed);
        const LocalRule once = rulePower(rule, 1);
        for (uint32_t w = 0; w < BASE_LINKS; ++w) ASSERT_EQ(once.at(w), rule[w]);
        const LocalRule twice = rulePower(rule, 2);
        // Each application reaches 4 cells further to both sides, so two of them read 17 cells.
        ASSERT_EQ(twice.radius(), 8);
        for (uint32_t w = 0; w < twice.windowCount(); ++w) ASSERT_EQ(twice.at(w), lineAfter(rule, w, 2)) << w;
    }
}

TEST(RulePower, TheThirdPowerAsksAsItGoesAndStopsWhenTold) {
    // The third power takes long enough that a key typed ahead must stop it (a fuzzer found
    // the menu deaf for seconds while it was made).
    struct StopAtOnce final : Progress {
        int asked = 0;
        // Refuses at the first question. Work that went on regardless would ask again and raise
        // the count above 1.
        bool proceed(uint64_t done, uint64_t total) override {
            EXPECT_LE(done, total);
            ++asked;
            return false;
        }
    } stop;
    // A stopped computation gives no rule at all, not a partly filled one.
    EXPECT_FALSE(rulePower(storedRuleOne(), 3, stop).has_value());
    EXPECT_EQ(stop.asked, 1);
    NoProgress toTheEnd;
    EXPECT_TRUE(rulePower(storedRuleOne(), 1, toTheEnd).has_value());
}

TEST(RulePower, ThirdPowerOnSampledWindows) {
    const RuleTable rule = storedRuleOne();
    const LocalRule thrice = rulePower(rule, 3);
    Random random(5);
    // A window of the third power has 25 cells, which makes 33554432 windows, so this test takes
    // samples where the test of the second power goes through them all.
    for (int k = 0; k < 20000; ++k) {
        // Draws shifted by 15, 5 and 0 are mixed so that the high cells of the window vary too.
        // The mask on the next line needs windowCount() to be a power of two.
        const uint32_t w = static_cast<uint32_t>(random.rand()) << 15 ^ static_cast<uint32_t>(random.rand()) << 5;
        const uint32_t window = (w ^ static_cast<uint32_t>(random.rand())) & (thrice.windowCount() - 1);
        ASSERT_EQ(thrice.at(window), lineAfter(rule, window, 3)) << window;
    }
}

TEST(RuleTable, OnlyTheCharacterOneIsOne) {
    std::array<char, BASE_LINKS> text{};
    text.fill('0');
    text[3] = '1';
    text[9] = 2;  // neither '0' nor '1'
    const RuleTable rule = ruleTableOf(text);
    EXPECT_EQ(rule[3], 1);
    EXPECT_EQ(rule[9], 0);
    // Counting over the whole table also catches a one in an entry not looked at above.
    EXPECT_EQ(std::count(rule.begin(), rule.end(), 1), 1);
}

// A ring fits a case when `period` generations turn it into itself moved by `shift` cells, to the
// left if positive and to the right if negative.
struct PatternCase {
    const char* name;
    RuleTable rule;
    int period;
    int shift;
};

// Copying the right neighbour fits every ring when the shift is 1, but only constant rings when it
// is 0. Shift 4 at period 1 and shift -8 at period 2 lie at the full reach of the rule, 4 cells
// per generation.
std::vector<PatternCase> patternCases() {
    return {
        {"identity", identityRule(), 1, 0},
        {"zero, moving", zeroRule(), 1, 3},
        {"copy right neighbour, left", copyRule(1), 1, 1},
        {"copy right neighbour, still", copyRule(1), 1, 0},
        {"random 1, still", randomRule(1), 1, 0},
        {"random 2, left 1", randomRule(2), 1, 1},
        {"random 3, right 2", randomRule(3), 1, -2},
        {"random 4, left 4", randomRule(4), 1, 4},
        {"stored 1, still", storedRuleOne(), 1, 0},
        {"stored 1, period 2", storedRuleOne(), 2, 0},
        {"stored 1, period 2 left 3", storedRuleOne(), 2, 3},
        {"random 5, period 2 right 8", randomRule(5), 2, -8},
        {"xor, period 2 right 1", xorRule(), 2, -1},
        {"stored 1, period 3", storedRuleOne(), 3, 0},
        {"random 6, period 3 left 2", randomRule(6), 3, 2},
    };
}

// The brute force tries all 2^n rings of each length: 16382 rings up to length 13, 4094 up to
// length 11, where each ring takes two or three generations.
int bruteLength(int period) { return period == 1 ? 13 : 11; }

TEST(RingCounts, AgreeWithEveryRingSteppedByHand) {
    for (const PatternCase& c : patternCases()) {
        const LocalRule power = rulePower(c.rule, c.period);
        const Subdiagram diagram(power, c.shift);
        NoProgress quiet;
        const CycleCore core = cycleCore(diagram, quiet);
        ASSERT_EQ(core.outcome, Outcome::complete) << c.name;
        const int maxLength = bruteLength(c.period);
        const RingCounts counts = countRings(diagram, core, maxLength, quiet);
        ASSERT_EQ(counts.outcome, Outcome::complete) << c.name;
        // Turns the numbers of rings into numbers of distinct cycles, with rotations and repeats
        // of shorter cycles taken out.
        const std::vector<uint64_t> cycles = primitiveCycles(counts.rings);
        for (int n = 1; n <= maxLength; ++n) {
            uint64_t rings = 0, primitive = 0;
            for (uint64_t bits = 0; bits < (uint64_t{1} << n); ++bits) {
                const Word x = wordOf(bits, n);
                if (!repeatsShifted(c.rule, x, c.period, c.shift)) continue;
                ++rings;
                // Counts only rings that don't repeat a shorter block; 0101 has least period 2 and
                // is left out at n = 4.
                primitive += leastPeriod(x) == n;
            }
            EXPECT_EQ(counts.rings[n], rings) << c.name << " L=" << n;
            // A primitive cycle of n cells appears as n different rings, one for each rotation, so
            // the division is exact. Under the identity, n = 3 has 8 rings, 6 of them primitive,
            // which makes 2 cycles.
            EXPECT_EQ(cycles[n], primitive / n) << c.name << " L=" << n;
        }
    }
}

TEST(RingCounts, ClosedWalksNodeByNodeAgreeWithTheWalks) {
    // At period 3 rings of up to 32 cells are counted node by node; the walks count them too.
    NoProgress quiet;
    struct Case {
        RuleTable rule;
        int shift;
    };
    for (const Case& c : {Case{storedRuleOne(), 0}, Case{storedRuleOne(), 1}, Case{randomRule(1), 1},
                          Case{randomRule(2), 2}, Case{randomRule(3), 0},
                          Case{bornLiveRule("110100110", "010111000"), -2}}) {
        const LocalRule power = rulePower(c.rule, 3);
        const Subdiagram diagram(power, c.shift);
        const CycleCore core = cycleCore(diagram, quiet);
        ASSERT_EQ(core.outcome, Outcome::complete);
        // Two ways of counting check each other here, since stepping all 2^32 rings of 32 cells
        // one by one is out of reach.
        const RingCounts walked = countRingsByWalks(diagram, core, 32, quiet);
        ASSERT_EQ(walked.outcome, Outcome::complete);
        EXPECT_EQ(countRings(diagram, core, 32, quiet).rings, walked.rings) << c.shift;
    }
}

TEST(RingCounts, ExactUpToTheLongestRing) {
    NoProgress quiet;
    struct Case {
        RuleTable rule;
        int period;
        int shift;
        bool everything;  // every ring, else only the all-0 ring
    };
    // Copying from three cells to the left moves any ring right by 3, so shift -3 admits them all.
    // The zero rule leaves only zeros after one generation, so whatever the shift, only the all-0
    // ring returns.
    for (const Case& c : {Case{identityRule(), 1, 0, true}, Case{copyRule(-3), 1, -3, true},
                          Case{zeroRule(), 1, 0, false}, Case{zeroRule(), 2, -5, false}}) {
        const LocalRule power = rulePower(c.rule, c.period);
        const Subdiagram diagram(power, c.shift);
        const CycleCore core = cycleCore(diagram, quiet);
        const RingCounts counts = countRings(diagram, core, MAX_RING_LENGTH, quiet);
        ASSERT_EQ(counts.outcome, Outcome::complete);
        for (int n = 1; n <= MAX_RING_LENGTH; ++n)
            EXPECT_EQ(counts.rings[n], c.everything ? uint64_t{1} << n : 1) << n;
    }
}

TEST(RingCounts, SayWhenTheCoreIsTooLargeToCount) {
    // Under the identity every block of 16 cells lies on a cycle of the period-2 diagram.
    NoProgress quiet;
    const LocalRule power = rulePower(identityRule(), 2);
    const Subdiagram diagram(power, 0);
    const CycleCore core = cycleCore(diagram, quiet);
    // Finding the core succeeds; it is the counting below that meets its bound.
    ASSERT_EQ(core.outcome, Outcome::complete);
    EXPECT_EQ(core.cycleNodeCount(), 65536u);
    const RingCounts counts = countRings(diagram, core, 32, quiet);
    EXPECT_EQ(counts.outcome, Outcome::boundReached);
    // The identity really has 32 rings of 5 cells, so the 0 means not counted. Callers must look
    // at the outcome before they read the counts.
    EXPECT_EQ(counts.rings[5], 0u);  // nothing guessed
}

// The Lyndon words of lengths 1 ... maxLength that repeat as asked, shortest first, each
// length in lexicographic order.
std::vector<Word> bruteCycles(const PatternCase& c, int maxLength) {
    std::vector<Word> found;
    for (int n = 1; n <= maxLength; ++n)
        for (uint64_t bits = 0; bits < (uint64_t{1} << n); ++bits) {
            Word x(n);
            // With the first cell as the highest bit, counting upwards gives lexicographic order,
            // so the list needs no sorting to match the search's order.
            for (int k = 0; k < n; ++k) x[k] = (bits >> (n - 1 - k)) & 1;  // first cell highest
            // Keeps one word for each cycle: of 001, 010 and 100 only 001 is its own least
            // rotation. The two cheap tests come first, so that few words have to be stepped.
            if (leastPeriod(x) == n && isLeastRotation(x) && repeatsShifted(c.rule, x, c.period, c.shift))
                found.push_back(x);
        }
    return found;
}

TEST(ShortestCycles, AreTheShortestPatternsEachOnce) {
    for (const PatternCase& c : patternCases()) {
        const LocalRule power = rulePower(c.rule, c.period);
        const Subdiagram diagram(power, c.shift);
        NoProgress quiet;
        const CycleCore core = cycleCore(diagram, quiet);
        const int maxLength = bruteLength(c.period);
        const std::vector<Word> expected = bruteCycles(c, maxLength);
        // There are only 16382 words of up to 13 cells, so a limit of 100000 cannot cut the list
        // short.
        const CycleList all = shortestCycles(diagram, core, 100000, maxLength, quiet);
        ASSERT_EQ(all.outcome, Outcome::complete) << c.name;
        EXPECT_EQ(all.cycles, expected) << c.name;
        for (const Cells& w : all.cycles) EXPECT_TRUE(isCycleOf(diagram, w)) << c.name;

        const CycleList few = shortestCycles(diagram, core, 5, maxLength, quiet);
        // Some cases have fewer than five cycles; the zero rule has just one, the single cell 0.
        const size_t n = std::min<size_t>(5, expected.size());
        // A small limit must keep the first cycles in the same order, not just any five.
        EXPECT_EQ(few.cycles, std::vector<Word>(expected.begin(), expected.begin() + n)) << c.name;
    }
}

TEST(ShortestCycles, SayWhenTheSearchRanOutOfWork) {
    NoProgress quiet;
    const LocalRule power = rulePower(randomRule(1), 1);
    const Subdiagram diagram(power, 0);
    const CycleCore core = cycleCore(diagram, quiet);
    // The last argument bounds the work. With only 10 the search has to give up, and the outcome
    // tells its short list from a finished one.
    EXPECT_EQ(shortestCycles(diagram, core, 40, 32, quiet, 10).outcome, Outcome::boundReached);
}

}  // namespace
}  // namespace kesh::debruijn::test
