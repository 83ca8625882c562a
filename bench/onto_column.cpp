// The survey's onto column over the rules of random:2000 (seed 1, as `kesh survey`
// draws them), one rule after another on one core: the column as it is, beside the search it
// replaced (bench/onto_yardstick.h), which read its sets node by node and made a new finder
// for every length. Both find shortest orphans (tests/debruijn checks them against brute force).
#include <benchmark/benchmark.h>

#include "bench/onto_yardstick.h"
#include "research/rule_set.h"
#include "research/survey_row.h"

namespace kesh {
namespace {

constexpr uint64_t SEED = 1;

std::vector<RuleText> firstRules(int64_t count) {
    const research::RuleSet set = research::RuleSet::parse("random:2000");
    std::vector<RuleText> rules;
    for (uint64_t place = 0; place < static_cast<uint64_t>(count); ++place) rules.push_back(set.ruleAt(place, SEED));
    return rules;
}

void BM_OntoColumn(benchmark::State& state) {
    const std::vector<RuleText> rules = firstRules(state.range(0));
    const std::vector<std::string> columns = {"onto"};
    const research::SurveySettings settings;
    for (auto _ : state)
        for (uint64_t place = 0; place < rules.size(); ++place)
            benchmark::DoNotOptimize(research::surveyRow(rules[place], place, place, columns, settings));
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_OntoColumn)->Arg(2000)->Unit(benchmark::kMillisecond);

void BM_OntoColumnYardstick(benchmark::State& state) {
    const std::vector<RuleText> rules = firstRules(state.range(0));
    debruijn::NoProgress quiet;
    for (auto _ : state)
        for (const RuleText& rule : rules)
            benchmark::DoNotOptimize(debruijn::yardstick::checkOnto(debruijn::ruleTableOf(rule), quiet).orphan.size());
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_OntoColumnYardstick)->Arg(2000)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace kesh
