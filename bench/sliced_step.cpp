// The bit-sliced step of a totalistic rule beside its yardstick, the packed table step of the
// same rule on the same ring (both make the same generations, tests/research); the sliced step
// also with at most AVX2 (four words a vector), in the interleaved layout, and with the
// baseline instructions only. Then whole survey rows of totalistic and born/live rules against
// a random rule's.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <bit>

#include "bench/cpu_seconds.h"
#include "bench/random_state.h"
#include "evolve/interleaved_ring.h"
#include "evolve/kernel_choice.h"
#include "evolve/packed_step.h"
#include "research/rule_set.h"
#include "research/survey_row.h"

namespace kesh {
namespace {

// Totalistic rule 614: the next state is bit (number of 1s among the nine cells) of 614.
RuleEntries totalistic614() {
    RuleEntries table;
    for (int k = 0; k < RULE_SIZE; ++k) table[k] = static_cast<uint8_t>((614 >> std::popcount(static_cast<unsigned>(k))) & 1);
    return table;
}

BitRing randomRing() { return BitRing(randomProgramState().cells.data(), RING_SIZE); }

// The yardstick: one generation of the table step, the least of three runs.
double tableStepSeconds() {
    static const double best = [] {
        const PackedRule rule = packedRuleOf(totalistic614());
        BitRing rings[2] = {randomRing(), BitRing(RING_SIZE)};
        constexpr int STEPS = 20000;
        double least = 1e9;
        for (int run = 0; run < 3; ++run) {
            const double start = threadSeconds();
            for (int g = 0; g < STEPS; ++g) tableStepRing(rule, rings[g % 2], rings[1 - g % 2]);
            benchmark::DoNotOptimize(rings[0].data());
            least = std::min(least, (threadSeconds() - start) / STEPS);
        }
        return least;
    }();
    return best;
}

// Generations made by `step(from, to)` between two rings in turn, counted as cells and as the
// times the yardstick's time a generation (x_table_step).
template <class Ring, class Step>
void timeSteps(benchmark::State& bench, Ring (&rings)[2], Step step) {
    const double yardstick = tableStepSeconds();
    int current = 0;
    const double start = threadSeconds();
    for (auto _ : bench) {
        step(rings[current], rings[1 - current]);
        current = 1 - current;
        benchmark::DoNotOptimize(rings[current].data());
    }
    const double taken = (threadSeconds() - start) / static_cast<double>(bench.iterations());
    bench.counters["x_table_step"] = yardstick / taken;
    bench.SetItemsProcessed(bench.iterations() * RING_SIZE);
}

template <void (*Step)(const PackedRule&, const BitRing&, BitRing&)>
void steps(benchmark::State& bench, KernelChoice choice) {
    chooseKernels(choice);
    const PackedRule rule = packedRuleOf(totalistic614());
    BitRing rings[2] = {randomRing(), BitRing(RING_SIZE)};
    timeSteps(bench, rings, [&](const BitRing& from, BitRing& to) { Step(rule, from, to); });
    chooseKernels(KernelChoice::Widest);
}

void TotalisticTableStep(benchmark::State& bench) { steps<tableStepRing>(bench, KernelChoice::Widest); }
BENCHMARK(TotalisticTableStep);

void TotalisticSlicedStep(benchmark::State& bench) { steps<stepRing>(bench, KernelChoice::Widest); }
BENCHMARK(TotalisticSlicedStep);

void TotalisticSlicedStepUpToAvx2(benchmark::State& bench) { steps<stepRing>(bench, KernelChoice::UpToAvx2); }
BENCHMARK(TotalisticSlicedStepUpToAvx2);

// The sliced step in the interleaved layout, in which a survey row makes the generations
// before its window.
void TotalisticInterleavedStep(benchmark::State& bench) {
    const PackedRule rule = packedRuleOf(totalistic614());
    InterleavedRing rings[2] = {InterleavedRing(randomRing()), InterleavedRing(BitRing(RING_SIZE))};
    timeSteps(bench, rings, [&](const InterleavedRing& from, InterleavedRing& to) { slicedStep(*rule.sliced, from, to); });
}
BENCHMARK(TotalisticInterleavedStep);

// Into the interleaved layout and back, once each a stretch.
void InterleaveAndBack(benchmark::State& bench) {
    BitRing ring = randomRing();
    for (auto _ : bench) {
        InterleavedRing interleaved(ring);
        interleaved.toRing(ring);
        benchmark::DoNotOptimize(ring.data());
    }
    bench.SetItemsProcessed(bench.iterations() * RING_SIZE);
}
BENCHMARK(InterleaveAndBack);

// Where the processor has no AVX2, the table step runs: the sliced one's baseline form is slower.
void TotalisticSlicedStepBaselineOnly(benchmark::State& bench) {
    chooseKernels(KernelChoice::Baseline);
    const PackedRule rule = packedRuleOf(totalistic614());
    BitRing rings[2] = {randomRing(), BitRing(RING_SIZE)};
    timeSteps(bench, rings, [&](const BitRing& from, BitRing& to) {
        slicedStep(*rule.sliced, from.data(), to.data(), from.wordCount());
    });
    chooseKernels(KernelChoice::Widest);
}
BENCHMARK(TotalisticSlicedStepBaselineOnly);

// A survey row of the density column over 2000 generations, as kesh survey makes it, for the
// rules of a set in turn; a random rule's row (the table step) is the yardstick, and the
// totalistic and born/live rows (the sliced step) report how many times faster they are.
double rowSeconds(const research::RuleSet& set, int rows) {
    const std::vector<std::string> columns = {"density"};
    research::SurveySettings settings;
    settings.evolution.generations = 2000;
    const double start = threadSeconds();
    for (int place = 0; place < rows; ++place)
        benchmark::DoNotOptimize(research::surveyRow(set.ruleAt(static_cast<uint64_t>(place) % set.size(), settings.seed),
                                                     static_cast<uint64_t>(place), static_cast<uint64_t>(place), columns, settings));
    return (threadSeconds() - start) / rows;
}

double randomRowSeconds() {
    static const double best = [] {
        const research::RuleSet set = research::RuleSet::parse("random:64");
        double least = 1e9;
        for (int i = 0; i < 3; ++i) least = std::min(least, rowSeconds(set, 64));
        return least;
    }();
    return best;
}

void surveyRows(benchmark::State& bench, const char* rules) {
    const research::RuleSet set = research::RuleSet::parse(rules);
    const double yardstick = randomRowSeconds();
    double taken = 0;
    for (auto _ : bench) taken += rowSeconds(set, 16);
    bench.counters["x_random_row"] = yardstick / (taken / static_cast<double>(bench.iterations()));
    bench.SetItemsProcessed(bench.iterations() * 16);
}
BENCHMARK_CAPTURE(surveyRows, random, "random:64")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(surveyRows, totalistic, "totalistic:0-1023")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(surveyRows, bornlive, "bornlive:0-262143")->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace kesh
