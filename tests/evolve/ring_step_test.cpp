#include <gtest/gtest.h>

#include "tests/evolve/fixtures.h"
#include "tests/evolve/reference_step.h"

namespace kesh::test {
namespace {

using RingStep = EveryKernel;
KESH_FOR_EVERY_KERNEL(RingStep);

// One in-place step of the first n cells matches the reference, and nothing past n moves.
void expectStepLikeReference(ProgramState& s, int n, const std::string& label) {
    const ProgramState before = s;
    const std::vector<uint8_t> want = referenceRing(s, n);
    generationStep(s, static_cast<int16_t>(n));
    EXPECT_EQ(firstCells(s.nextCells, n), want) << label;
    EXPECT_EQ(firstCells(s.cells, n), want) << label;
    EXPECT_TRUE(std::equal(s.cells.begin() + n, s.cells.end(), before.cells.begin() + n)) << label;
    EXPECT_TRUE(std::equal(s.nextCells.begin() + n, s.nextCells.end(), before.nextCells.begin() + n)) << label;
}

TEST_P(RingStep, RandomRulesAndRingsMatchTheReference) {
    for (uint32_t seed : {1u, 2u, 3u, 77u}) {
        ProgramState s = randomState(seed);
        for (int generation = 0; generation < 3; ++generation) expectStepLikeReference(s, RING_SIZE, "seed " + std::to_string(seed));
    }
}

TEST_P(RingStep, ACopyRuleShiftsTheRingByItsOffset) {
    // The rule that copies cell i+d (bit 4-d of the index) moves the ring by -d, the cells
    // at the ends coming round: a wrong bit position or halo shows as a wrong shift.
    for (int d = -4; d <= 4; ++d) {
        ProgramState s = randomState(5);
        copyRule(s, 4 - d);
        const auto before = s.cells;
        generationStep(s, RING_SIZE);
        for (int i = 0; i < RING_SIZE; ++i)
            ASSERT_EQ(s.cells[i], before[(i + d + RING_SIZE) % RING_SIZE]) << "offset " << d << " cell " << i;
    }
}

TEST_P(RingStep, ASingleLiveCellAnywhere) {
    for (int position : {0, 1, 7, 8, 63, 64, 16319, 16383}) {
        ProgramState s = randomState(9);
        s.cells.fill(0);
        s.cells[position] = 1;
        s.ruleText[0] = '0';  // a quiet background, so the neighbourhood of the 1 is what shows
        buildRuleTable(s);
        expectStepLikeReference(s, RING_SIZE, "one at " + std::to_string(position));
        EXPECT_GT(std::count(s.cells.begin(), s.cells.end(), 1), 0) << position;
    }
}

TEST_P(RingStep, EveryRuleEntryIsReadFromItsOwnNeighbourhoods) {
    // Each neighbourhood occurs 32 times in the de Bruijn ring, so the rule with the single
    // entry k set gives exactly 32 ones, at the cells whose neighbourhood is k.
    ProgramState s = randomState(3);
    deBruijnRing(s);
    expectStepLikeReference(s, RING_SIZE, "random rule");
    for (int k = 0; k < RULE_SIZE; ++k) {
        deBruijnRing(s);
        setRule(s, [k](int entry) { return entry == k; });
        const std::vector<uint8_t> want = referenceRing(s, RING_SIZE);
        generationStep(s, RING_SIZE);
        ASSERT_EQ(std::count(s.cells.begin(), s.cells.end(), 1), 32) << "entry " << k;
        ASSERT_EQ(firstCells(s.cells, RING_SIZE), want) << "entry " << k;
    }
}

TEST_P(RingStep, FollowsARuleEditedBetweenTwoSteps) {
    ProgramState s = randomState(4);
    expectStepLikeReference(s, RING_SIZE, "before the edit");
    for (int k : {0, 17, 255, 256, 511}) {
        s.ruleText[k] = s.ruleText[k] == '1' ? '0' : '1';
        buildRuleTable(s);
        expectStepLikeReference(s, RING_SIZE, "ruleText entry " + std::to_string(k) + " edited");
    }
    // The step reads ruleTable itself, also when it is written directly.
    s.ruleTable[300] ^= 1;
    expectStepLikeReference(s, RING_SIZE, "ruleTable entry edited");
}

TEST_P(RingStep, RingsOfEveryLengthWrapAtTheirOwnEnd) {
    for (int n : {2, 3, 5, 8, 9, 16, 63, 64, 65, 66, 67, 68, 69, 70, 71, 72, 100, 1000, 1003, 4097, 16376, 16381, 16383, 16384}) {
        ProgramState s = randomState(static_cast<uint32_t>(n));
        expectStepLikeReference(s, n, "n = " + std::to_string(n));
        expectStepLikeReference(s, n, "n = " + std::to_string(n) + ", second step");
    }
}

TEST_P(RingStep, ASingleCellReadsItselfNineTimes) {
    for (uint8_t cell : {uint8_t{0}, uint8_t{1}}) {
        ProgramState s = randomState(6);
        s.ruleText[0] = '1';
        s.ruleText[511] = '0';
        buildRuleTable(s);
        s.cells[0] = cell;
        generationStep(s, 1);
        EXPECT_EQ(s.cells[0], cell == 0 ? 1 : 0);
        EXPECT_EQ(s.nextCells[0], s.cells[0]);
    }
}

TEST_P(RingStep, RingLengthsOutsideTheRing) {
    // n <= 0 leaves everything as it was; n beyond the ring steps the whole ring and never
    // reads or writes past it.
    for (int16_t n : {int16_t{0}, int16_t{-1}, int16_t{-32768}}) {
        ProgramState s = randomState(8);
        const ProgramState before = s;
        generationStep(s, n);
        EXPECT_EQ(s.cells, before.cells) << n;
        EXPECT_EQ(s.nextCells, before.nextCells) << n;
    }
    for (int16_t n : {int16_t{16385}, int16_t{32767}}) {
        ProgramState s = randomState(8);
        const std::vector<uint8_t> want = referenceRing(s, RING_SIZE);
        generationStep(s, n);
        EXPECT_EQ(firstCells(s.cells, RING_SIZE), want) << n;
    }
}

}  // namespace
}  // namespace kesh::test
