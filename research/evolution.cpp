/*
 * Steps a ring of cells generation by generation and measures the last ones. Settings with dn and
 * co both 1 run on packed rings, the others on byte cells; both paths fill the same kind of record
 * and pass it to one accumulator, which keeps running totals and turns the window sums into
 * fractions at the end.
 */
#include "research/evolution.h"

#include <algorithm>
#include <vector>

#include "evolve/generation.h"
#include "research/packed_ring.h"

namespace kesh::research {

namespace {

struct Accumulator {
    const EvolutionSettings& settings;
    const std::function<void(const GenerationMeasures&)>& each;
    EvolutionMeasures result;
    std::array<uint64_t, WINDOW_SUM_BINS> sums{};

    void add(GenerationMeasures& g) {
        result.last = censusFrequencies(g.census);
        result.moments.add(result.last);
        ++result.measured;
        if (settings.windowSums)
            for (int k = 0; k < WINDOW_SUM_BINS; ++k) sums[k] += g.windowSums[k];
        if (each) each(g);
    }
    // With nothing measured the division is skipped and the fractions stay 0.
    EvolutionMeasures finish() {
        // As the workbench does: the summed counts over (generations × cells).
        if (result.measured > 0)
            for (int k = 0; k < WINDOW_SUM_BINS; ++k)
                result.windowSums[k] = static_cast<double>(sums[k]) / (static_cast<double>(result.measured) * RING_SIZE);
        return result;
    }
};

}  // namespace

EvolutionMeasures evolveAndMeasure(const RuleEntries& ruleTable, uint8_t* line, const EvolutionSettings& settings,
                                   const std::function<void(const GenerationMeasures&)>& each) {
    Accumulator acc{settings, each, {}, {}};
    // With 500 generations and a window of 100 this is 401, so 401 to 500 are measured; a window
    // wider than the run gives 1.
    const int firstMeasured = std::max(1, settings.generations - settings.window + 1);
    GenerationMeasures g;
    if (settings.dn == 1 && settings.co == 1) {
        const PackedRule rule = packedRuleOf(ruleTable);
        PackedRing rings[2] = {packRing(line), {}};
        int current = 0;
        for (int generation = 1; generation <= settings.generations; ++generation) {
            // The step reads one ring and writes the other, then the flip makes the new one
            // current, so the rings are never copied between steps.
            packedStep(rule, rings[current], rings[1 - current]);
            current = 1 - current;
            if (generation < firstMeasured) continue;
            g.generation = generation;
            g.census = packedCensus(rings[current]);
            if (settings.windowSums) packedWindowSums(rings[current], g.windowSums);
            acc.add(g);
        }
        unpackRing(rings[current], line);
        return acc.finish();
    }
    std::vector<uint8_t> next(RING_SIZE);
    Ring cells;
    std::copy(line, line + RING_SIZE, cells.begin());
    for (int generation = 1; generation <= settings.generations; ++generation) {
        // The new generation is read back from cells, by the census and by the next step; next is
        // not read here.
        generationStep(ruleTable, cells.data(), next.data(), RING_SIZE, settings.dn, settings.co);
        if (generation < firstMeasured) continue;
        g.generation = generation;
        g.census = takeCensus(cells);
        if (settings.windowSums) {
            // The byte kernel counts into 16-bit bins, which are widened to the record's 32-bit
            // ones.
            uint16_t hist[WINDOW_SUM_BINS];
            countWindowSums(cells, RING_SIZE, WINDOW_SUM_BINS, hist);
            for (int k = 0; k < WINDOW_SUM_BINS; ++k) g.windowSums[k] = hist[k];
        }
        acc.add(g);
    }
    std::copy(cells.begin(), cells.end(), line);
    return acc.finish();
}

}  // namespace kesh::research
