// A survey of a cheap column (lambda over 200000 random rules) on every core: one survey whose
// threads hand their rows to one writer, beside its yardstick, as many one-thread surveys of
// one shard each at once (as shard processes run), each with a writer of its own.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <atomic>
#include <thread>
#include <vector>

#include "research/rule_set.h"
#include "research/survey_run.h"

namespace kesh::research {
namespace {

constexpr uint64_t RULES = 200000;

SurveyJob lambdaJob(const RuleSet& rules) {
    SurveyJob job;
    job.rules = &rules;
    job.columns = {"lambda"};
    job.first = 0;
    job.last = rules.size();
    return job;
}

void OneSurveyOnEveryCore(benchmark::State& bench) {
    const RuleSet rules = RuleSet::parse("random:" + std::to_string(RULES));
    SurveyJob job = lambdaJob(rules);
    job.threads = everyCore();
    const std::atomic<bool> stop{false};
    for (auto _ : bench) {
        size_t bytes = 0;
        runSurvey(job, [&](uint64_t, const std::string& line) { bytes += line.size(); }, {}, stop);
        benchmark::DoNotOptimize(bytes);
    }
}
BENCHMARK(OneSurveyOnEveryCore)->Unit(benchmark::kMillisecond)->UseRealTime();

void OneShardSurveyOnEachCore(benchmark::State& bench) {
    const RuleSet rules = RuleSet::parse("random:" + std::to_string(RULES));
    const std::atomic<bool> stop{false};
    for (auto _ : bench) {
        std::vector<std::thread> shards;
        std::vector<size_t> bytes(static_cast<size_t>(everyCore()));
        for (int k = 1; k <= everyCore(); ++k)
            shards.emplace_back([&, k] {
                SurveyJob job = lambdaJob(rules);
                shardRange(rules.size(), k, everyCore(), job.first, job.last);
                runSurvey(job, [&](uint64_t, const std::string& line) { bytes[k - 1] += line.size(); }, {}, stop);
            });
        for (auto& s : shards) s.join();
        benchmark::DoNotOptimize(bytes.data());
    }
}
BENCHMARK(OneShardSurveyOnEachCore)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
}  // namespace kesh::research
