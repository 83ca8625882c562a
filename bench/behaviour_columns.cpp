// What each behaviour column costs a survey, one rule's row at a time, beside the density
// column (the yardstick: one packed evolution and its census) and the class (every measure
// the decision reads, in one run). The rules are random rules of density 1/2, as
// `random:COUNT` draws them: mostly chaotic, so no run stops early; and sparse tables
// (`random:COUNT:250`), where backgrounds carrying particles are common.
#include <benchmark/benchmark.h>

#include "research/rule_set.h"
#include "research/survey_row.h"

namespace kesh::research {
namespace {

void RowsOf(benchmark::State& bench, const char* column, const char* rules) {
    const RuleSet set = RuleSet::parse(rules);
    const std::vector<std::string> columns = parseColumnList(column);
    const SurveySettings settings;
    uint64_t place = 0;
    for (auto _ : bench) {
        benchmark::DoNotOptimize(surveyRow(set.ruleAt(place, settings.seed), place, place, columns, settings));
        place = (place + 1) % set.size();
    }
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
BENCHMARK_CAPTURE(SparseRow, density, "density")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(SparseRow, particles, "particles")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(SparseRow, class, "class")->Unit(benchmark::kMillisecond);
// The mean-field fixed points, decided exactly (bench/mean_field_points.cpp has them alone).
BENCHMARK_CAPTURE(ColumnRow, meanfield, "meanfield")->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace kesh::research
