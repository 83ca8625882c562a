#include <gtest/gtest.h>

#include <bit>
#include <string>
#include <utility>
#include <vector>

#include "evolve/generation.h"
#include "evolve/interleaved_ring.h"
#include "evolve/kernel_choice.h"
#include "measure/ring_census.h"
#include "measure/window_sums.h"
#include "evolve/packed_step.h"
#include "measure/cell_bits.h"
#include "research/evolution.h"
#include "state/random.h"

namespace kesh::research {
namespace {

struct RuleCase {
    const char* name;
    RuleEntries table;
};

RuleEntries entries(int (*entry)(int, Random&), uint32_t seed) {
    Random random(seed);
    RuleEntries t;
    for (int k = 0; k < RULE_SIZE; ++k) t[k] = static_cast<uint8_t>(entry(k, random));
    return t;
}

std::vector<RuleCase> rules() {
    return {
        {"random", entries([](int, Random& r) { return r.rand() & 1; }, 7)},
        {"sparse random", entries([](int, Random& r) { return static_cast<int>(r.rand() % 10 == 0); }, 9)},
        {"elementary 110", entries([](int k, Random&) { return (110 >> ((k >> 3) & 7)) & 1; }, 0)},
        {"shift by four", entries([](int k, Random&) { return k & 1; }, 0)},
        {"shift the other way", entries([](int k, Random&) { return (k >> 8) & 1; }, 0)},
        {"all ones", entries([](int, Random&) { return 1; }, 0)},
        // Born/live and totalistic rules: the bit-sliced step.
        {"born 3, live 2 and 3", entries([](int k, Random&) { return ((k & 16 ? 0b1100 : 0b1000) >> std::popcount(k & ~16u)) & 1; }, 0)},
        {"totalistic 2, 5, 6, 9", entries([](int k, Random&) { return (0b1001100100 >> std::popcount(unsigned(k))) & 1; }, 0)},
        {"born 0, live 8", entries([](int k, Random&) { return ((k & 16 ? 0x100 : 1) >> std::popcount(k & ~16u)) & 1; }, 0)},
        // Between them, every one of the eighteen born/live entries both 0 and 1.
        {"born 0 3 4 6 8, live 1 2 5 7", entries([](int k, Random&) { return ((k & 16 ? 0b010100110 : 0b101011001) >> std::popcount(k & ~16u)) & 1; }, 0)},
        {"born 1 2 5 7, live 0 3 4 6 8", entries([](int k, Random&) { return ((k & 16 ? 0b101011001 : 0b010100110) >> std::popcount(k & ~16u)) & 1; }, 0)},
    };
}

std::vector<uint8_t> randomCells(uint32_t seed, int density, bool withUnknown) {
    Random random(seed);
    std::vector<uint8_t> cells(RING_SIZE);
    for (auto& c : cells) c = random.rand() % 1000 < density ? 1 : 0;
    // The line editor's unknown cells, at both ends of the ring too: they read as 0.
    if (withUnknown) cells[0] = cells[5] = cells[RING_SIZE - 2] = cells[700] = 2;
    return cells;
}

// The packed generations, census and window sums against the program's byte step and its
// counts, generation after generation, across the words' edges and the ring's wrap.
TEST(PackedStep, EveryGenerationAndCountEqualsTheByteStep) {
    for (KernelChoice choice : {KernelChoice::Widest, KernelChoice::UpToAvx2, KernelChoice::Baseline}) {
        chooseKernels(choice);
        SCOPED_TRACE("kernel choice " + std::to_string(static_cast<int>(choice)));
        for (const RuleCase& rule : rules())
            for (int density : {500, 80}) {
                SCOPED_TRACE(rule.name + std::string(" density ") + std::to_string(density));
                std::vector<uint8_t> bytes = randomCells(11, density, true), next(RING_SIZE);
                const PackedRule packedRule = packedRuleOf(rule.table);
                BitRing packed(bytes.data(), RING_SIZE), after;
                for (int g = 0; g < 40; ++g) {
                    generationStep(rule.table, bytes.data(), next.data(), RING_SIZE, 1, 1);
                    stepRing(packedRule, packed, after);
                    packed = after;
                    std::vector<uint8_t> unpacked(RING_SIZE);
                    packed.toCells(unpacked.data());
                    ASSERT_EQ(unpacked, bytes) << "generation " << g + 1;
                    Ring ring;
                    std::copy(bytes.begin(), bytes.end(), ring.begin());
                    const RingCensus expected = takeCensus(ring), got = ringCensus(packed);
                    ASSERT_EQ(got.count, expected.count);
                    ASSERT_EQ(got.pair, expected.pair);
                    uint16_t hist[WINDOW_SUM_BINS];
                    countWindowSums(ring, RING_SIZE, WINDOW_SUM_BINS, hist);
                    std::array<uint32_t, WINDOW_SUM_BINS> packedHist{};
                    ringWindowSums(packed, packedHist);
                    for (int k = 0; k < WINDOW_SUM_BINS; ++k) ASSERT_EQ(packedHist[k], hist[k]) << "sum " << k;
                }
            }
    }
    chooseKernels(KernelChoice::Widest);
}

// Every instruction set's sliced step, the baseline's too (which the packed step leaves to
// the table where AVX2 is missing), makes the table step's generations.
TEST(SlicedStep, EveryInstructionSetMakesTheTableStepsGenerations) {
    for (KernelChoice choice : {KernelChoice::Widest, KernelChoice::UpToAvx2, KernelChoice::Baseline}) {
        chooseKernels(choice);
        for (const RuleCase& rule : rules()) {
            const PackedRule packedRule = packedRuleOf(rule.table);
            if (!packedRule.sliced) continue;
            SCOPED_TRACE(rule.name + std::string(", kernel choice ") + std::to_string(static_cast<int>(choice)));
            BitRing sliced(randomCells(3, 300, false).data(), RING_SIZE), table = sliced, next(RING_SIZE);
            for (int g = 0; g < 30; ++g) {
                slicedStep(*packedRule.sliced, sliced.data(), next.data(), sliced.wordCount());
                sliced = next;
                tableStepRing(packedRule, table, next);
                table = next;
                ASSERT_EQ(sliced, table) << "generation " << g + 1;
            }
        }
    }
    chooseKernels(KernelChoice::Widest);
}

// The sliced step's form of a rule is the exclusive-or of the forms of its entries, so rules
// with a single born/live entry 1, from a line with every count beside a 0 and a 1, check
// every rule. Both layouts, on the workbench's ring and on three blocks of 4096 cells.
TEST(SlicedStep, EveryBornLiveEntryAloneInBothLayouts) {
    for (KernelChoice choice : {KernelChoice::Widest, KernelChoice::UpToAvx2, KernelChoice::Baseline}) {
        chooseKernels(choice);
        for (int entry = 0; entry < 18; ++entry)
            for (auto [length, density] : {std::pair{RING_SIZE, 500}, std::pair{RING_SIZE, 900}, std::pair{3 * 4096, 500}}) {
                SCOPED_TRACE("entry " + std::to_string(entry) + ", " + std::to_string(length) + " cells, density " +
                             std::to_string(density) + ", kernel choice " + std::to_string(static_cast<int>(choice)));
                RuleEntries single;
                for (int k = 0; k < RULE_SIZE; ++k)
                    single[k] = static_cast<uint8_t>(std::popcount(k & ~16u) + (k & 16 ? 9 : 0) == entry);
                const PackedRule rule = packedRuleOf(single);
                ASSERT_TRUE(rule.sliced);
                BitRing table = BitRing(randomCells(13, density, false).data(), length), sliced = table, next;
                InterleavedRing interleaved(table), interleavedNext = interleaved;
                for (int g = 0; g < 3; ++g) {
                    tableStepRing(rule, table, next);
                    table = next;
                    slicedStep(*rule.sliced, sliced.data(), next.data(), sliced.wordCount());
                    sliced = next;
                    ASSERT_EQ(sliced, table) << "generation " << g + 1;
                    slicedStep(*rule.sliced, interleaved, interleavedNext);
                    std::swap(interleaved, interleavedNext);
                    interleaved.toRing(next);
                    ASSERT_EQ(next, table) << "interleaved, generation " << g + 1;
                }
            }
    }
    chooseKernels(KernelChoice::Widest);
}

// A stretch of generations, made in the interleaved layout for a born/live rule on whole
// blocks of 4096 cells (and by the ordinary steps otherwise), ends where stepping one by one does.
TEST(PackedStep, AStretchOfGenerationsEqualsItsSteps) {
    for (const RuleCase& rule : rules())
        for (int length : {RING_SIZE, 1536, 1000})
            for (int generations : {0, 5, 40}) {
                SCOPED_TRACE(rule.name + std::string(", ") + std::to_string(length) + " cells, " +
                             std::to_string(generations) + " generations");
                const PackedRule packedRule = packedRuleOf(rule.table);
                BitRing stepped(randomCells(17, 400, false).data(), length), advanced = stepped, next;
                for (int g = 0; g < generations; ++g) {
                    stepRing(packedRule, stepped, next);
                    std::swap(stepped, next);
                }
                advanceRing(packedRule, advanced, generations);
                ASSERT_EQ(advanced, stepped);
            }
}

// Only the tables that depend on the cell and its number of 1 neighbours alone have a
// born/live form; an entry other than 1 counts as 0.
TEST(SlicedStep, TakesExactlyTheRulesOfBornLiveForm) {
    for (const RuleCase& rule : rules()) {
        const bool bornLive = std::string(rule.name).find("born") != std::string::npos ||
                              std::string(rule.name).find("totalistic") != std::string::npos ||
                              std::string(rule.name) == "all ones";
        EXPECT_EQ(slicedRuleOf(rule.table).has_value(), bornLive) << rule.name;
    }
    RuleEntries almost = rules()[6].table;
    almost[0b111000000] = 2;  // the born entry of three neighbours, unlike its fellows
    EXPECT_FALSE(slicedRuleOf(almost).has_value());
    for (int k = 0; k < RULE_SIZE; ++k)
        if (std::popcount(k & ~16u) == 3 && !(k & 16)) almost[k] = 2;
    EXPECT_TRUE(slicedRuleOf(almost).has_value());
}

// The packed evolution's measurements equal those of the byte step taken with another
// write-back that is the same permutation as in place: none is, so compare with the
// measurements made by hand from the byte step.
TEST(Evolution, PackedMeasurementsEqualTheByteStepsToTheLastBit) {
    // A random rule, and a born/live one, whose generations before the window are interleaved.
    for (const RuleCase& rule : {rules()[0], rules()[9]}) {
        SCOPED_TRACE(rule.name);
        const RuleEntries& table = rule.table;
        std::vector<uint8_t> line = randomCells(5, 500, false);
        EvolutionSettings settings;
        settings.generations = 60;
        settings.window = 25;
        std::vector<int> seen;
        const EvolutionMeasures m =
            evolveAndMeasure(table, line.data(), RING_SIZE, settings, [&](const GenerationMeasures& g) { seen.push_back(g.generation); });

        std::vector<uint8_t> bytes = randomCells(5, 500, false), next(RING_SIZE);
        DensityMoments moments;
        std::array<uint64_t, WINDOW_SUM_BINS> sums{};
        for (int g = 1; g <= 60; ++g) {
            generationStep(table, bytes.data(), next.data(), RING_SIZE, 1, 1);
            if (g <= 35) continue;
            Ring ring;
            std::copy(bytes.begin(), bytes.end(), ring.begin());
            moments.add(censusFrequencies(takeCensus(ring)));
            uint16_t hist[WINDOW_SUM_BINS];
            countWindowSums(ring, RING_SIZE, WINDOW_SUM_BINS, hist);
            for (int k = 0; k < WINDOW_SUM_BINS; ++k) sums[k] += hist[k];
        }
        ASSERT_EQ(seen.size(), 25u);
        EXPECT_EQ(seen.front(), 36);
        EXPECT_EQ(seen.back(), 60);
        EXPECT_EQ(m.measured, 25);
        EXPECT_EQ(m.moments.mean(1), moments.mean(1));
        EXPECT_EQ(m.moments.deviation(1), moments.deviation(1));
        for (int k = 0; k < WINDOW_SUM_BINS; ++k) EXPECT_EQ(m.windowSums[k], static_cast<double>(sums[k]) / (25.0 * RING_SIZE));
        EXPECT_EQ(line, bytes);
    }
}

}  // namespace
}  // namespace kesh::research
