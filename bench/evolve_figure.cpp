// kesh evolve's whole figure, 16384 x 16384 cells with the PNG encoding: libpng's single stream
// (the yardstick of the pieces), the pieces deflated on every core, and the run without a
// figure; beside them the interactive byte step over the same 16384 generations, drawing nothing.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <filesystem>
#include <thread>
#include <unistd.h>

#include "cli/evolve_figure.h"
#include "evolve/generation.h"
#include "state/random.h"

namespace kesh {
namespace {

constexpr int GENERATIONS = 16384;

struct Start {
    RuleText rule{};
    std::array<uint8_t, RING_SIZE> cells{};
};

// A random rule (chaotic, the hardest to compress) and a random line.
Start randomStart() {
    Start s;
    Random random(12345);
    for (char& entry : s.rule) entry = static_cast<char>('0' + (random.rand() & 1));
    for (uint8_t& cell : s.cells) cell = static_cast<uint8_t>(random.rand() & 1);
    return s;
}

void InteractiveStepsOfTheFigure(benchmark::State& bench) {
    const Start start = randomStart();
    const RuleEntries table = ruleEntriesOf(start.rule);
    for (auto _ : bench) {
        std::array<uint8_t, RING_SIZE> cells = start.cells, next{};
        for (int g = 1; g < GENERATIONS; ++g) generationStep(table, cells.data(), next.data(), RING_SIZE, 1, 1);
        benchmark::DoNotOptimize(cells.data());
    }
}
BENCHMARK(InteractiveStepsOfTheFigure)->Unit(benchmark::kMillisecond)->Iterations(3);

void runFigure(benchmark::State& bench, bool png, int threads) {
    const Start start = randomStart();
    const std::string path = (std::filesystem::temp_directory_path() / ("kesh-bench-" + std::to_string(getpid()) + ".png")).string();
    cli::FigureSpec figure{start.rule, 0, RING_SIZE, GENERATIONS, 1, 0, 1, 1, png ? path : ""};
    figure.threads = threads;
    for (auto _ : bench) cli::writeEvolutionFigure(figure, start.cells);
    std::filesystem::remove(path);
}

void EvolveFigureWithPng(benchmark::State& bench) { runFigure(bench, true, 1); }
BENCHMARK(EvolveFigureWithPng)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();

void EvolveFigureInPiecesOnEveryCore(benchmark::State& bench) {
    runFigure(bench, true, static_cast<int>(std::max(1u, std::thread::hardware_concurrency())));
}
BENCHMARK(EvolveFigureInPiecesOnEveryCore)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();

void EvolveFigureWithoutPng(benchmark::State& bench) { runFigure(bench, false, 1); }
BENCHMARK(EvolveFigureWithoutPng)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();

}  // namespace
}  // namespace kesh
