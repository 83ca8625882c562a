#include "research/evolution.h"

#include <algorithm>
#include <stdexcept>
#include <vector>

#include "evolve/generation.h"
#include "evolve/packed_step.h"
#include "measure/cell_bits.h"

namespace kesh::research {

namespace {

struct Accumulator {
    const EvolutionSettings& settings;
    const std::function<void(const GenerationMeasures&)>& each;
    int length;
    EvolutionMeasures result;
    std::array<uint64_t, WINDOW_SUM_BINS> sums{};

    void add(GenerationMeasures& g) {
        result.last = censusFrequencies(g.census, length);
        result.moments.add(result.last);
        ++result.measured;
        if (settings.windowSums)
            for (int k = 0; k < WINDOW_SUM_BINS; ++k) sums[k] += g.windowSums[k];
        if (each) each(g);
    }
    EvolutionMeasures finish() {
        // As the workbench does: the summed counts over (generations × cells).
        if (result.measured > 0)
            for (int k = 0; k < WINDOW_SUM_BINS; ++k)
                result.windowSums[k] = static_cast<double>(sums[k]) / (static_cast<double>(result.measured) * length);
        return result;
    }
};

int firstMeasured(const EvolutionSettings& settings) { return std::max(1, settings.generations - settings.window + 1); }

}  // namespace

EvolutionMeasures evolveAndMeasure(const RuleEntries& ruleTable, BitRing& line, const EvolutionSettings& settings,
                                   const std::function<void(const GenerationMeasures&)>& each) {
    const PackedRule rule = packedRuleOf(ruleTable);
    Accumulator acc{settings, each, line.length(), {}, {}};
    GenerationMeasures g;
    BitRing next(line.length());
    for (int generation = 1; generation <= settings.generations; ++generation) {
        stepRing(rule, line, next);
        std::swap(line, next);
        if (generation < firstMeasured(settings)) continue;
        g.generation = generation;
        g.census = ringCensus(line);
        if (settings.windowSums) ringWindowSums(line, g.windowSums);
        acc.add(g);
    }
    return acc.finish();
}

EvolutionMeasures evolveAndMeasure(const RuleEntries& ruleTable, uint8_t* line, int length,
                                   const EvolutionSettings& settings,
                                   const std::function<void(const GenerationMeasures&)>& each) {
    if (settings.dn == 1 && settings.co == 1) {
        BitRing ring(line, length);
        const EvolutionMeasures result = evolveAndMeasure(ruleTable, ring, settings, each);
        ring.toCells(line);
        return result;
    }
    if (length != RING_SIZE) throw std::invalid_argument("a ring other than 16384 cells takes dn 1 and co 1");
    Accumulator acc{settings, each, RING_SIZE, {}, {}};
    GenerationMeasures g;
    std::vector<uint8_t> next(RING_SIZE);
    Ring cells;
    std::copy(line, line + RING_SIZE, cells.begin());
    for (int generation = 1; generation <= settings.generations; ++generation) {
        generationStep(ruleTable, cells.data(), next.data(), RING_SIZE, settings.dn, settings.co);
        if (generation < firstMeasured(settings)) continue;
        g.generation = generation;
        g.census = takeCensus(cells);
        if (settings.windowSums) {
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
