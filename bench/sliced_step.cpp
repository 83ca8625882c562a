// The bit-sliced step of a totalistic rule beside its yardstick, the packed table step of the
// same rule on the same ring (both make the same generations, tests/research); the sliced step
// also with at most AVX2, and with the baseline instructions only.
#include <benchmark/benchmark.h>

#include <bit>

#include "bench/random_state.h"
#include "evolve/kernel_choice.h"
#include "evolve/packed_step.h"

namespace kesh {
namespace {

// Totalistic rule 614: the next state is bit (number of 1s among the nine cells) of 614.
RuleEntries totalistic614() {
    RuleEntries table;
    for (int k = 0; k < RULE_SIZE; ++k) table[k] = static_cast<uint8_t>((614 >> std::popcount(static_cast<unsigned>(k))) & 1);
    return table;
}

template <void (*Step)(const PackedRule&, const BitRing&, BitRing&)>
void steps(benchmark::State& bench, KernelChoice choice) {
    chooseKernels(choice);
    const PackedRule rule = packedRuleOf(totalistic614());
    BitRing rings[2] = {BitRing(randomProgramState().cells.data(), RING_SIZE), BitRing(RING_SIZE)};
    int current = 0;
    for (auto _ : bench) {
        Step(rule, rings[current], rings[1 - current]);
        current = 1 - current;
        benchmark::DoNotOptimize(rings[current].data());
    }
    bench.SetItemsProcessed(bench.iterations() * RING_SIZE);
    chooseKernels(KernelChoice::Widest);
}

void TotalisticTableStep(benchmark::State& bench) { steps<tableStepRing>(bench, KernelChoice::Widest); }
BENCHMARK(TotalisticTableStep);

void TotalisticSlicedStep(benchmark::State& bench) { steps<stepRing>(bench, KernelChoice::Widest); }
BENCHMARK(TotalisticSlicedStep);

void TotalisticSlicedStepUpToAvx2(benchmark::State& bench) { steps<stepRing>(bench, KernelChoice::UpToAvx2); }
BENCHMARK(TotalisticSlicedStepUpToAvx2);

// Where the processor has no AVX2, the table step runs: the sliced one's baseline form is slower.
void TotalisticSlicedStepBaselineOnly(benchmark::State& bench) {
    chooseKernels(KernelChoice::Baseline);
    const PackedRule rule = packedRuleOf(totalistic614());
    BitRing rings[2] = {BitRing(randomProgramState().cells.data(), RING_SIZE), BitRing(RING_SIZE)};
    int current = 0;
    for (auto _ : bench) {
        slicedStep(*rule.sliced, rings[current].data(), rings[1 - current].data(), rings[0].wordCount());
        current = 1 - current;
        benchmark::DoNotOptimize(rings[current].data());
    }
    bench.SetItemsProcessed(bench.iterations() * RING_SIZE);
    chooseKernels(KernelChoice::Widest);
}
BENCHMARK(TotalisticSlicedStepBaselineOnly);

}  // namespace
}  // namespace kesh
