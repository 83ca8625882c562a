// The exact mean-field fixed points, one rule at a time: as the survey's meanfield column and
// kesh theory compute them (machine integers, the multiprecision path only where they cannot
// decide) beside the yardstick, the multiprecision path alone for every rule. Both give the
// same points bit for bit, which the quick benchmark checks on its set before it times it.
// bench/behaviour_columns.cpp has the meanfield column's whole row
// beside the density column's.
#include <benchmark/benchmark.h>

#include <vector>

#include "research/mean_field_points.h"
#include "research/rule_set.h"

namespace kesh::research {
namespace {

std::vector<RuleText> rulesOf(const char* set) {
    const RuleSet rules = RuleSet::parse(set);
    std::vector<RuleText> found;
    for (uint64_t place = 0; place < rules.size(); ++place) found.push_back(rules.ruleAt(place, 1));
    return found;
}

void Points(benchmark::State& bench, const char* set, MeanFieldPoints (*points)(const RuleText&)) {
    const std::vector<RuleText> rules = rulesOf(set);
    size_t place = 0;
    for (auto _ : bench) {
        benchmark::DoNotOptimize(points(rules[place]));
        place = (place + 1) % rules.size();
    }
    bench.SetItemsProcessed(static_cast<int64_t>(bench.iterations()));
}

bool samePoints(const MeanFieldPoints& a, const MeanFieldPoints& b) {
    if (a.identity != b.identity || a.points.size() != b.points.size()) return false;
    for (size_t k = 0; k < a.points.size(); ++k)
        if (a.points[k].x != b.points[k].x || a.points[k].slope != b.points[k].slope ||
            a.points[k].kind != b.points[k].kind || a.points[k].rational != b.points[k].rational)
            return false;
    return true;
}

void Quick(benchmark::State& bench, const char* set) {
    for (const RuleText& rule : rulesOf(set))
        if (!samePoints(meanFieldFixedPoints(rule), exactMeanFieldFixedPoints(rule)))
            return bench.SkipWithError("the quick path differs from the multiprecision path");
    Points(bench, set, meanFieldFixedPoints);
}
void Yardstick(benchmark::State& bench, const char* set) { Points(bench, set, exactMeanFieldFixedPoints); }

// The yardstick goes once through its set, so that both average over the same rules.
BENCHMARK_CAPTURE(Quick, random, "random:256")->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(Yardstick, random, "random:256")->Iterations(256)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(Quick, totalistic, "totalistic:0-1023")->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(Yardstick, totalistic, "totalistic:0-1023")->Iterations(1024)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(Quick, elementary, "elementary:0-255")->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(Yardstick, elementary, "elementary:0-255")->Iterations(256)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace kesh::research
