/*
 * Runs generationStep on the four lattice geometries and compares the cells with a cell-by-cell
 * reference, or with a shift worked out from the neighbour offsets. The geometry is picked by
 * s.dn, and the rule must be in ruleTable before the step, which randomState and copyRule see to.
 * The step overwrites s.cells, so the expected values or a copy of the ring have to be taken
 * first. The last test checks the coordinate-to-index functions on which the reference itself
 * stands, so it needs no kernel choice.
 */
#include <gtest/gtest.h>

#include "tests/evolve/fixtures.h"
#include "tests/evolve/reference_step.h"

namespace kesh::test {
namespace {

using LatticeStep = EveryKernel;
KESH_FOR_EVERY_KERNEL(LatticeStep);

constexpr int LATTICES[] = {2, 3, 4, 7};

TEST_P(LatticeStep, RandomRulesMatchTheReference) {
    for (int dn : LATTICES) {
        for (uint32_t seed : {1u, 2u}) {
            ProgramState s = randomState(seed);
            s.dn = static_cast<int16_t>(dn);
            // Scheme 5 would scatter the cells, so a lattice step that wrongly followed co would
            // leave cells different from nextCells and fail the second check below.
            s.co = 5;  // not used off the ring
            // The second pass starts from the cells the first one wrote back, so it also covers
            // stepping the step's own output.
            for (int generation = 0; generation < 2; ++generation) {
                const std::vector<uint8_t> want = referenceLattice(s, dn);
                generationStep(s, RING_SIZE);
                EXPECT_EQ(firstCells(s.nextCells, RING_SIZE), want) << "dn " << dn;
                EXPECT_EQ(firstCells(s.cells, RING_SIZE), want) << "dn " << dn;
            }
        }
    }
}

TEST_P(LatticeStep, EachCopyRuleMovesTheLatticeByItsNeighbour) {
    // The rule that copies the cell read as bit b moves every cell in from that neighbour:
    // a wrong bit position or a wrong wrap shows as a wrong shift.
    for (int dn : LATTICES) {
        const auto neighbours = latticeNeighbours(dn);
        for (int b = 0; b < 9; ++b) {
            ProgramState s = randomState(21);
            s.dn = static_cast<int16_t>(dn);
            copyRule(s, b);
            const auto before = s.cells;
            generationStep(s, RING_SIZE);
            // The offsets are listed bit 8 first, so bit b sits at index 8 - b. With dn 2 and b 0
            // that is neighbours[8], the offset (1, -1): cell 0 must take the old value of cell 1
            // + 128 * 127 = 16257.
            for (int i = 0; i < RING_SIZE; ++i)
                ASSERT_EQ(s.cells[i], before[latticeNeighbour(dn, i, neighbours[8 - b])])
                    << "dn " << dn << ", bit " << b << ", cell " << i;
        }
    }
}

TEST_P(LatticeStep, TheCentreIsBitFourInTheMooreLatticeAndBitZeroInTheOthers) {
    for (int dn : LATTICES) {
        ProgramState s = randomState(22);
        s.dn = static_cast<int16_t>(dn);
        copyRule(s, dn == 2 ? 4 : 0);
        const auto before = s.cells;
        generationStep(s, RING_SIZE);
        EXPECT_EQ(s.cells, before) << dn;
    }
}

// A lattice needs the full ring, unlike the ring geometry, which accepts a shorter n. Both arrays
// are compared, because the step must give up before it computes anything, not just skip the
// write-back.
TEST_P(LatticeStep, NoGeometryOrTooShortARingLeavesEverything) {
    struct Case {
        int dn, n;
    } cases[] = {{5, RING_SIZE}, {6, RING_SIZE}, {0, RING_SIZE}, {8, RING_SIZE}, {-1, RING_SIZE},
                 {2, RING_SIZE - 1}, {3, 100}, {4, 1}, {7, 0}};
    for (const Case& c : cases) {
        ProgramState s = randomState(23);
        s.dn = static_cast<int16_t>(c.dn);
        const ProgramState before = s;
        generationStep(s, static_cast<int16_t>(c.n));
        EXPECT_EQ(s.cells, before.cells) << "dn " << c.dn << ", n " << c.n;
        EXPECT_EQ(s.nextCells, before.nextCells) << "dn " << c.dn << ", n " << c.n;
    }
}

// The first coordinate runs fastest. In three dimensions the index is x + 32y + 1024z, so (0, 33,
// 17) wraps to (0, 1, 1) and gives 32 + 1024. In four it is x + 16y + 128z + 2048w.
TEST(LatticeIndex, CoordinatesWrapAroundEveryAxis) {
    struct Case {
        int got, want;
    } cases[] = {
        {index2d(0, 0), 0},           {index2d(127, 127), 16383}, {index2d(-1, 0), 127},
        {index2d(128, 0), 0},         {index2d(0, -1), 16256},     {index2d(-128, -128), 0},
        {index2d(5, 130), 5 + 256},   {index3d(-1, -1, -1), 16383}, {index3d(32, 0, 0), 0},
        {index3d(1, 2, 3), 1 + 64 + 3072}, {index3d(0, 0, 16), 0}, {index3d(0, 33, 17), 32 + 1024},
        {index4d(-1, 0, 0, 0), 15},   {index4d(0, -1, 0, 0), 112}, {index4d(0, 0, -1, 0), 1920},
        {index4d(0, 0, 0, -1), 14336}, {index4d(16, 8, 16, 8), 0}, {index4d(1, 2, 3, 4), 1 + 32 + 384 + 8192},
    };
    for (const Case& c : cases) EXPECT_EQ(c.got, c.want);
}

}  // namespace
}  // namespace kesh::test
