// The survey's evolution beside the interactive one: the interactive step with its bytes in
// and out and the census counted on the bytes, against the packed step that keeps the ring
// packed between generations and counts the census with popcounts. Both make the same
// generations and the same numbers (tests/research).
#include <benchmark/benchmark.h>

#include "bench/random_state.h"
#include "evolve/generation.h"
#include "measure/ring_census.h"
#include "evolve/packed_step.h"
#include "measure/cell_bits.h"
#include "research/evolution.h"

namespace kesh {
namespace {

// The workbench's generations of the random state in geometry dn, write-back co, `measure`
// taken of each.
template <class Measure>
void byteSteps(benchmark::State& bench, Measure measure, int dn = 1, int co = 1) {
    ProgramState s = randomProgramState();
    s.dn = static_cast<int16_t>(dn);
    s.co = static_cast<int16_t>(co);
    for (auto _ : bench) {
        generationStep(s, RING_SIZE);
        measure(s.cells);
    }
    bench.SetItemsProcessed(bench.iterations() * RING_SIZE);
}

// The survey's generations of the same state, the ring kept packed, `measure` taken of each.
template <class Measure>
void packedSteps(benchmark::State& bench, Measure measure) {
    const ProgramState s = randomProgramState();
    const PackedRule rule = packedRuleOf(s.ruleTable);
    BitRing rings[2] = {BitRing(s.cells.data(), RING_SIZE), BitRing(RING_SIZE)};
    int current = 0;
    for (auto _ : bench) {
        stepRing(rule, rings[current], rings[1 - current]);
        current = 1 - current;
        measure(rings[current]);
    }
    bench.SetItemsProcessed(bench.iterations() * RING_SIZE);
}

// Yardstick: the workbench's generation, the byte step and a census of the bytes.
void InteractiveByteStep(benchmark::State& bench) {
    byteSteps(bench, [](const Ring& cells) { benchmark::DoNotOptimize(takeCensus(cells)); });
}
BENCHMARK(InteractiveByteStep);

void InteractiveByteStepOnly(benchmark::State& bench) {
    byteSteps(bench, [](const Ring& cells) { benchmark::DoNotOptimize(cells.data()); });
}
BENCHMARK(InteractiveByteStepOnly);

// The survey's generation: packed step and popcount census.
void SurveyPackedStep(benchmark::State& bench) {
    packedSteps(bench, [](const BitRing& ring) { benchmark::DoNotOptimize(ringCensus(ring)); });
}
BENCHMARK(SurveyPackedStep);

void SurveyPackedStepOnly(benchmark::State& bench) {
    packedSteps(bench, [](const BitRing& ring) { benchmark::DoNotOptimize(ring.data()); });
}
BENCHMARK(SurveyPackedStepOnly);

// With the window sums counted each generation, as the windowsums column does.
void SurveyPackedStepWindowSums(benchmark::State& bench) {
    std::array<uint32_t, WINDOW_SUM_BINS> hist{};
    packedSteps(bench, [&](const BitRing& ring) {
        ringWindowSums(ring, hist);
        benchmark::DoNotOptimize(hist.data());
    });
}
BENCHMARK(SurveyPackedStepWindowSums);

void InteractiveByteStepWindowSums(benchmark::State& bench) {
    uint16_t hist[WINDOW_SUM_BINS];
    byteSteps(bench, [&](const Ring& cells) {
        countWindowSums(cells, RING_SIZE, WINDOW_SUM_BINS, hist);
        benchmark::DoNotOptimize(hist);
    });
}
BENCHMARK(InteractiveByteStepWindowSums);

// The other geometries and write-back schemes, which the survey steps as bytes: the step with
// its census (and with its window sums) beside the step alone.
void geometry(benchmark::State& bench, int measured) {
    uint16_t hist[WINDOW_SUM_BINS];
    const auto measure = [&](const Ring& cells) {
        if (measured == 1) benchmark::DoNotOptimize(takeCensus(cells));
        if (measured == 2) {
            countWindowSums(cells, RING_SIZE, WINDOW_SUM_BINS, hist);
            benchmark::DoNotOptimize(hist);
        }
        benchmark::DoNotOptimize(cells.data());
    };
    byteSteps(bench, measure, static_cast<int>(bench.range(0)), static_cast<int>(bench.range(1)));
}
void GeometryStepOnly(benchmark::State& bench) { geometry(bench, 0); }
void GeometryStepCensus(benchmark::State& bench) { geometry(bench, 1); }
void GeometryStepWindowSums(benchmark::State& bench) { geometry(bench, 2); }
#define KESH_GEOMETRIES ArgNames({"dn", "co"})->Args({2, 1})->Args({3, 1})->Args({7, 1})->Args({1, 0})->Args({1, 4})
BENCHMARK(GeometryStepOnly)->KESH_GEOMETRIES;
BENCHMARK(GeometryStepCensus)->KESH_GEOMETRIES;
BENCHMARK(GeometryStepWindowSums)->KESH_GEOMETRIES;

}  // namespace
}  // namespace kesh
