#pragma once
// A rule evolved from a line over a number of generations and measured over the last of
// them: the numbers of the workbench's Monte Carlo and window-sum measurements, computed by
// the same kernels. Pure: no screen, no keyboard.
#include <array>
#include <cstdint>
#include <functional>

#include "measure/density_moments.h"
#include "measure/ring_census.h"
#include "evolve/bit_ring.h"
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

// The measures of evolveAndMeasure, taken of generations a caller makes itself (the behaviour
// columns, so that a survey row evolves its line once for all its columns).
class EvolutionMeasurer {
public:
    EvolutionMeasurer(const EvolutionSettings& settings, int length,
                      const std::function<void(const GenerationMeasures&)>& each = {})
        : settings_(settings), each_(each), length_(length) {}
    // A measured generation, counted; handed on to `each` when given.
    void add(GenerationMeasures& g);
    // A measured generation of a bit ring, its census and window sums counted here.
    void add(int generation, const BitRing& ring);
    EvolutionMeasures finish();

private:
    const EvolutionSettings& settings_;
    std::function<void(const GenerationMeasures&)> each_;
    int length_;
    EvolutionMeasures result_;
    std::array<uint64_t, WINDOW_SUM_BINS> sums_{};
    GenerationMeasures ringMeasures_;
};

// Evolves the `length` cells of `line` (changed in place to the last generation), the step
// chosen here: the packed one for dn = 1 and co = 1 on a ring of any length (MIN_RING ...
// MAX_RING), the byte step for the other geometries and write-backs, on RING_SIZE cells only
// (std::invalid_argument otherwise). The fractions are of the ring's own length. Each measured
// generation is handed to `each` when given.
EvolutionMeasures evolveAndMeasure(const RuleEntries& ruleTable, uint8_t* line, int length,
                                   const EvolutionSettings& settings,
                                   const std::function<void(const GenerationMeasures&)>& each = {});
// The same on a bit ring (dn and co are not read).
EvolutionMeasures evolveAndMeasure(const RuleEntries& ruleTable, BitRing& line, const EvolutionSettings& settings,
                                   const std::function<void(const GenerationMeasures&)>& each = {});

}  // namespace kesh::research
