// The bit-sliced step of a totalistic rule beside its yardstick, the packed table step of the
// same rule on the same ring (both make the same generations, tests/research); the sliced step
// also with at most AVX2, and with the baseline instructions only.
#include <benchmark/benchmark.h>

#include <bit>

#include "bench/random_state.h"
#include "evolve/kernel_choice.h"
#include "research/packed_ring.h"

namespace kesh {
namespace {

// Totalistic rule 614: the next state is bit (number of 1s among the nine cells) of 614.
RuleEntries totalistic614() {
    RuleEntries table;
    for (int k = 0; k < RULE_SIZE; ++k) table[k] = static_cast<uint8_t>((614 >> std::popcount(static_cast<unsigned>(k))) & 1);
    return table;
}

template <void (*Step)(const research::PackedRule&, const research::PackedRing&, research::PackedRing&)>
void steps(benchmark::State& bench, KernelChoice choice) {
    chooseKernels(choice);
    const research::PackedRule rule = research::packedRuleOf(totalistic614());
    research::PackedRing rings[2] = {research::packRing(randomProgramState().cells.data()), {}};
    int current = 0;
    for (auto _ : bench) {
        Step(rule, rings[current], rings[1 - current]);
        current = 1 - current;
        benchmark::DoNotOptimize(rings[current].data());
    }
    bench.SetItemsProcessed(bench.iterations() * RING_SIZE);
    chooseKernels(KernelChoice::Widest);
}

void TotalisticTableStep(benchmark::State& bench) { steps<research::tableStep>(bench, KernelChoice::Widest); }
BENCHMARK(TotalisticTableStep);

void TotalisticSlicedStep(benchmark::State& bench) { steps<research::packedStep>(bench, KernelChoice::Widest); }
BENCHMARK(TotalisticSlicedStep);

void TotalisticSlicedStepUpToAvx2(benchmark::State& bench) { steps<research::packedStep>(bench, KernelChoice::UpToAvx2); }
BENCHMARK(TotalisticSlicedStepUpToAvx2);

// Where the processor has no AVX2, the table step runs: the sliced one's baseline form is slower.
void TotalisticSlicedStepBaselineOnly(benchmark::State& bench) {
    chooseKernels(KernelChoice::Baseline);
    const research::PackedRule rule = research::packedRuleOf(totalistic614());
    research::PackedRing rings[2] = {research::packRing(randomProgramState().cells.data()), {}};
    int current = 0;
    for (auto _ : bench) {
        research::slicedStep(*rule.sliced, rings[current].data(), rings[1 - current].data(), research::RING_WORDS);
        current = 1 - current;
        benchmark::DoNotOptimize(rings[current].data());
    }
    bench.SetItemsProcessed(bench.iterations() * RING_SIZE);
    chooseKernels(KernelChoice::Widest);
}
BENCHMARK(TotalisticSlicedStepBaselineOnly);

}  // namespace
}  // namespace kesh
