/*
 * Evolves a line on a ring and condenses its last generations into one set of measures. The
 * stepping loop passes each measured generation to RingMeasurer, which keeps running totals that
 * finish turns into fractions.
 */
#include "research/ring_evolution.h"

#include <algorithm>

namespace kesh::research {

void RingMeasurer::add(int generation, const BitRing& ring, const std::function<void(const GenerationMeasures&)>& each) {
    g_.generation = generation;
    g_.census = ringCensus(ring);
    result_.last = ringFrequencies(g_.census, ring.length());
    result_.moments.add(result_.last);
    ++result_.measured;
    if (settings_.windowSums) {
        ringWindowSums(ring, g_.windowSums);
        for (int k = 0; k < WINDOW_SUM_BINS; ++k) sums_[k] += g_.windowSums[k];
    }
    // `g_` is reused by the next add, so a callback must copy what it wants to keep.
    if (each) each(g_);
}

EvolutionMeasures RingMeasurer::finish(int length) {
    // With nothing measured the divisor would be zero, so the division is skipped.
    if (result_.measured > 0)
        for (int k = 0; k < WINDOW_SUM_BINS; ++k)
            result_.windowSums[k] = static_cast<double>(sums_[k]) / (static_cast<double>(result_.measured) * length);
    return result_;
}

EvolutionMeasures evolveAndMeasureRing(const RuleEntries& ruleTable, BitRing& line, const EvolutionSettings& settings,
                                       const std::function<void(const GenerationMeasures&)>& each) {
    const PackedRule rule = packedRuleOf(ruleTable);
    // 100 generations with a window of 10 measure 91 to 100; a window longer than the run starts
    // at 1, leaving out the initial line.
    const int firstMeasured = std::max(1, settings.generations - settings.window + 1);
    RingMeasurer measurer(settings);
    BitRing next(line.length());
    for (int generation = 1; generation <= settings.generations; ++generation) {
        stepRing(rule, line, next);
        std::swap(line, next);
        if (generation >= firstMeasured) measurer.add(generation, line, each);
    }
    return measurer.finish(line.length());
}

}  // namespace kesh::research
