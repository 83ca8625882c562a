/*
 * Checks how a new generation travels from nextCells back into cells under the schemes 0 to 6, and
 * that other scheme numbers leave cells alone. One test hands writeBack plain buffers; the others
 * go through generationStep, which computes nextCells first and then writes it back as s.co says.
 * Expected values come from referenceRing followed by referenceWriteBack, or from a property of
 * the scheme such as an unchanged number of ones. The step works in place, so whatever is compared
 * with the old ring has to be saved before it.
 */
#include <gtest/gtest.h>

#include "evolve/write_back.h"
#include "tests/evolve/fixtures.h"
#include "tests/evolve/reference_step.h"

namespace kesh::test {
namespace {

using WriteBack = EveryKernel;
// Runs each TEST_P below under both kernel choices. The fixture goes back to the widest kernels
// after each test, so a baseline run does not affect later suites.
KESH_FOR_EVERY_KERNEL(WriteBack);

TEST_P(WriteBack, EveryCellLandsWhereItsSchemeSendsIt) {
    // Labelled generations, the low and then the high byte of each cell's own position, so
    // the two runs together name the source of every cell written.
    for (int co = -1; co <= 7; ++co) {
        // Lengths such as 5 or 1001 cut the last block short and make sources and exchanges wrap
        // at n, while 16384 is the whole ring.
        for (int n : {1, 3, 5, 17, 1000, 1001, 16383, 16384}) {
            for (int shift : {0, 8}) {
                std::vector<uint8_t> next(n), cells(n);
                for (int i = 0; i < n; ++i) {
                    // One byte cannot hold a position up to 16383, hence the two runs: position
                    // 300 is labelled 44 with shift 0 and 1 with shift 8.
                    next[i] = static_cast<uint8_t>(i >> shift);
                    // The complement never equals the label at the same position, so a cell that
                    // was not written cannot pass for one copied straight across.
                    cells[i] = static_cast<uint8_t>(~(i >> shift));
                }
                const std::vector<uint8_t> want = referenceWriteBack(cells, next, co);
                writeBack(cells.data(), next.data(), n, co);
                ASSERT_EQ(cells, want) << "co " << co << ", n " << n << ", shift " << shift;
            }
        }
    }
}

TEST_P(WriteBack, TheStepWritesItsGenerationBackByTheScheme) {
    for (int co = 0; co <= 6; ++co) {
        for (int n : {5, 1001, 16384}) {
            ProgramState s = randomState(static_cast<uint32_t>(31 * co + n));
            s.co = static_cast<int16_t>(co);
            const std::vector<uint8_t> next = referenceRing(s, n);
            const std::vector<uint8_t> want = referenceWriteBack(firstCells(s.cells, n), next, co);
            // Cells past n are outside the stepped ring and must keep their values, even when a
            // block or an exchange reaches beyond n.
            const auto tail = std::vector<uint8_t>(s.cells.begin() + n, s.cells.end());
            generationStep(s, static_cast<int16_t>(n));
            EXPECT_EQ(firstCells(s.nextCells, n), next) << "co " << co << ", n " << n;
            EXPECT_EQ(firstCells(s.cells, n), want) << "co " << co << ", n " << n;
            EXPECT_EQ(std::vector<uint8_t>(s.cells.begin() + n, s.cells.end()), tail) << "co " << co << ", n " << n;
        }
    }
}

TEST_P(WriteBack, ScatteredSchemesKeepTheDensityExceptTriples) {
    // Multipliers prime to the ring and blocks that start at their own multiples make a
    // permutation; triples copy some cells twice and others never.
    for (int co = 0; co <= 6; ++co) {
        ProgramState s = randomState(12);
        s.co = static_cast<int16_t>(co);
        generationStep(s, RING_SIZE);
        auto moved = s.cells, computed = s.nextCells;
        std::sort(moved.begin(), moved.end());
        std::sort(computed.begin(), computed.end());
        // Sorted arrays of 0s and 1s are equal exactly when they hold the same number of ones.
        // Under co 3 the block at cell 11703 reads from 7 * 11703 % 16384 = 1, overlapping cells 1
        // and 2 that block 0 already read. The inequality needs those repeats to change the count,
        // which depends on the seed.
        EXPECT_EQ(moved == computed, co != 3) << "co " << co;
    }
}

TEST_P(WriteBack, FullyRandomTakesEverySeventhCell) {
    ProgramState s = randomState(13);
    copyRule(s, 4);  // the centre: the new generation equals the old one
    s.co = 0;
    const auto before = s.cells;
    generationStep(s, RING_SIZE);
    // Cell 1 takes old cell 7, and cell 2341 takes old cell 16387 % 16384 = 3.
    for (int i = 0; i < RING_SIZE; ++i) ASSERT_EQ(s.cells[i], before[7 * i % RING_SIZE]) << i;
}

// An unknown scheme differs from an unknown geometry: the generation is still computed into
// nextCells, and only the write-back is left out.
TEST_P(WriteBack, UnknownSchemesLeaveTheRingAndKeepTheGeneration) {
    for (int16_t co : {int16_t{7}, int16_t{-1}, int16_t{100}}) {
        ProgramState s = randomState(14);
        s.co = co;
        const auto before = s.cells;
        const std::vector<uint8_t> next = referenceRing(s, RING_SIZE);
        generationStep(s, RING_SIZE);
        EXPECT_EQ(s.cells, before) << co;
        EXPECT_EQ(firstCells(s.nextCells, RING_SIZE), next) << co;
    }
}

TEST_P(WriteBack, TheAllZeroRuleClearsTheRingInEveryGeometryAndScheme) {
    struct Case {
        int dn, co;
    };
    std::vector<Case> cases;
    for (int co = 0; co <= 6; ++co) cases.push_back({1, co});
    for (int dn : {2, 3, 4, 7}) cases.push_back({dn, 1});
    for (const Case& c : cases) {
        ProgramState s = randomState(15);
        // Starting from all ones makes a cell that the write-back misses stand out. Triples repeat
        // some sources but still write each destination, so co 3 must clear the ring too.
        s.cells.fill(1);
        setRule(s, [](int) { return false; });
        s.dn = static_cast<int16_t>(c.dn);
        s.co = static_cast<int16_t>(c.co);
        generationStep(s, RING_SIZE);
        EXPECT_EQ(std::count(s.cells.begin(), s.cells.end(), 0), RING_SIZE) << "dn " << c.dn << ", co " << c.co;
    }
}

}  // namespace
}  // namespace kesh::test
