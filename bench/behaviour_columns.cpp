// What each behaviour column costs a survey, one rule's row at a time, as a ratio to the density
// column of the same rules measured in the same run (the yardstick: one packed evolution and its
// census), and the class (every measure the decision reads, in one run). The rules are random
// rules of density 1/2, as `random:COUNT` draws them: mostly chaotic, so no run stops early; and
// sparse tables (`random:COUNT:250`), where backgrounds carrying particles are common.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <map>

#include "bench/cpu_seconds.h"
#include "research/rule_set.h"
#include "research/survey_row.h"

namespace kesh::research {
namespace {

// CPU seconds a row of `columns` takes, over the rules of `set` in turn from `place`.
double rowSeconds(const RuleSet& set, const std::vector<std::string>& columns, uint64_t& place, int rows) {
    const SurveySettings settings;
    const double start = threadSeconds();
    for (int r = 0; r < rows; ++r) {
        benchmark::DoNotOptimize(surveyRow(set.ruleAt(place, settings.seed), place, place, columns, settings));
        place = (place + 1) % set.size();
    }
    return (threadSeconds() - start) / rows;
}

// The yardstick of a set, measured in the same run: the best of three passes of the density
// column over its 64 rules.
double densityRowSeconds(const std::string& rules) {
    static std::map<std::string, double> best;
    if (!best.count(rules)) {
        const RuleSet set = RuleSet::parse(rules);
        uint64_t place = 0;
        double least = 1e9;
        for (int i = 0; i < 3; ++i) least = std::min(least, rowSeconds(set, {"density"}, place, 64));
        best[rules] = least;
    }
    return best[rules];
}

// x_density: the row's time over the density column's.
void RowsOf(benchmark::State& bench, const char* column, const char* rules) {
    const RuleSet set = RuleSet::parse(rules);
    const std::vector<std::string> columns = parseColumnList(column);
    const double yardstick = densityRowSeconds(rules);
    uint64_t place = 0;
    double taken = 0;
    for (auto _ : bench) taken += rowSeconds(set, columns, place, 1);
    bench.counters["x_density"] = taken / static_cast<double>(bench.iterations()) / yardstick;
    bench.SetItemsProcessed(static_cast<int64_t>(bench.iterations()));
}

void ColumnRow(benchmark::State& bench, const char* column) { RowsOf(bench, column, "random:64"); }
// Sparse tables, where backgrounds and particles are common and the class takes its longer run.
void SparseRow(benchmark::State& bench, const char* column) { RowsOf(bench, column, "random:64:250"); }

BENCHMARK_CAPTURE(ColumnRow, density, "density")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(ColumnRow, inputentropy, "inputentropy")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(ColumnRow, damage, "damage")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(ColumnRow, compress, "compress")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(ColumnRow, period, "period")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(ColumnRow, canonical, "canonical")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(ColumnRow, particles, "particles")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(ColumnRow, class, "class")->Unit(benchmark::kMillisecond);
// Both in one row: the line evolved once for the two.
BENCHMARK_CAPTURE(ColumnRow, density_class, "density,class")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(SparseRow, density, "density")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(SparseRow, particles, "particles")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(SparseRow, class, "class")->Unit(benchmark::kMillisecond);
// The mean-field fixed points, decided exactly (bench/mean_field_points.cpp has them alone).
BENCHMARK_CAPTURE(ColumnRow, meanfield, "meanfield")->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace kesh::research
