// The theory keys that compute the most: 't' (9801 pair steps of 1024 windows), 'y' (two
// generations of all 2^17 windows), '5' (up to 48 five-block maps of 8192 strings) and 'D'
// (50101 evaluations of the mean-field polynomial). Each runs as the workbench runs it, on a
// screen, with a keyboard that never has a key; the workbench should answer at once.
#include <benchmark/benchmark.h>

#include "state/session.h"
#include "theory/block_bar_chart.h"
#include "theory/mean_field_curves.h"
#include "theory/mean_field_iterates.h"
#include "theory/pair_flow_graph.h"
#include "theory/pair_step.h"

namespace kesh {
namespace {

class NoKeys final : public Keyboard {
public:
    int keyReady() override { return 0; }
    int readKey() override { throw InputEnded{}; }
};

// A random rule, each entry '1' with probability density/1000.
struct Bench {
    explicit Bench(uint32_t seed = 12345, int density = 500) : clock(std::tm{}), session(screen, keyboard, clock) {
        setDefaults(session.state);
        Random random(seed);
        for (char& entry : session.state.ruleText) entry = random.rand() % 1000 < density ? '1' : '0';
        screen.setVideoMode(4);
    }
    Screen screen;
    NoKeys keyboard;
    FixedClock clock;
    Session session;
};

void pairFlowGraphKey(benchmark::State& state) {
    Bench b;
    for (auto _ : state) {
        pairFlowGraph(b.session, 100);
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * 99 * 99);
}
BENCHMARK(pairFlowGraphKey)->Name("t/pair_flow_graph")->Unit(benchmark::kMillisecond);

void pairStepKernel(benchmark::State& state) {
    Bench b;
    PairState pair{0.5, 0.3};
    for (auto _ : state) {
        PairState p = pair;
        pairStep(b.session.state, p);
        benchmark::DoNotOptimize(p);
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(pairStepKernel)->Name("t/one_pair_step");

void twoStepCurveKey(benchmark::State& state) {
    Bench b;
    for (auto _ : state) {
        twoStepCurve(b.session, 100);
        benchmark::ClobberMemory();
    }
}
BENCHMARK(twoStepCurveKey)->Name("y/two_step_curve")->Unit(benchmark::kMillisecond);

void fiveBlockChartKey(benchmark::State& state) {
    Bench b(1, 300);  // a rule whose five-block chart runs all 48 iterates
    for (auto _ : state) {
        blockBarChart(b.session, 5, 24, 300, 48);
        benchmark::ClobberMemory();
    }
}
BENCHMARK(fiveBlockChartKey)->Name("5/five_block_chart")->Unit(benchmark::kMillisecond);

void meanFieldSeriesKey(benchmark::State& state) {
    Bench b;
    for (auto _ : state) {
        meanFieldSeries(b.session, 300, 50000);
        benchmark::ClobberMemory();
    }
}
BENCHMARK(meanFieldSeriesKey)->Name("D/mean_field_series")->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace kesh
