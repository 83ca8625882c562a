// Patterns loaded into the ring behave there as the periodic configurations they stand for.
#include <gtest/gtest.h>

#include "debruijn/ancestors.h"
#include "debruijn/cycle_list.h"
#include "debruijn/pattern_load.h"
#include "tests/debruijn/brute_force.h"

namespace kesh::debruijn::test {
namespace {

Word ringOf(const ProgramState& state) { return Word(state.cells.begin(), state.cells.end()); }
// The ring must hold at least 320 cells.
Word windowOf(const Word& ring) { return Word(ring.begin(), ring.begin() + 320); }

TEST(LoadPeriodic, RepeatsThePatternOnBothSidesOfTheWindow) {
    // Patterns shorter than the 320-cell window, just as long, and longer than it.
    for (size_t length : {1u, 3u, 64u, 320u, 333u}) {
        Cells pattern(length);
        Random random(static_cast<uint32_t>(length));
        for (auto& c : pattern) c = static_cast<uint8_t>(random.rand() % 2);
        ProgramState state;
        loadPeriodic(state, pattern);
        // Signed, so that cells left of 0 index correctly: for i = -1 and n = 3, i % n is -1, and
        // adding 3 gives pattern[2].
        const int n = static_cast<int>(length);
        // Read from far left of the window to far right of it, across cell 0.
        for (int i = -8000; i < 8000; ++i)
            ASSERT_EQ(state.cells[(i + RING_SIZE) % RING_SIZE], pattern[((i % n) + n) % n]) << length << " " << i;
    }
}

TEST(LoadPeriodic, AStillLifeStandsStillAndAMovingOneMoves) {
    struct Case {
        RuleTable rule;
        int period;
        int shift;
    };
    const RuleTable storedThree = bornLiveRule("101100110", "100101101");
    for (const Case& c : {Case{storedRuleOne(), 1, 0}, Case{storedRuleOne(), 2, 0}, Case{storedRuleOne(), 1, 1},
                          Case{storedThree, 1, -2}, Case{storedRuleOne(), 2, -5}}) {
        NoProgress quiet;
        const LocalRule power = rulePower(c.rule, c.period);
        const Subdiagram diagram(power, c.shift);
        // At most 6 cycles of at most 24 cells each.
        const CycleList list = shortestCycles(diagram, cycleCore(diagram, quiet), 6, 24, quiet);
        ASSERT_GE(list.cycles.size(), 2u);  // more than a constant line
        for (const Cells& pattern : list.cycles) {
            ProgramState state;
            loadPeriodic(state, pattern);
            Word ring = ringOf(state);
            const Word start = windowOf(ring);
            // Ten rounds at period 2 are 20 steps of a rule reaching 4 cells, so the window
            // depends on 80 cells to either side. The line must repeat at least that far out.
            for (int round = 1; round <= 10; ++round) {
                // Stepped with the rule itself and not with its power, so the check doesn't lean
                // on what produced the cycles.
                ring = ringSteps(c.rule, ring, c.period);
                // After `round` periods the window holds what stood round * shift cells to the right.
                Word expected(320);
                // The loaded state is not stepped, so it still holds the starting line. A negative
                // shift runs left of cell 0: shift -5 at round 10 puts j = 0 at -50, which wraps
                // to RING_SIZE - 50.
                for (int j = 0; j < 320; ++j)
                    expected[j] = state.cells[((j + round * c.shift) % RING_SIZE + RING_SIZE) % RING_SIZE];
                ASSERT_EQ(windowOf(ring), expected) << "round " << round;
            }
            if (c.shift == 0) {
                EXPECT_EQ(windowOf(ring), start);
            }
        }
    }
}

TEST(LoadPeriodic, OneStepOfALoadedAncestorGivesTheLineBack) {
    const RuleTable rule = storedRuleOne();
    Word x(320);
    Random random(11);
    for (auto& c : x) c = static_cast<uint8_t>(random.rand() % 2);
    // Made by stepping x, so the line surely has an ancestor. The search may find another one than
    // x, which is why x itself isn't compared.
    const Word line = ringStep(rule, x);
    NoProgress quiet;
    const AncestorSearch search = findAncestor(rule, line, quiet);
    ASSERT_TRUE(search.ancestor);
    ProgramState state;
    loadPeriodic(state, *search.ancestor);
    EXPECT_EQ(windowOf(ringOf(state)), *search.ancestor);
    // The line came from a ring of 320 cells, where cell 0 also reads cells 316 to 319. In the
    // large ring those must stand just left of cell 0, where the repeated pattern puts them.
    EXPECT_EQ(windowOf(ringStep(rule, ringOf(state))), line);
}

}  // namespace
}  // namespace kesh::debruijn::test
