// Attractor basins of rings of 20, 24 and 28 cells, in states a second, beside the yardstick
// of stepping every state of the ring once with the same packed step.
#include <benchmark/benchmark.h>

#include "bench/bench_rules.h"
#include "debruijn/basins.h"
#include "debruijn/word_ring.h"

#include <vector>

namespace kesh::debruijn {
namespace {

// Elementary rule 30 on the centre and its nearest neighbours: long transients.
RuleTable elementaryThirty() {
    RuleTable rule{};
    for (int i = 0; i < BASE_LINKS; ++i) rule[i] = (30 >> ((i >> 3) & 7)) & 1;
    return rule;
}

void BM_StepEveryState(benchmark::State& state) {
    const int length = static_cast<int>(state.range(0));
    const WordRingRule packed(storedRuleOne());
    for (auto _ : state) {
        uint64_t sum = 0;
        for (uint64_t x = 0; x < (uint64_t{1} << length); ++x) sum += packed.step(x, length);
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) << length);
}
BENCHMARK(BM_StepEveryState)->Arg(24)->Arg(28)->Unit(benchmark::kMillisecond);

template <RuleTable (*Rule)()>
void BM_Basins(benchmark::State& state) {
    const int length = static_cast<int>(state.range(0));
    const RuleTable rule = Rule();
    NoProgress quiet;
    for (auto _ : state) benchmark::DoNotOptimize(basinsOf(rule, length, quiet).attractorCount);
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) << length);
}
BENCHMARK(BM_Basins<storedRuleOne>)->Arg(20)->Arg(24)->Arg(28)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Basins<elementaryThirty>)->Arg(24)->Arg(28)->Unit(benchmark::kMillisecond);

// The survey's basins column: a new random rule each row. Yardstick: each row in a workspace of
// its own, as before; beside it the thread's one workspace kept from row to row.
std::vector<RuleTable> randomRules() {
    std::vector<RuleTable> rules(64);
    uint64_t x = 88172645463325252ull;
    for (RuleTable& rule : rules)
        for (uint8_t& entry : rule) {
            x ^= x << 13, x ^= x >> 7, x ^= x << 17;
            entry = x & 1;
        }
    return rules;
}

void BM_BasinsColumnRowsEachAlone(benchmark::State& state) {
    const int length = static_cast<int>(state.range(0));
    const std::vector<RuleTable> rules = randomRules();
    NoProgress quiet;
    size_t k = 0;
    for (auto _ : state) benchmark::DoNotOptimize(basinsOf(rules[k++ % rules.size()], length, quiet).attractorCount);
}
BENCHMARK(BM_BasinsColumnRowsEachAlone)->Arg(16)->Arg(24)->Unit(benchmark::kMicrosecond);

void BM_BasinsColumnRowsInOneWorkspace(benchmark::State& state) {
    const int length = static_cast<int>(state.range(0));
    const std::vector<RuleTable> rules = randomRules();
    NoProgress quiet;
    BasinWorkspace workspace;
    size_t k = 0;
    for (auto _ : state)
        benchmark::DoNotOptimize(basinsOf(rules[k++ % rules.size()], length, quiet, workspace).attractorCount);
}
BENCHMARK(BM_BasinsColumnRowsInOneWorkspace)->Arg(16)->Arg(24)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace kesh::debruijn
