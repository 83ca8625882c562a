/*
 * Evolves a line of cells and gathers statistics over its last generations. Two overloads make the
 * steps, one on packed bits and one on bytes, and both feed an EvolutionMeasurer, which sums up
 * until finish turns the sums into fractions. The byte overload passes to the packed one when dn
 * and co are both 1. The measurer keeps a reference to the settings, so these must outlive it.
 */
#include "research/evolution.h"

#include <algorithm>
#include <stdexcept>
#include <vector>

#include "evolve/generation.h"
#include "evolve/packed_step.h"
#include "measure/cell_bits.h"

namespace kesh::research {

namespace {

// With 500 generations and a window of 100 this is 401, so 401 ... 500 are measured; a window
// wider than the run gives 1, which leaves out the starting line.
int firstMeasured(const EvolutionSettings& settings) { return std::max(1, settings.generations - settings.window + 1); }

}  // namespace

void EvolutionMeasurer::add(GenerationMeasures& g) {
    result_.last = censusFrequencies(g.census, length_);
    result_.moments.add(result_.last);
    ++result_.measured;
    if (settings_.windowSums)
        for (int k = 0; k < WINDOW_SUM_BINS; ++k) sums_[k] += g.windowSums[k];
    if (each_) each_(g);
}

void EvolutionMeasurer::add(int generation, const BitRing& ring) {
    ringMeasures_.generation = generation;
    ringMeasures_.census = ringCensus(ring);
    if (settings_.windowSums) ringWindowSums(ring, ringMeasures_.windowSums);
    add(ringMeasures_);
}

// A run that measured nothing keeps its zeros here, which also avoids a division by zero.
EvolutionMeasures EvolutionMeasurer::finish() {
    // As the workbench does: the summed counts over (generations × cells).
    if (result_.measured > 0)
        for (int k = 0; k < WINDOW_SUM_BINS; ++k)
            result_.windowSums[k] = static_cast<double>(sums_[k]) / (static_cast<double>(result_.measured) * length_);
    return result_;
}

EvolutionMeasures evolveAndMeasure(const RuleEntries& ruleTable, BitRing& line, const EvolutionSettings& settings,
                                   const std::function<void(const GenerationMeasures&)>& each) {
    const PackedRule rule = packedRuleOf(ruleTable);
    EvolutionMeasurer measurer(settings, line.length(), each);
    // The generations before the window are stepped in one stretch, which a born/live rule
    // makes faster in a layout the measures cannot read.
    const int first = std::min(firstMeasured(settings), settings.generations + 1);
    // With a window of 0 the first is generations + 1, so the whole run is made here and the loop
    // measures nothing.
    advanceRing(rule, line, first - 1);
    BitRing next(line.length());
    for (int generation = first; generation <= settings.generations; ++generation) {
        stepRing(rule, line, next);
        std::swap(line, next);
        measurer.add(generation, line);
    }
    return measurer.finish();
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
    EvolutionMeasurer acc(settings, RING_SIZE, each);
    GenerationMeasures g;
    std::vector<uint8_t> next(RING_SIZE);
    Ring cells;
    std::copy(line, line + RING_SIZE, cells.begin());
    for (int generation = 1; generation <= settings.generations; ++generation) {
        generationStep(ruleTable, cells.data(), next.data(), RING_SIZE, settings.dn, settings.co);
        // Steps before the window are still made, just not counted.
        if (generation < firstMeasured(settings)) continue;
        g.generation = generation;
        g.census = takeCensus(cells);
        if (settings.windowSums) {
            // The kernel counts in 16 bits, enough for one window a cell on 16384 cells; the copy
            // widens them.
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
