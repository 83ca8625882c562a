// The generation step's rate, the same source natively and in the browser (built by the web
// site's build as step-rate.js, run by bench/web/compare_step.py in headless chromium beside
// the native build): the ring of 16384 cells, a random rule, geometry 1, written in place.
#include <chrono>
#include <cstdio>

#include "bench/random_state.h"
#include "evolve/generation.h"

namespace {

// Nanoseconds per generation over at least `seconds` of steps, the best of three rounds.
double nanosecondsPerStep(double seconds) {
    kesh::ProgramState s = kesh::randomProgramState();
    s.dn = 1;
    s.co = 1;
    double best = 0;
    for (int round = 0; round < 3; ++round) {
        const auto start = std::chrono::steady_clock::now();
        long steps = 0;
        double elapsed = 0;
        do {
            for (int k = 0; k < 100; ++k) kesh::generationStep(s, kesh::RING_SIZE);
            steps += 100;
            elapsed = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        } while (elapsed < seconds);
        const double ns = elapsed * 1e9 / static_cast<double>(steps);
        if (round == 0 || ns < best) best = ns;
    }
    // The ring's cells enter the output, so the steps cannot be left out.
    int live = 0;
    for (const uint8_t cell : s.cells) live += cell;
    std::fprintf(stderr, "(%d live cells)\n", live);
    return best;
}

}  // namespace

int main() {
    std::printf("step %.1f ns per generation of %d cells\n", nanosecondsPerStep(1.0), kesh::RING_SIZE);
    return 0;
}
