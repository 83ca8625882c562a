// Attractor basins of small rings against the state graph built state by state, and the
// facts that tie them to the de Bruijn counts.
#include <gtest/gtest.h>

#include <map>

#include "debruijn/ancestors.h"
#include "debruijn/basins.h"
#include "debruijn/word_ring.h"
#include "debruijn/ring_counts.h"
#include "tests/debruijn/brute_force.h"

namespace kesh::debruijn::test {
namespace {

// The name goes only into failure messages. It is a bare pointer, so give it a string literal or
// something else that outlives the rule list.
struct NamedRule {
    const char* name;
    RuleTable rule;
};

// The last rule reads bits 3, 2 and 1 of the table index as its three cells, weighted 4, 2 and 1.
// Index 6 has bits 2 and 1 set, which makes neighbourhood 3, and bit 3 of 110 is 1, so the new
// cell is 1.
std::vector<NamedRule> basinRules() {
    return {{"identity", identityRule()},       {"shift", copyRule(1)},
            {"zero", zeroRule()},               {"elementary 30", elementaryRule(30)},
            {"elementary 90", elementaryRule(90)}, {"elementary 110", elementaryRule(110)},
            {"elementary 184", elementaryRule(184)}, {"stored 1", storedRuleOne()},
            {"random", randomRule(11)},
            // Patterns that move as they change: cycles of states that are rotations of one
            // another, and cycles that close only after several turns of the ring.
            {"shift by two", copyRule(2)},
            {"elementary 110 two cells over",
             ruleOf([](int i) { return (110 >> (4 * bit(i, 3) + 2 * bit(i, 2) + bit(i, 1))) & 1; })}};
}

// The state graph of the ring of n cells, each state stepped cell by cell.
BasinSummary bruteBasins(const RuleTable& rule, int n) {
    const uint64_t states = uint64_t{1} << n;
    std::vector<uint64_t> next(states), indegree(states, 0);
    // The inner assignment stores the successor, and its value then picks the in-degree to raise.
    // After this loop the in-degrees sum to 2^n, one for each state.
    for (uint64_t x = 0; x < states; ++x) ++indegree[next[x] = bitsOf(ringStep(rule, wordOf(x, n)))];
    // A state is on a cycle when stepping it 2^n times brings it back.
    std::vector<bool> onCycle(states, false);
    // No run-in to a cycle can be as long as 2^n steps, so y is sure to lie on a cycle by then,
    // wherever x began. The second loop marks that whole cycle; it tests at the end so that a
    // fixed point, whose successor is itself, is still marked once.
    for (uint64_t x = 0; x < states; ++x) {
        uint64_t y = x;
        // This makes the work grow as 4^n: at n = 12 it is 4096 times 4096, about 16.8 million
        // steps for one rule. Keep the lengths passed in small.
        for (uint64_t k = 0; k < states; ++k) y = next[y];
        uint64_t z = y;
        do {
            onCycle[z] = true;
            z = next[z];
        } while (z != y);
    }
    BasinSummary b;
    b.length = n;
    std::map<uint64_t, size_t> attractorOf;  // least cycle state -> place
    // States are taken in rising order, so the first unseen state of a cycle is its least one.
    // Attractors are therefore listed by least state, and expectSame, which compares place by
    // place, relies on that order.
    for (uint64_t x = 0; x < states; ++x) {
        if (!onCycle[x] || attractorOf.count(x)) continue;
        Attractor a{static_cast<uint32_t>(x), 0, 0, 0, 0};
        uint64_t z = x;
        do {
            ++a.period;
            z = next[z];
            // The size is read before the push below, so it is already the index this attractor
            // will get. The start state x is entered last, when the walk comes back to it.
            attractorOf[z] = b.attractors.size();
        } while (z != x);
        b.attractors.push_back(a);
        b.cycleStates += a.period;
    }
    // Cycle states count into their own basin at distance 0, so the basins sum to 2^n. For the
    // zero rule on 3 cells, state 0 gets basin 8, gardens 7 and transient 1.
    for (uint64_t x = 0; x < states; ++x) {
        uint32_t distance = 0;
        uint64_t z = x;
        while (!onCycle[z]) z = next[z], ++distance;
        Attractor& a = b.attractors[attractorOf[z]];
        ++a.basin;
        a.gardens += indegree[x] == 0;
        a.transient = std::max(a.transient, distance);
        b.longestTransient = std::max(b.longestTransient, distance);
        b.gardens += indegree[x] == 0;
    }
    b.attractorCount = b.attractors.size();
    // The ordered map gives the in-degrees in rising order, with entries only for degrees that
    // occur. The zero rule on 3 cells gives {0, 7} and {8, 1}.
    std::map<uint64_t, uint64_t> histogram;
    for (uint64_t d : indegree) ++histogram[d];
    for (const auto& [d, count] : histogram) b.inDegrees.push_back({d, count});
    return b;
}

// The size assertions come before the loops that index both lists. A failed ASSERT leaves only
// this helper, so the calling test goes on to its next rule or length.
void expectSame(const BasinSummary& got, const BasinSummary& want, const std::string& what) {
    ASSERT_EQ(got.outcome, Outcome::complete) << what;
    ASSERT_EQ(got.attractors.size(), want.attractors.size()) << what;
    for (size_t k = 0; k < want.attractors.size(); ++k) {
        const Attractor &g = got.attractors[k], &w = want.attractors[k];
        EXPECT_EQ(g.state, w.state) << what << " #" << k;
        EXPECT_EQ(g.period, w.period) << what << " #" << k;
        EXPECT_EQ(g.basin, w.basin) << what << " #" << k;
        EXPECT_EQ(g.gardens, w.gardens) << what << " #" << k;
        EXPECT_EQ(g.transient, w.transient) << what << " #" << k;
    }
    EXPECT_EQ(got.attractorCount, want.attractorCount) << what;
    EXPECT_EQ(got.cycleStates, want.cycleStates) << what;
    EXPECT_EQ(got.gardens, want.gardens) << what;
    EXPECT_EQ(got.longestTransient, want.longestTransient) << what;
    ASSERT_EQ(got.inDegrees.size(), want.inDegrees.size()) << what;
    for (size_t k = 0; k < want.inDegrees.size(); ++k) {
        EXPECT_EQ(got.inDegrees[k].degree, want.inDegrees[k].degree) << what;
        EXPECT_EQ(got.inDegrees[k].states, want.inDegrees[k].states) << what;
    }
}

TEST(WordRingRule, StepsRingsAsCellByCell) {
    Random random(4);
    for (const NamedRule& r : basinRules()) {
        const WordRingRule packed(r.rule);
        // Lengths 1 and 2 are shorter than the three cells an elementary rule reads, so there the
        // window wraps round and meets the same cell twice.
        for (int n = 1; n <= MAX_PACKED_RING; ++n)
            for (int k = 0; k < 20; ++k) {
                uint64_t x = 0;
                for (int j = 0; j < n; ++j) x |= uint64_t{random.rand() % 2u} << j;
                ASSERT_EQ(packed.step(x, n), bitsOf(ringStep(r.rule, wordOf(x, n)))) << r.name << " n=" << n;
            }
    }
}

TEST(Basins, AgreeWithTheStateGraphOnSmallRings) {
    for (const NamedRule& r : basinRules())
        for (int n = 1; n <= 12; ++n) {
            NoProgress quiet;
            expectSame(basinsOf(r.rule, n, quiet), bruteBasins(r.rule, n), std::string(r.name) + " L=" + std::to_string(n));
        }
}

TEST(Basins, CrossChecksUpToTwentyCells) {
    NoProgress quiet;
    for (int n = 13; n <= 20; ++n) {
        const uint64_t states = uint64_t{1} << n;
        const BasinSummary identity = basinsOf(identityRule(), n, quiet);
        // Under the identity every state is its own fixed point, which makes 2^n attractors with a
        // basin of one state each.
        ASSERT_EQ(identity.attractorCount, states);
        for (const Attractor& a : identity.attractors) ASSERT_TRUE(a.period == 1 && a.basin == 1);

        const BasinSummary shift = basinsOf(copyRule(1), n, quiet);
        // A shift permutes the states, so each one lies on a cycle and no basin holds more than
        // its cycle.
        ASSERT_EQ(shift.cycleStates, states);
        for (const Attractor& a : shift.attractors) ASSERT_EQ(a.basin, a.period);

        const BasinSummary zero = basinsOf(zeroRule(), n, quiet);
        ASSERT_EQ(zero.attractors.size(), 1u);
        EXPECT_EQ(zero.attractors[0].period, 1u);
        EXPECT_EQ(zero.attractors[0].basin, states);
        EXPECT_EQ(zero.inDegrees.back().degree, states);  // every state's successor is 0

        for (const RuleTable& rule : {storedRuleOne(), elementaryRule(110), randomRule(11)}) {
            const BasinSummary b = basinsOf(rule, n, quiet);
            ASSERT_EQ(b.outcome, Outcome::complete);
            // The states of period 1 are the rings of the still-life subdiagram.
            uint64_t fixed = 0, basins = 0;
            // Each state runs into exactly one cycle, so the basin sizes must add up to 2^n.
            for (const Attractor& a : b.attractors) fixed += a.period == 1, basins += a.basin;
            EXPECT_EQ(basins, states);
            // One step of the rule with shift 0 asks for rings that map to themselves. The count
            // must match single states, so rotations of one pattern count separately.
            const LocalRule power = rulePower(rule, 1);
            const Subdiagram still(power, 0);
            const CycleCore core = cycleCore(still, quiet);
            EXPECT_EQ(countRings(still, core, n, quiet).rings[n], fixed) << n;
            // A state without predecessor is one whose ancestors are none.
            const WordRingRule packed(rule);
            // Marking each successor leaves unmarked exactly the states that nothing steps to.
            std::vector<bool> image(states, false);
            for (uint64_t x = 0; x < states; ++x) image[packed.step(x, n)] = true;
            EXPECT_EQ(b.gardens, static_cast<uint64_t>(std::count(image.begin(), image.end(), false)));
            Random random(static_cast<uint32_t>(n));
            for (int k = 0; k < 12; ++k) {
                // The mask keeps the low n bits of the joined draws, so y is a valid index into
                // image.
                const uint64_t y = (static_cast<uint64_t>(random.rand()) << 15 | static_cast<uint64_t>(random.rand())) & (states - 1);
                EXPECT_EQ(countAncestors(rule, wordOf(y, n), quiet).count.isZero(), !image[y]) << n;
            }
        }
    }
}

TEST(Basins, SayWhenTheyCannotListEveryAttractorOrWereStopped) {
    NoProgress quiet;
    // The identity on 10 cells has 1024 attractors, just over the bound of 1000. The list then
    // stays empty while the count is still exact, so check the outcome before reading the list.
    const BasinSummary many = basinsOf(identityRule(), 10, quiet, 1000);
    EXPECT_EQ(many.outcome, Outcome::boundReached);
    EXPECT_TRUE(many.attractors.empty());
    EXPECT_EQ(many.attractorCount, 1024u);
    // Lengths just outside the accepted range, 0 and one above the maximum, report the same
    // outcome as a full list.
    EXPECT_EQ(basinsOf(identityRule(), 0, quiet).outcome, Outcome::boundReached);
    EXPECT_EQ(basinsOf(identityRule(), MAX_BASIN_RING + 1, quiet).outcome, Outcome::boundReached);
    struct StopAtOnce final : Progress {
        bool proceed(uint64_t, uint64_t) override { return false; }
    } stop;
    EXPECT_EQ(basinsOf(storedRuleOne(), 22, stop).outcome, Outcome::stopped);
}

// One workspace through rules and lengths in turn (a survey thread's rows) gives every basin
// count and attractor that a walk of its own gives; a stop while the necklaces of a long ring
// are being made leaves the workspace fit for the next walk.
TEST(Basins, AWorkspaceKeptFromWalkToWalkChangesNoNumber) {
    NoProgress quiet;
    struct StopAtOnce final : Progress {
        // The largest value stands for "not asked yet", so only the first call's progress is kept.
        uint64_t firstDone = UINT64_MAX;
        bool proceed(uint64_t done, uint64_t) override {
            if (firstDone == UINT64_MAX) firstDone = done;
            return false;
        }
    } stop;
    BasinWorkspace workspace;
    EXPECT_EQ(basinsOf(storedRuleOne(), 26, stop, workspace).outcome, Outcome::stopped);
    EXPECT_EQ(stop.firstDone, 0u);  // asked before a single state was stepped
    // The order matters: the same length under new rules, then a shorter ring, then a longer one,
    // all after the stopped walk at 26. Entries left over from an earlier walk would show up as
    // different numbers.
    const std::pair<RuleTable, int> walks[] = {{storedRuleOne(), 12}, {elementaryRule(110), 12}, {randomRule(5), 12},
                                               {randomRule(5), 9},   {identityRule(), 9},       {storedRuleOne(), 14}};
    for (const auto& [rule, length] : walks) {
        const BasinSummary alone = basinsOf(rule, length, quiet), kept = basinsOf(rule, length, quiet, workspace);
        SCOPED_TRACE("length " + std::to_string(length));
        EXPECT_EQ(kept.outcome, alone.outcome);
        EXPECT_EQ(kept.attractorCount, alone.attractorCount);
        EXPECT_EQ(kept.cycleStates, alone.cycleStates);
        EXPECT_EQ(kept.gardens, alone.gardens);
        EXPECT_EQ(kept.longestTransient, alone.longestTransient);
        ASSERT_EQ(kept.attractors.size(), alone.attractors.size());
        for (size_t k = 0; k < kept.attractors.size(); ++k) {
            EXPECT_EQ(kept.attractors[k].state, alone.attractors[k].state);
            EXPECT_EQ(kept.attractors[k].basin, alone.attractors[k].basin);
            EXPECT_EQ(kept.attractors[k].gardens, alone.attractors[k].gardens);
        }
    }
}

TEST(Basins, OrderedByBasinSize) {
    // The basin of 7 comes first. The two basins of 3 tie, and the lower state goes first: 1
    // before 5, although 5 stands earlier in the input.
    const std::vector<Attractor> sorted = byBasinSize({{5, 1, 3, 0, 0}, {2, 1, 7, 0, 0}, {1, 2, 3, 0, 0}});
    EXPECT_EQ(sorted[0].state, 2u);
    EXPECT_EQ(sorted[1].state, 1u);
    EXPECT_EQ(sorted[2].state, 5u);
}

}  // namespace
}  // namespace kesh::debruijn::test
