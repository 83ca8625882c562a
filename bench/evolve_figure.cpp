// kesh evolve's whole figure, 16384 x 16384 cells: of a random rule (chaotic, the hardest to
// compress) and of two rules whose figures compress well (E54, E110). Each figure by default (one
// thread), in pieces deflated on every core, and without a figure, each as a ratio to its
// yardsticks in the same run: one zlib level-1 stream of the figure's own scanlines (libdeflate
// level 1 alone beside it), and the zlib pieces the figure was made of before. And the
// interactive byte step over the same 16384 generations, drawing nothing.
#include <benchmark/benchmark.h>

#include <libdeflate.h>
#include <unistd.h>
#include <zlib.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "bench/cpu_seconds.h"
#include "cli/evolve_figure.h"
#include "evolve/generation.h"
#include "evolve/packed_step.h"
#include "files/png_writer.h"
#include "files/rule_format.h"
#include "research/core_count.h"
#include "state/random.h"

namespace kesh {
namespace {

constexpr int GENERATIONS = 16384;

struct Start {
    RuleText rule{};
    std::array<uint8_t, RING_SIZE> cells{};
};

// The figures measured, by their benchmark argument: the rule's name, none for a random rule.
constexpr std::array<const char*, 3> FIGURES = {nullptr, "E54", "E110"};

// The rule (random, or the figure's) and a random line.
Start startOf(int figure) {
    Start s;
    Random random(12345);
    for (char& entry : s.rule) entry = static_cast<char>('0' + (random.rand() & 1));
    for (uint8_t& cell : s.cells) cell = static_cast<uint8_t>(random.rand() & 1);
    if (const char* name = FIGURES[static_cast<size_t>(figure)]) s.rule = parseRuleText(name, "bench").ruleText;
    return s;
}

void label(benchmark::State& bench, int figure) {
    const char* name = FIGURES[static_cast<size_t>(figure)];
    bench.SetLabel(name ? name : "random rule");
}

void InteractiveStepsOfTheFigure(benchmark::State& bench) {
    const Start start = startOf(0);
    const RuleEntries table = ruleEntriesOf(start.rule);
    for (auto _ : bench) {
        std::array<uint8_t, RING_SIZE> cells = start.cells, next{};
        for (int g = 1; g < GENERATIONS; ++g) generationStep(table, cells.data(), next.data(), RING_SIZE, 1, 1);
        benchmark::DoNotOptimize(cells.data());
    }
}
BENCHMARK(InteractiveStepsOfTheFigure)->Unit(benchmark::kMillisecond)->Iterations(3);

// The figure's own scanlines as the PNG holds them (a filter byte, then one bit a pixel).
std::vector<uint8_t> scanlinesOf(int figure) {
    const Start start = startOf(figure);
    const PackedRule rule = packedRuleOf(ruleEntriesOf(start.rule));
    BitRing ring(start.cells.data(), RING_SIZE), next;
    std::vector<uint8_t> out;
    out.reserve(static_cast<size_t>(GENERATIONS) * (RING_SIZE / 8 + 1));
    for (int g = 0; g < GENERATIONS; ++g) {
        if (g > 0) {
            stepRing(rule, ring, next);
            std::swap(ring, next);
        }
        out.push_back(0);
        for (int i = 0; i < RING_SIZE; i += 8) {
            // The first cell in the highest bit of its byte, as the figure draws it.
            uint8_t byte = 0;
            for (int j = 0; j < 8; ++j) byte = static_cast<uint8_t>(byte << 1 | ((ring.word((i + j) / 64) >> ((i + j) % 64)) & 1));
            out.push_back(byte);
        }
    }
    return out;
}

// The yardsticks: one zlib level-1 stream, as libpng made the figure before, and libdeflate
// level 1 alone, over the same scanlines in one buffer.
size_t zlibLevel1(const std::vector<uint8_t>& raw, std::vector<uint8_t>& out) {
    uLongf size = compressBound(raw.size());
    out.resize(size);
    compress2(out.data(), &size, raw.data(), raw.size(), 1);
    return size;
}

size_t libdeflateLevel1(const std::vector<uint8_t>& raw, std::vector<uint8_t>& out) {
    libdeflate_compressor* c = libdeflate_alloc_compressor(1);
    out.resize(libdeflate_zlib_compress_bound(c, raw.size()));
    const size_t size = libdeflate_zlib_compress(c, raw.data(), raw.size(), out.data(), out.size());
    libdeflate_free_compressor(c);
    return size;
}

// The pieces as the figure made them before: zlib level 1, a full flush every half megabyte.
size_t zlibPieces(const std::vector<uint8_t>& raw, std::vector<uint8_t>& out) {
    constexpr size_t PIECE = 512 << 10;
    z_stream z{};
    deflateInit2(&z, 1, Z_DEFLATED, -15, 8, Z_DEFAULT_STRATEGY);
    out.resize(deflateBound(&z, raw.size()) + raw.size() / PIECE * 16 + 64);
    z.next_out = out.data();
    z.avail_out = static_cast<uInt>(out.size());
    for (size_t at = 0; at < raw.size(); at += PIECE) {
        z_stream piece{};
        deflateInit2(&piece, 1, Z_DEFLATED, -15, 8, Z_DEFAULT_STRATEGY);
        const size_t size = std::min(PIECE, raw.size() - at);
        piece.next_in = const_cast<uint8_t*>(raw.data() + at);
        piece.avail_in = static_cast<uInt>(size);
        piece.next_out = z.next_out;
        piece.avail_out = z.avail_out;
        deflate(&piece, at + size == raw.size() ? Z_FINISH : Z_FULL_FLUSH);
        z.next_out = piece.next_out;
        z.avail_out = piece.avail_out;
        adler32(1, raw.data() + at, static_cast<uInt>(size));
        deflateEnd(&piece);
    }
    deflateEnd(&z);
    return out.size() - z.avail_out;
}

// The CPU time of one thread's work: the yardsticks' measure, steady on a shared machine.
double seconds(const std::function<void()>& work) {
    const double start = threadSeconds();
    work();
    return threadSeconds() - start;
}

double wallSeconds(const std::function<void()>& work) {
    const auto start = std::chrono::steady_clock::now();
    work();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

double bestOfThree(const std::function<void()>& work) {
    double least = 1e9;
    for (int i = 0; i < 3; ++i) least = std::min(least, seconds(work));
    return least;
}

// A figure's scanlines and the CPU times of its yardsticks on one thread, the best of three:
// one zlib level-1 stream, and the zlib pieces of before.
struct Yardsticks {
    std::vector<uint8_t> scanlines;
    double zlib1 = 0, zlibPieces = 0;
};

const Yardsticks& yardsticksOf(int figure) {
    static std::array<std::optional<Yardsticks>, FIGURES.size()> made;
    auto& y = made[static_cast<size_t>(figure)];
    if (!y) {
        y.emplace();
        y->scanlines = scanlinesOf(figure);
        std::vector<uint8_t> out;
        y->zlib1 = bestOfThree([&] { zlibLevel1(y->scanlines, out); });
        y->zlibPieces = bestOfThree([&] { zlibPieces(y->scanlines, out); });
    }
    return *y;
}

void Zlib1OfTheScanlines(benchmark::State& bench) {
    const Yardsticks& y = yardsticksOf(static_cast<int>(bench.range(0)));
    std::vector<uint8_t> out;
    size_t size = 0;
    for (auto _ : bench) size = zlibLevel1(y.scanlines, out);
    bench.counters["bytes"] = static_cast<double>(size);
    label(bench, static_cast<int>(bench.range(0)));
}
BENCHMARK(Zlib1OfTheScanlines)->DenseRange(0, FIGURES.size() - 1)->Unit(benchmark::kMillisecond)->Iterations(3);

// The CPU time of the figure's pieces before, on one thread: the yardstick of the pieces now.
void ZlibPiecesOfTheScanlines(benchmark::State& bench) {
    const Yardsticks& y = yardsticksOf(static_cast<int>(bench.range(0)));
    std::vector<uint8_t> out;
    size_t size = 0;
    double taken = 0;
    for (auto _ : bench) taken += seconds([&] { size = zlibPieces(y.scanlines, out); });
    bench.counters["bytes"] = static_cast<double>(size);
    bench.counters["x_zlib1"] = taken / static_cast<double>(bench.iterations()) / y.zlib1;
    label(bench, static_cast<int>(bench.range(0)));
}
BENCHMARK(ZlibPiecesOfTheScanlines)->DenseRange(0, FIGURES.size() - 1)->Unit(benchmark::kMillisecond)->Iterations(3);

void Libdeflate1OfTheScanlines(benchmark::State& bench) {
    const Yardsticks& y = yardsticksOf(static_cast<int>(bench.range(0)));
    std::vector<uint8_t> out;
    size_t size = 0;
    double taken = 0;
    for (auto _ : bench) taken += seconds([&] { size = libdeflateLevel1(y.scanlines, out); });
    bench.counters["bytes"] = static_cast<double>(size);
    bench.counters["x_zlib1"] = taken / static_cast<double>(bench.iterations()) / y.zlib1;
    label(bench, static_cast<int>(bench.range(0)));
}
BENCHMARK(Libdeflate1OfTheScanlines)->DenseRange(0, FIGURES.size() - 1)->Unit(benchmark::kMillisecond)->Iterations(3);

// The PNG writer alone over the scanlines, its pieces deflated on one thread or on every core:
// the pieces' own CPU time, all threads', against the zlib pieces of before and one zlib stream.
void runWriter(benchmark::State& bench, int threads) {
    const int figure = static_cast<int>(bench.range(0));
    const Yardsticks& y = yardsticksOf(figure);
    constexpr size_t ROW = RING_SIZE / 8 + 1;
    std::string png;
    double cpu = 0;
    for (auto _ : bench) {
        png.clear();
        const double cpuBefore = processSeconds();
        PngWriter writer(png, {RING_SIZE, GENERATIONS, 1, PngFormat::Colours::palette, {{0, 0, 0}, {255, 255, 255}}, true}, threads);
        for (size_t at = 0; at < y.scanlines.size(); at += ROW) writer.row(y.scanlines.data() + at + 1);
        writer.finish();
        cpu += processSeconds() - cpuBefore;
    }
    const auto n = static_cast<double>(bench.iterations());
    bench.counters["cpu_x_zlib1"] = cpu / n / y.zlib1;
    bench.counters["cpu_x_zlib_pieces"] = cpu / n / y.zlibPieces;
    bench.counters["bytes"] = static_cast<double>(png.size());
    label(bench, figure);
}

void PngOfTheScanlines(benchmark::State& bench) { runWriter(bench, 1); }
BENCHMARK(PngOfTheScanlines)->DenseRange(0, FIGURES.size() - 1)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();

void PngOfTheScanlinesOnEveryCore(benchmark::State& bench) { runWriter(bench, research::everyCore()); }
BENCHMARK(PngOfTheScanlinesOnEveryCore)->DenseRange(0, FIGURES.size() - 1)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();

// The figure written whole; x_zlib1 its wall time (only steady on a quiet machine), cpu_x_zlib1
// the CPU time of all its threads, against the CPU time of one zlib level-1 stream of its
// scanlines; cpu_x_zlib_pieces that CPU time against the zlib pieces of before.
void runFigure(benchmark::State& bench, bool png, int threads) {
    const int figure = static_cast<int>(bench.range(0));
    const Start start = startOf(figure);
    const Yardsticks& y = yardsticksOf(figure);
    const std::string path = (std::filesystem::temp_directory_path() / ("kesh-bench-" + std::to_string(getpid()) + ".png")).string();
    cli::FigureSpec spec{start.rule, 0, RING_SIZE, GENERATIONS, 1, 0, 1, 1, png ? path : ""};
    spec.threads = threads;
    double wall = 0, cpu = 0;
    for (auto _ : bench) {
        const double cpuBefore = processSeconds();
        wall += wallSeconds([&] { cli::writeEvolutionFigure(spec, start.cells); });
        cpu += processSeconds() - cpuBefore;
    }
    const auto n = static_cast<double>(bench.iterations());
    bench.counters["x_zlib1"] = wall / n / y.zlib1;
    bench.counters["cpu_x_zlib1"] = cpu / n / y.zlib1;
    bench.counters["cpu_x_zlib_pieces"] = cpu / n / y.zlibPieces;
    if (png) bench.counters["bytes"] = static_cast<double>(std::filesystem::file_size(path));
    std::filesystem::remove(path);
    label(bench, figure);
}

void EvolveFigureWithPng(benchmark::State& bench) { runFigure(bench, true, 1); }
BENCHMARK(EvolveFigureWithPng)->DenseRange(0, FIGURES.size() - 1)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();

void EvolveFigureInPiecesOnEveryCore(benchmark::State& bench) { runFigure(bench, true, research::everyCore()); }
BENCHMARK(EvolveFigureInPiecesOnEveryCore)->DenseRange(0, FIGURES.size() - 1)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();

void EvolveFigureWithoutPng(benchmark::State& bench) { runFigure(bench, false, 1); }
BENCHMARK(EvolveFigureWithoutPng)->Arg(0)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();

}  // namespace
}  // namespace kesh
