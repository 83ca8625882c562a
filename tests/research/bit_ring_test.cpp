/*
 * Checks the packed ring's steps, word reads, counts and evolution against the same results worked
 * out from one byte per cell. Each test packs a seeded random line into a BitRing, takes both
 * routes from that same start and demands exact equality. The fixed seeds make a failure
 * repeatable, and where several lengths are tried the trace names the one that failed.
 */
#include <gtest/gtest.h>

#include <vector>

#include "evolve/generation.h"
#include "measure/cell_bits.h"
#include "measure/window_sums.h"
#include "evolve/packed_step.h"
#include "measure/cell_bits.h"
#include "research/evolution.h"
#include "research/evolution.h"
#include "rules/rule_conversions.h"
#include "state/random.h"

namespace kesh::research {
namespace {

RuleEntries randomEntries(uint32_t seed) {
    Random random(seed);
    RuleEntries t;
    for (auto& e : t) e = static_cast<uint8_t>(random.rand() & 1);
    return t;
}

std::vector<uint8_t> randomLine(int length, uint32_t seed) {
    Random random(seed);
    std::vector<uint8_t> cells(static_cast<size_t>(length));
    for (auto& c : cells) c = static_cast<uint8_t>(random.rand() & 1);
    return cells;
}

// The lengths where a ring's words wrap differently: shorter than a word, a word and a bit,
// odd, and the workbench's.
constexpr int LENGTHS[] = {9, 10, 33, 63, 64, 65, 127, 200, 1000, RING_SIZE};

// A born/live rule: on rings of whole blocks of 512 cells it takes the bit-sliced step.
RuleEntries bornLiveEntries() {
    BornLiveRows rows;
    bornLiveFromStored(0, rows);
    RuleDigits digits;
    ruleFromBornLive(rows, digits);
    RuleEntries t;
    // The conversion yields digit characters, while a table entry is the number 0 or 1, so the
    // code of '0' is taken off.
    for (int k = 0; k < RULE_SIZE; ++k) t[k] = static_cast<uint8_t>(digits[k] - '0');
    return t;
}

TEST(BitRing, StepEqualsTheByteStepOnEveryLength) {
    // Of these lengths only RING_SIZE can be whole blocks of 512 cells, so on the others the
    // born/live table goes through the same step as a random one.
    for (int length : LENGTHS)
        for (const RuleEntries& table : {randomEntries(static_cast<uint32_t>(length)), bornLiveEntries()}) {
            SCOPED_TRACE(length);
            std::vector<uint8_t> cells = randomLine(length, 3), next(static_cast<size_t>(length));
            BitRing ring(cells.data(), length), stepped;
            const PackedRule rule = packedRuleOf(table);
            for (int g = 0; g < 20; ++g) {
                // The byte step leaves the new generation in cells, with next as working space,
                // while the packed one writes to stepped, hence the swap. The length is narrowed
                // to 16 bits, so no entry of LENGTHS may pass 32767.
                generationStep(table, cells.data(), next.data(), static_cast<int16_t>(length), 1, 1);
                stepRing(rule, ring, stepped);
                std::swap(ring, stepped);
                std::vector<uint8_t> unpacked(static_cast<size_t>(length));
                ring.toCells(unpacked.data());
                ASSERT_EQ(unpacked, cells) << "generation " << g + 1;
            }
        }
}

TEST(BitRing, WordsAroundTheEndAndCountsMatchTheCells) {
    for (int length : LENGTHS) {
        SCOPED_TRACE(length);
        const std::vector<uint8_t> cells = randomLine(length, 5);
        const BitRing ring(cells.data(), length);
        for (int64_t first : {int64_t{-70}, int64_t{-4}, int64_t{0}, int64_t{length - 3}, int64_t{5 * length + 1}}) {
            uint64_t expected = 0;
            // Bit j is the cell j places after first. A negative number's remainder is not
            // positive in C++, so length is added and the remainder taken again: on 9 cells, -70
            // gives -7, then 2.
            for (int j = 0; j < 64; ++j)
                expected |= uint64_t{cells[static_cast<size_t>(((first + j) % length + length) % length)]} << j;
            EXPECT_EQ(ring.wordAt(first), expected) << first;
        }
        // Counted cell by cell around the ring.
        int ones = 0, both = 0;
        std::array<uint32_t, WINDOW_SUM_BINS> sums{};
        std::array<uint32_t, RULE_SIZE> neighbourhoods{};
        for (int i = 0; i < length; ++i) {
            ones += cells[i];
            both += cells[i] & cells[(i + 1) % length];
            int sum = 0, index = 0;
            // Cell i - 4 ends up in the highest of nine bits and i + 4 in the lowest: a lone 1 at
            // i - 4 gives index 256, at i + 4 index 1, and either way the sum is 1.
            for (int d = -4; d <= 4; ++d) {
                const int c = cells[static_cast<size_t>(((i + d) % length + length) % length)];
                sum += c;
                index = 2 * index + c;
            }
            ++sums[sum];
            ++neighbourhoods[index];
        }
        const RingCensus census = ringCensus(ring);
        EXPECT_EQ(census.count[1], ones);
        EXPECT_EQ(census.pair[1][1], both);
        std::array<uint32_t, WINDOW_SUM_BINS> packedSums{};
        ringWindowSums(ring, packedSums);
        EXPECT_EQ(packedSums, sums);
        std::array<uint32_t, RULE_SIZE> packedNeighbourhoods{};
        neighbourhoodCounts(ring, packedNeighbourhoods);
        EXPECT_EQ(packedNeighbourhoods, neighbourhoods);
    }
}

// On the workbench's ring the evolution of any length gives the survey's numbers exactly.
TEST(BitRing, EvolutionOfTheWorkbenchRingEqualsTheSurveys) {
    const RuleEntries table = randomEntries(11);
    std::vector<uint8_t> cells = randomLine(RING_SIZE, 12);
    // Packed before the first evolution, because that call advances cells itself to the last
    // generation and both must start from the same line.
    BitRing ring(cells.data(), RING_SIZE);
    EvolutionSettings settings;
    // Generations 26 to 40, the last 15, are the ones measured.
    settings.generations = 40;
    settings.window = 15;
    const EvolutionMeasures packed = evolveAndMeasure(table, cells.data(), RING_SIZE, settings);
    const EvolutionMeasures any = evolveAndMeasure(table, ring, settings);
    EXPECT_EQ(any.measured, packed.measured);
    EXPECT_EQ(any.moments.mean(1), packed.moments.mean(1));
    EXPECT_EQ(any.moments.deviation(1), packed.moments.deviation(1));
    EXPECT_EQ(any.last.pair, packed.last.pair);
    EXPECT_EQ(any.windowSums, packed.windowSums);
    std::vector<uint8_t> last(RING_SIZE);
    ring.toCells(last.data());
    EXPECT_EQ(last, cells);
}

}  // namespace
}  // namespace kesh::research
