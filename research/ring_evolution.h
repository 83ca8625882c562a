#pragma once
// evolveAndMeasure on a ring of any length (one dimension, in place): the same measures of
// the same generations, the fractions taken of the ring's own length. Pure.
#include "research/bit_ring.h"
#include "research/evolution.h"

namespace kesh::research {

// The measures of evolveAndMeasureRing, taken of generations a caller steps itself (the
// behaviour columns, so that a row evolves its line once for all its columns).
class RingMeasurer {
public:
    explicit RingMeasurer(const EvolutionSettings& settings) : settings_(settings) {}
    // A measured generation; handed on to `each` when given.
    void add(int generation, const BitRing& ring, const std::function<void(const GenerationMeasures&)>& each = {});
    EvolutionMeasures finish(int length);

private:
    const EvolutionSettings& settings_;
    EvolutionMeasures result_;
    std::array<uint64_t, WINDOW_SUM_BINS> sums_{};
    GenerationMeasures g_;
};

// Evolves `line` (changed to the last generation); settings.dn and settings.co are not read.
// Each measured generation is handed to `each` when given.
EvolutionMeasures evolveAndMeasureRing(const RuleEntries& ruleTable, BitRing& line, const EvolutionSettings& settings,
                                       const std::function<void(const GenerationMeasures&)>& each = {});

}  // namespace kesh::research
