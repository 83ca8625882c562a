// The survey's evolution beside the interactive one: the interactive step with its bytes in
// and out and the census counted on the bytes, against the packed step that keeps the ring
// packed between generations and counts the census with popcounts. Both make the same
// generations and the same numbers (tests/research).
#include <benchmark/benchmark.h>

#include "app/random.h"
#include "evolve/generation.h"
#include "measure/ring_census.h"
#include "research/evolution.h"
#include "research/packed_ring.h"

namespace kesh {
namespace {

ProgramState randomState() {
    ProgramState s;
    setDefaults(s);
    Random random(12345);
    for (char& entry : s.ruleText) entry = static_cast<char>('0' + (random.rand() & 1));
    for (uint8_t& cell : s.cells) cell = static_cast<uint8_t>(random.rand() & 1);
    buildRuleTable(s);
    return s;
}

// Yardstick: the workbench's generation, the byte step and a census of the bytes.
void InteractiveByteStep(benchmark::State& bench) {
    ProgramState s = randomState();
    for (auto _ : bench) {
        generationStep(s, RING_SIZE);
        benchmark::DoNotOptimize(takeCensus(s.cells));
    }
    bench.SetItemsProcessed(bench.iterations() * RING_SIZE);
}
BENCHMARK(InteractiveByteStep);

void InteractiveByteStepOnly(benchmark::State& bench) {
    ProgramState s = randomState();
    for (auto _ : bench) {
        generationStep(s, RING_SIZE);
        benchmark::DoNotOptimize(s.cells.data());
    }
    bench.SetItemsProcessed(bench.iterations() * RING_SIZE);
}
BENCHMARK(InteractiveByteStepOnly);

// The survey's generation: packed step and popcount census.
void SurveyPackedStep(benchmark::State& bench) {
    const ProgramState s = randomState();
    const research::PackedRule rule = research::packedRuleOf(s.ruleTable);
    research::PackedRing rings[2] = {research::packRing(s.cells.data()), {}};
    int current = 0;
    for (auto _ : bench) {
        research::packedStep(rule, rings[current], rings[1 - current]);
        current = 1 - current;
        benchmark::DoNotOptimize(research::packedCensus(rings[current]));
    }
    bench.SetItemsProcessed(bench.iterations() * RING_SIZE);
}
BENCHMARK(SurveyPackedStep);

void SurveyPackedStepOnly(benchmark::State& bench) {
    const ProgramState s = randomState();
    const research::PackedRule rule = research::packedRuleOf(s.ruleTable);
    research::PackedRing rings[2] = {research::packRing(s.cells.data()), {}};
    int current = 0;
    for (auto _ : bench) {
        research::packedStep(rule, rings[current], rings[1 - current]);
        current = 1 - current;
        benchmark::DoNotOptimize(rings[current].data());
    }
    bench.SetItemsProcessed(bench.iterations() * RING_SIZE);
}
BENCHMARK(SurveyPackedStepOnly);

// With the window sums counted each generation, as the windowsums column does.
void SurveyPackedStepWindowSums(benchmark::State& bench) {
    const ProgramState s = randomState();
    const research::PackedRule rule = research::packedRuleOf(s.ruleTable);
    research::PackedRing rings[2] = {research::packRing(s.cells.data()), {}};
    std::array<uint32_t, WINDOW_SUM_BINS> hist{};
    int current = 0;
    for (auto _ : bench) {
        research::packedStep(rule, rings[current], rings[1 - current]);
        current = 1 - current;
        research::packedWindowSums(rings[current], hist);
        benchmark::DoNotOptimize(hist.data());
    }
    bench.SetItemsProcessed(bench.iterations() * RING_SIZE);
}
BENCHMARK(SurveyPackedStepWindowSums);

void InteractiveByteStepWindowSums(benchmark::State& bench) {
    ProgramState s = randomState();
    uint16_t hist[WINDOW_SUM_BINS];
    for (auto _ : bench) {
        generationStep(s, RING_SIZE);
        countWindowSums(s.cells, RING_SIZE, WINDOW_SUM_BINS, hist);
        benchmark::DoNotOptimize(hist);
    }
    bench.SetItemsProcessed(bench.iterations() * RING_SIZE);
}
BENCHMARK(InteractiveByteStepWindowSums);

}  // namespace
}  // namespace kesh
