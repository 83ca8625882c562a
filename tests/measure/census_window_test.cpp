/*
 * Checks the counts taken over the ring of cells: single values, neighbouring pairs and sums of
 * nine-cell windows, the latter two closing round the end. Simple rings have results worked out by
 * hand; random ones are compared with slow reference counts made in the tests. The kernel choice
 * is state that outlives a call, so the test that changes it must put the widest back at the end.
 */
#include <gtest/gtest.h>

#include <memory>

#include "evolve/kernel_choice.h"
#include "measure/ring_census.h"
#include "measure/window_sums.h"
#include "state/random.h"

namespace kesh {
namespace {

std::unique_ptr<Ring> emptyRing() { return std::make_unique<Ring>(Ring{}); }

TEST(RingCensus, CountsCellsAndPairsRoundTheRing) {
    auto ring = emptyRing();
    for (int i = 0; i < RING_SIZE; ++i) (*ring)[i] = static_cast<uint8_t>(i % 2);
    RingCensus c = takeCensus(*ring);
    EXPECT_EQ(c.count[0], 8192);
    EXPECT_EQ(c.count[1], 8192);
    EXPECT_EQ(c.pair[0][1], 8192);
    EXPECT_EQ(c.pair[1][0], 8192);  // (16383, 0) is a 1 followed by a 0
    EXPECT_EQ(c.pair[0][0], 0);
    EXPECT_EQ(c.pair[1][1], 0);

    ring->fill(0);
    (*ring)[0] = 1;
    c = takeCensus(*ring);
    EXPECT_EQ(countOnes(*ring), 1);
    EXPECT_EQ(c.pair[0][1], 1);  // found only through the wrap-around
    EXPECT_EQ(c.pair[1][0], 1);
    EXPECT_EQ(c.pair[0][0], RING_SIZE - 2);

    (*ring)[5] = 2;  // an unknown cell is in no count
    // The unknown cell at 5 takes two more pairs away, (4, 5) and (5, 6), besides the two around
    // cell 0, hence RING_SIZE - 4.
    c = takeCensus(*ring);
    EXPECT_EQ(c.count[0] + c.count[1], RING_SIZE - 1);
    EXPECT_EQ(c.pair[0][0], RING_SIZE - 4);
    EXPECT_EQ(countOnes(*ring), 1);
}

TEST(RingCensus, DensityOffsetTruncates) {
    // The offset is ones * 100 / 16384 rounded down: 163 gives 0.99 and so 0, 164 gives 1.001 and
    // so 1, and only a full ring reaches 100.
    for (auto [ones, offset] : {std::pair{0, 0}, {163, 0}, {164, 1}, {8192, 50}, {16383, 99}, {16384, 100}})
        EXPECT_EQ(densityOffset(ones), offset) << ones;
}

// Straight from the definition: every window summed afresh.
std::array<int, 10> windowSumsByDefinition(const Ring& cells, int length) {
    std::array<int, 10> hist{};
    for (int i = 0; i < length; ++i) {
        int sum = 0;
        // The remainder of a negative number is negative in C++, so length is added before the
        // second one: with length 1000, i = 0 and d = -4 this gives -4, then 996. Cells must be 0
        // or 1, or the sum could pass the last bin, 9.
        for (int d = -4; d <= 4; ++d) sum += cells[((i + d) % length + length) % length];
        ++hist[sum];
    }
    return hist;
}

TEST(WindowSums, ASingleOneIsInNineWindowsWhereverItLies) {
    for (int position : {0, 1, 3, 4, 8000, 16379, 16380, 16383}) {
        auto ring = emptyRing();
        (*ring)[position] = 1;
        uint16_t hist[10];
        countWindowSums(*ring, RING_SIZE, 10, hist);
        EXPECT_EQ(hist[0], RING_SIZE - 9) << position;
        EXPECT_EQ(hist[1], 9) << position;
        for (int k = 2; k < 10; ++k) EXPECT_EQ(hist[k], 0);
    }
}

TEST(WindowSums, AgreeWithTheDefinitionOnRandomRingsAndShortLengths) {
    Random random(7);
    for (int density : {100, 500, 900}) {
        auto ring = emptyRing();
        for (auto& c : *ring) c = random.rand() % 1000 < density ? 1 : 0;
        // Below nine cells a window runs past its own start and counts cells more than once; at
        // length 1 the sum is 0 or 9.
        for (int length : {RING_SIZE, 1000, 9, 5, 1}) {
            uint16_t hist[10];
            countWindowSums(*ring, length, 10, hist);
            const auto expected = windowSumsByDefinition(*ring, length);
            int total = 0;
            for (int k = 0; k < 10; ++k) {
                EXPECT_EQ(hist[k], expected[k]) << density << " " << length << " " << k;
                total += hist[k];
            }
            EXPECT_EQ(total, length);
        }
    }
}

// The counts are made on bits with the widest instructions there are, with at most AVX2 and
// with the baseline's: each agrees with the definition, across the words' and blocks' edges
// and with unknown cells anywhere.
TEST(WindowSums, EveryInstructionSetAgreesWithTheDefinitions) {
    Random random(11);
    auto ring = emptyRing();
    for (auto& c : *ring) c = static_cast<uint8_t>(random.rand() % 3 == 0 ? random.rand() % 3 : 1);
    RingCensus expected;
    for (int i = 0; i < RING_SIZE; ++i) {
        const uint8_t a = (*ring)[i], b = (*ring)[(i + 1) % RING_SIZE];
        if (a <= 1) ++expected.count[a];
        if (a <= 1 && b <= 1) ++expected.pair[a][b];
    }
    for (KernelChoice choice : {KernelChoice::Widest, KernelChoice::UpToAvx2, KernelChoice::Baseline}) {
        chooseKernels(choice);
        SCOPED_TRACE("kernel choice " + std::to_string(static_cast<int>(choice)));
        const RingCensus census = takeCensus(*ring);
        EXPECT_EQ(census.count, expected.count);
        EXPECT_EQ(census.pair, expected.pair);
        Ring known = *ring;
        // The reference adds raw values, so unknown cells become 0 here, which is how
        // countWindowSums reads them in the unchanged ring.
        for (auto& c : known) c = c == 1;
        for (int length : {2, 3, 63, 64, 65, 511, 512, 513, 577, 4100, RING_SIZE - 1}) {
            uint16_t hist[10];
            countWindowSums(*ring, length, 10, hist);
            const auto byDefinition = windowSumsByDefinition(known, length);
            for (int k = 0; k < 10; ++k) EXPECT_EQ(hist[k], byDefinition[k]) << "length " << length << " sum " << k;
        }
    }
    // EXPECT does not leave the test on a failure, so this reset is still reached.
    chooseKernels(KernelChoice::Widest);
}

TEST(WindowSums, OutOfRangeArgumentsCountNothingBeyondTheirBins) {
    auto ring = emptyRing();
    ring->fill(1);
    uint16_t hist[10];
    // A leftover value shows that the bins are cleared even when the length is out of range.
    hist[9] = 77;
    countWindowSums(*ring, 0, 10, hist);
    for (uint16_t h : hist) EXPECT_EQ(h, 0);
    countWindowSums(*ring, RING_SIZE + 1, 10, hist);
    for (uint16_t h : hist) EXPECT_EQ(h, 0);
    uint16_t few[4] = {5, 5, 5, 5};
    countWindowSums(*ring, RING_SIZE, 3, few);  // every sum is 9: no bin holds it
    EXPECT_EQ(few[0] + few[1] + few[2], 0);
    EXPECT_EQ(few[3], 5);  // past the bins: untouched
    ring->fill(2);          // unknown cells read as 0
    countWindowSums(*ring, RING_SIZE, 10, hist);
    EXPECT_EQ(hist[0], RING_SIZE);
}

}  // namespace
}  // namespace kesh
