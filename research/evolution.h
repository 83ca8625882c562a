#pragma once
// A rule evolved from a line over a number of generations and measured over the last of
// them: the numbers of the workbench's Monte Carlo and window-sum measurements, computed by
// the same kernels. Pure: no screen, no keyboard.
#include <array>
#include <cstdint>
#include <functional>

#include "measure/density_moments.h"
#include "measure/ring_census.h"
#include "measure/window_sums.h"
#include "state/program_state.h"

namespace kesh::research {

// The most generations, and the widest measured window, a measurement or a survey takes.
constexpr int MAX_GENERATIONS = 10000000;

struct EvolutionSettings {
    int generations = 500;  // steps made; generation g is the ring after g steps
    int window = 100;       // the last `window` of them are measured (all when larger)
    int16_t dn = 1;
    int16_t co = 1;
    bool windowSums = true;  // count the nine-cell window sums (the costliest measurement)
};

// One measured generation.
struct GenerationMeasures {
    int generation = 0;
    RingCensus census;
    std::array<uint32_t, WINDOW_SUM_BINS> windowSums{};  // when counted
};

struct EvolutionMeasures {
    DensityMoments moments;         // of the measured generations
    CensusFrequencies last;         // of the last generation
    std::array<double, WINDOW_SUM_BINS> windowSums{};  // fraction of windows, over the measured generations
    int measured = 0;
};

// Evolves `line` (RING_SIZE cells, changed in place to the last generation). The ring is kept
// packed for dn = 1 and co = 1; other geometries and write-backs take the byte step. Each
// measured generation is handed to `each` when given.
EvolutionMeasures evolveAndMeasure(const RuleEntries& ruleTable, uint8_t* line, const EvolutionSettings& settings,
                                   const std::function<void(const GenerationMeasures&)>& each = {});

}  // namespace kesh::research
