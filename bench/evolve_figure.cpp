// kesh evolve's whole figure, 16384 x 16384 cells with the PNG encoding, beside its yardstick:
// the interactive byte step over the same 16384 generations, drawing nothing.
#include <benchmark/benchmark.h>

#include <filesystem>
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

void EvolveFigureWithPng(benchmark::State& bench) {
    const Start start = randomStart();
    const std::string path = (std::filesystem::temp_directory_path() / ("kesh-bench-" + std::to_string(getpid()) + ".png")).string();
    const cli::FigureSpec figure{start.rule, 0, RING_SIZE, GENERATIONS, 1, 0, 1, 1, path};
    for (auto _ : bench) cli::writeEvolutionFigure(figure, start.cells);
    std::filesystem::remove(path);
}
BENCHMARK(EvolveFigureWithPng)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
}  // namespace kesh
