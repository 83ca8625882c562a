// The generation steps' rates, the same source natively and in the browser (built by the web
// site's build as step-rate.js, run by bench/web/compare_step.py in headless chromium beside
// the native build), on the ring of 16384 cells, geometry 1, written in place: the interactive
// byte step of a random rule, the survey's packed step of the same rule (its table), and the
// packed step of totalistic rule 614 (bit-sliced, with the widest vectors each side has).
#include <bit>
#include <chrono>
#include <cstdio>
#include <functional>

#include "bench/random_state.h"
#include "evolve/generation.h"
#include "evolve/packed_step.h"

namespace {

// Nanoseconds per generation over at least `seconds` of steps, the best of three rounds.
double nanosecondsPerStep(double seconds, const std::function<void()>& step) {
    double best = 0;
    for (int round = 0; round < 3; ++round) {
        const auto start = std::chrono::steady_clock::now();
        long steps = 0;
        double elapsed = 0;
        do {
            for (int k = 0; k < 100; ++k) step();
            steps += 100;
            elapsed = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        } while (elapsed < seconds);
        const double ns = elapsed * 1e9 / static_cast<double>(steps);
        if (round == 0 || ns < best) best = ns;
    }
    return best;
}

// The packed steps of `table` from the random state's line; the live cells enter the output,
// so the steps cannot be left out.
double packedNanoseconds(const kesh::RuleEntries& table, const kesh::ProgramState& s) {
    const kesh::PackedRule rule = kesh::packedRuleOf(table);
    kesh::BitRing rings[2] = {kesh::BitRing(s.cells.data(), kesh::RING_SIZE), kesh::BitRing(kesh::RING_SIZE)};
    int current = 0;
    const double ns = nanosecondsPerStep(1.0, [&] {
        kesh::stepRing(rule, rings[current], rings[1 - current]);
        current = 1 - current;
    });
    std::fprintf(stderr, "(%d live cells)\n", rings[current].ones());
    return ns;
}

}  // namespace

int main() {
    kesh::ProgramState s = kesh::randomProgramState();
    s.dn = 1;
    s.co = 1;
    const kesh::ProgramState start = s;
    const double byteStep = nanosecondsPerStep(1.0, [&] { kesh::generationStep(s, kesh::RING_SIZE); });
    int live = 0;
    for (const uint8_t cell : s.cells) live += cell;
    std::fprintf(stderr, "(%d live cells)\n", live);
    kesh::RuleEntries random{}, totalistic{};
    for (int k = 0; k < kesh::RULE_SIZE; ++k) {
        random[k] = static_cast<uint8_t>(start.ruleText[k] == '1');
        totalistic[k] = static_cast<uint8_t>((614 >> std::popcount(static_cast<unsigned>(k))) & 1);
    }
    std::printf("step %.1f ns per generation of %d cells\n", byteStep, kesh::RING_SIZE);
    std::printf("packed step %.1f ns per generation of %d cells\n", packedNanoseconds(random, start), kesh::RING_SIZE);
    std::printf("sliced step %.1f ns per generation of %d cells\n", packedNanoseconds(totalistic, start), kesh::RING_SIZE);
    return 0;
}
