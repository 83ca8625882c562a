/*
 * Evolves the line between two buffers and measures only the closing window of generations. Window
 * sums are added up as whole counts and turned into fractions once, after the loop. The same
 * GenerationMeasures object is refilled and handed to the callback each time, so a callback that
 * keeps one must copy it.
 */
#include "research/ring_evolution.h"

#include <algorithm>

namespace kesh::research {

EvolutionMeasures evolveAndMeasureRing(const RuleEntries& ruleTable, BitRing& line, const EvolutionSettings& settings,
                                       const std::function<void(const GenerationMeasures&)>& each) {
    const PackedRule rule = packedRuleOf(ruleTable);
    // 1000 generations with a window of 100 measure 901 ... 1000; a window longer than the run
    // starts at 1.
    const int firstMeasured = std::max(1, settings.generations - settings.window + 1);
    EvolutionMeasures result;
    std::array<uint64_t, WINDOW_SUM_BINS> sums{};
    GenerationMeasures g;
    BitRing next(line.length());
    for (int generation = 1; generation <= settings.generations; ++generation) {
        stepRing(rule, line, next);
        std::swap(line, next);
        if (generation < firstMeasured) continue;
        g.generation = generation;
        g.census = ringCensus(line);
        result.last = ringFrequencies(g.census, line.length());
        result.moments.add(result.last);
        ++result.measured;
        if (settings.windowSums) {
            ringWindowSums(line, g.windowSums);
            for (int k = 0; k < WINDOW_SUM_BINS; ++k) sums[k] += g.windowSums[k];
        }
        if (each) each(g);
    }
    // With nothing measured the division would be by 0.
    if (result.measured > 0)
        for (int k = 0; k < WINDOW_SUM_BINS; ++k)
            result.windowSums[k] = static_cast<double>(sums[k]) / (static_cast<double>(result.measured) * line.length());
    return result;
}

}  // namespace kesh::research
