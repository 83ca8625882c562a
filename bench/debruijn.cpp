// The de Bruijn kernels on the first stored rule (born 000101100, live 011010010): the
// computations behind the submenu's keys, each from the rule alone.
#include <benchmark/benchmark.h>

#include "bench/bench_rules.h"
#include "debruijn/ancestors.h"
#include "debruijn/cycle_list.h"
#include "debruijn/one_to_one.h"
#include "debruijn/onto.h"
#include "debruijn/ring_counts.h"
#include "state/random.h"

namespace kesh::debruijn {
namespace {

Cells randomLine(int n, uint32_t seed) {
    kesh::Random random(seed);
    Cells line(n);
    for (auto& c : line) c = static_cast<uint8_t>(random.rand() % 2);
    return line;
}

// 'c': the power, the core and the ring counts up to 32 cells, for period 1, 2, 3.
void BM_RingCounts(benchmark::State& state) {
    const RuleTable rule = storedRuleOne();
    NoProgress quiet;
    for (auto _ : state) {
        const LocalRule power = rulePower(rule, static_cast<int>(state.range(0)));
        const Subdiagram diagram(power, 0);
        const CycleCore core = cycleCore(diagram, quiet);
        benchmark::DoNotOptimize(countRings(diagram, core, 32, quiet).rings[32]);
    }
}
BENCHMARK(BM_RingCounts)->Arg(1)->Arg(2)->Arg(3)->Unit(benchmark::kMillisecond);

// 'e': a shortest orphan (30 cells for this rule).
void BM_Onto(benchmark::State& state) {
    const RuleTable rule = storedRuleOne();
    NoProgress quiet;
    for (auto _ : state) benchmark::DoNotOptimize(checkOnto(rule, quiet).orphan.size());
}
BENCHMARK(BM_Onto)->Unit(benchmark::kMillisecond);

// 'i': the pair diagram.
void BM_OneToOne(benchmark::State& state) {
    const RuleTable rule = storedRuleOne();
    NoProgress quiet;
    for (auto _ : state) benchmark::DoNotOptimize(checkOneToOne(rule, quiet).pathPairs);
}
BENCHMARK(BM_OneToOne)->Unit(benchmark::kMillisecond);

// 'a': the ancestors of a line of 320 cells that has some; and the all-zero rule, under
// which every node carries walks at every step (2^320 ancestors of the zero line).
void BM_CountAncestors(benchmark::State& state) {
    const bool dense = state.range(0) != 0;
    RuleTable rule = storedRuleOne();
    Cells line(320, 0);
    if (dense) {
        rule.fill(0);
    } else {
        Cells x = randomLine(320, 3);
        for (int j = 0; j < 320; ++j) {
            int index = 0;
            for (int d = -4; d <= 4; ++d) index = 2 * index + x[(j + d + 320) % 320];
            line[j] = rule[index];
        }
    }
    NoProgress quiet;
    for (auto _ : state) benchmark::DoNotOptimize(countAncestors(rule, line, quiet).count.isZero());
}
BENCHMARK(BM_CountAncestors)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// Period 3, the slowest: the rule's third power and its subdiagram's core (made again at each
// change of period or shift), then 'l' under the rule whose entry is the exclusive-or of its
// outermost cells at shift 1, and 'c' under the first stored rule at shift 0 (11369 nodes on
// cycles).
RuleTable outermostXor() {
    RuleTable rule{};
    for (int i = 0; i < BASE_LINKS; ++i) rule[i] = ((i >> 8) ^ i) & 1;
    return rule;
}

void BM_PeriodThreeDiagram(benchmark::State& state) {
    const RuleTable rule = storedRuleOne();
    NoProgress quiet;
    for (auto _ : state) {
        const LocalRule power = rulePower(rule, 3);
        benchmark::DoNotOptimize(cycleCore(Subdiagram(power, 0), quiet).aliveCount);
    }
}
BENCHMARK(BM_PeriodThreeDiagram)->Unit(benchmark::kMillisecond);

void BM_PeriodThreeList(benchmark::State& state) {
    const RuleTable rule = outermostXor();
    NoProgress quiet;
    for (auto _ : state) {
        const LocalRule power = rulePower(rule, 3);
        const Subdiagram diagram(power, 1);
        const CycleCore core = cycleCore(diagram, quiet);
        benchmark::DoNotOptimize(shortestCycles(diagram, core, 40, 32, quiet).cycles.size());
    }
}
BENCHMARK(BM_PeriodThreeList)->Unit(benchmark::kMillisecond);

void BM_PeriodThreeCount(benchmark::State& state) {
    const RuleTable rule = storedRuleOne();
    NoProgress quiet;
    for (auto _ : state) {
        const LocalRule power = rulePower(rule, 3);
        const Subdiagram diagram(power, 0);
        const CycleCore core = cycleCore(diagram, quiet);
        benchmark::DoNotOptimize(countRings(diagram, core, 32, quiet).rings[32]);
    }
}
BENCHMARK(BM_PeriodThreeCount)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace kesh::debruijn
