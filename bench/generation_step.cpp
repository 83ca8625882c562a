// The generation step: the hot loop of every display and measurement. The naive and the
// sliding-index kernels stand beside the program's step as yardsticks; all of them read the
// bytes of the ring and write the new generation back into it.
#include <benchmark/benchmark.h>

#include <cstring>

#include "bench/random_state.h"
#include "evolve/evolution_display.h"
#include "evolve/generation.h"
#include "evolve/kernel_choice.h"
#include "state/session.h"

namespace kesh {
namespace {

ProgramState randomState(int dn, int co) {
    ProgramState s = randomProgramState();
    s.dn = static_cast<int16_t>(dn);
    s.co = static_cast<int16_t>(co);
    return s;
}

// Nine byte reads per cell, each position wrapped around the ring.
void naiveStep(ProgramState& s) {
    constexpr int n = RING_SIZE;
    for (int i = 0; i < n; ++i) {
        int index = 0;
        for (int d = -4; d <= 4; ++d) {
            int j = i + d;
            if (j < 0) j += n;
            if (j >= n) j -= n;
            index = 2 * index + s.cells[j];
        }
        s.nextCells[i] = s.ruleTable[index];
    }
    std::memcpy(s.cells.data(), s.nextCells.data(), n);
}

// One byte read per cell: the 9-bit index slides one cell to the right each time.
void slidingStep(ProgramState& s) {
    constexpr int n = RING_SIZE;
    const uint8_t* c = s.cells.data();
    unsigned index = 0;
    for (int d = -4; d < 4; ++d) index = 2 * index + c[(d + n) % n];
    for (int i = 0; i < n - 4; ++i) {
        index = (2 * index + c[i + 4]) & 511;
        s.nextCells[i] = s.ruleTable[index];
    }
    for (int i = n - 4; i < n; ++i) {
        index = (2 * index + c[i + 4 - n]) & 511;
        s.nextCells[i] = s.ruleTable[index];
    }
    std::memcpy(s.cells.data(), s.nextCells.data(), n);
}

template <void (*Step)(ProgramState&)>
void runKernel(benchmark::State& state) {
    ProgramState s = randomState(1, 1);
    for (auto _ : state) {
        Step(s);
        benchmark::DoNotOptimize(s.cells.data());
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * RING_SIZE);
}

void projectStep(ProgramState& s) { generationStep(s, RING_SIZE); }

BENCHMARK(runKernel<naiveStep>)->Name("ring/naive");
BENCHMARK(runKernel<slidingStep>)->Name("ring/sliding_index");
BENCHMARK(runKernel<projectStep>)->Name("ring/project");

// The program's step restricted to the instructions of the default build (no AVX2 or BMI):
// what older processors get.
void baselineStep(benchmark::State& state) {
    chooseKernels(KernelChoice::Baseline);
    ProgramState s = randomState(static_cast<int>(state.range(0)), 1);
    for (auto _ : state) {
        generationStep(s, RING_SIZE);
        benchmark::DoNotOptimize(s.cells.data());
        benchmark::ClobberMemory();
    }
    chooseKernels(KernelChoice::Widest);
    state.SetItemsProcessed(state.iterations() * RING_SIZE);
}
BENCHMARK(baselineStep)->Name("baseline_kernels")->ArgName("dn")->Arg(1)->Arg(2)->Arg(3)->Arg(4)->Arg(7);

// The project's step in each geometry (dn) and, in one dimension, each write-back scheme (co).
void geometryStep(benchmark::State& state) {
    ProgramState s = randomState(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
    for (auto _ : state) {
        generationStep(s, RING_SIZE);
        benchmark::DoNotOptimize(s.cells.data());
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * RING_SIZE);
}
BENCHMARK(geometryStep)
    ->ArgNames({"dn", "co"})
    ->Args({2, 1})
    ->Args({3, 1})
    ->Args({4, 1})
    ->Args({7, 1})
    ->Args({1, 0})
    ->Args({1, 3})
    ->Args({1, 6});

// A rule edited before every step: the cost of following ruleTable.
void editedRuleStep(benchmark::State& state) {
    ProgramState s = randomState(1, 1);
    int entry = 0;
    for (auto _ : state) {
        s.ruleTable[entry] ^= 1;
        entry = (entry + 1) & 511;
        generationStep(s, RING_SIZE);
        benchmark::DoNotOptimize(s.cells.data());
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * RING_SIZE);
}
BENCHMARK(editedRuleStep)->Name("ring/project_rule_edited_each_step");

// The whole g display: caption, marker column, 192 rows of 320 pixels, 192 steps, 192 polls.
class NoKeys final : public Keyboard {
public:
    int keyReady() override { return 0; }
    int readKey() override { throw InputEnded{}; }
};

void evolutionDisplay(benchmark::State& state) {
    Screen screen;
    NoKeys keyboard;
    SystemClock clock;
    Session session(screen, keyboard, clock);
    session.state = randomState(1, 1);
    for (auto _ : state) {
        showEvolution(session, 0);
        benchmark::DoNotOptimize(screen.pixel(199, 0));
    }
    state.SetItemsProcessed(state.iterations() * 192 * RING_SIZE);
}
BENCHMARK(evolutionDisplay)->Name("display/g_192_generations")->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace kesh
