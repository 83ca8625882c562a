// kesh.evolve called from Python beside the C++ loops it stands for, on 16384 cells x 10000
// generations. The Python calls run in an embedded interpreter that imports the module from
// the build tree. Two pairs: rows into a diagram that already exists (kesh.evolve with out=)
// against the kernel writing rows into a buffer, and a new diagram each time against the
// kernel writing into new memory; the program's own step in place is the third yardstick. Last,
// a totalistic rule, which the module steps bit-sliced, beside the byte step's rows of it.
#include <benchmark/benchmark.h>
#include <pybind11/embed.h>
#include <pybind11/numpy.h>

#include <bit>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

#include "evolve/ring_step.h"
#include "evolve/step_rule.h"
#include "state/random.h"

namespace py = pybind11;

namespace kesh {
namespace {

constexpr int CELLS = RING_SIZE;
constexpr int GENERATIONS = 10000;
constexpr size_t DIAGRAM = static_cast<size_t>(CELLS) * (GENERATIONS + 1);

// A random rule on a random line, or totalistic rule 614 (bit k of 614 for k 1s among the nine
// cells), which the module steps bit-sliced.
struct Fixture {
    std::array<uint8_t, RULE_SIZE> table;
    std::vector<uint8_t> line = std::vector<uint8_t>(CELLS);
    explicit Fixture(bool totalistic = false) {
        Random random(12345);
        for (uint8_t& entry : table) entry = static_cast<uint8_t>(random.rand() & 1);
        for (uint8_t& cell : line) cell = static_cast<uint8_t>(random.rand() & 1);
        if (totalistic)
            for (int k = 0; k < RULE_SIZE; ++k) table[k] = static_cast<uint8_t>(614 >> std::popcount(static_cast<unsigned>(k)) & 1);
    }
};

void setCounters(benchmark::State& state) {
    state.SetItemsProcessed(state.iterations() * int64_t{GENERATIONS} * CELLS);
}

void fillRows(uint8_t* rows, const std::vector<uint8_t>& line, const StepRule& rule) {
    std::memcpy(rows, line.data(), CELLS);
    for (int g = 1; g <= GENERATIONS; ++g) ringNextGeneration(rows + (g - 1) * CELLS, rows + g * CELLS, CELLS, rule);
}

void stepInPlace(benchmark::State& state) {
    const Fixture f;
    const StepRule rule = stepRuleFor(f.table);
    std::vector<uint8_t> cells = f.line, next(CELLS);
    for (auto _ : state) {
        for (int g = 0; g < GENERATIONS; ++g) ringStepInPlace(cells.data(), next.data(), CELLS, rule);
        benchmark::DoNotOptimize(cells.data());
    }
    setCounters(state);
}

void rowsIntoDiagram(benchmark::State& state, bool totalistic) {
    const Fixture f(totalistic);
    const StepRule rule = stepRuleFor(f.table);
    std::vector<uint8_t> diagram(DIAGRAM);
    for (auto _ : state) {
        fillRows(diagram.data(), f.line, rule);
        benchmark::DoNotOptimize(diagram.data());
    }
    setCounters(state);
}

void rowsIntoNewDiagram(benchmark::State& state) {
    const Fixture f;
    const StepRule rule = stepRuleFor(f.table);
    for (auto _ : state) {
        std::unique_ptr<uint8_t, decltype(&std::free)> diagram(static_cast<uint8_t*>(std::malloc(DIAGRAM)), &std::free);
        fillRows(diagram.get(), f.line, rule);
        benchmark::DoNotOptimize(diagram.get());
    }
    setCounters(state);
}

py::object pythonKesh() {
    static py::scoped_interpreter interpreter;
    py::module_::import("sys").attr("path").attr("insert")(0, KESH_PYTHON_DIR);
    return py::module_::import("kesh");
}

void pythonEvolve(benchmark::State& state, bool reuse, bool totalistic) {
    const Fixture f(totalistic);
    py::object kesh = pythonKesh();
    py::array_t<uint8_t> table(RULE_SIZE, f.table.data());
    py::array_t<uint8_t> line(CELLS, f.line.data());
    py::object rule = kesh.attr("Rule")(table);
    py::object evolve = kesh.attr("evolve");
    py::object out = py::none();
    if (reuse) out = evolve(rule, line, GENERATIONS);
    for (auto _ : state) {
        py::object diagram = evolve(rule, line, GENERATIONS, py::arg("out") = out);
        benchmark::DoNotOptimize(diagram.ptr());
    }
    setCounters(state);
}

BENCHMARK(stepInPlace)->Name("cpp/step_in_place")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(rowsIntoDiagram, random, false)->Name("cpp/rows_into_diagram")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(pythonEvolve, out, true, false)->Name("python/evolve_out_diagram")->Unit(benchmark::kMillisecond);
BENCHMARK(rowsIntoNewDiagram)->Name("cpp/rows_into_new_diagram")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(pythonEvolve, new, false, false)->Name("python/evolve_new_diagram")->Unit(benchmark::kMillisecond);
// A totalistic rule: the byte step's rows beside the module's sliced ones.
BENCHMARK_CAPTURE(rowsIntoDiagram, totalistic, true)->Name("cpp/rows_into_diagram_totalistic")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(pythonEvolve, totalistic, true, true)->Name("python/evolve_out_diagram_totalistic")->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace kesh
