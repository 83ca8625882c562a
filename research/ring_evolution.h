#pragma once
// evolveAndMeasure on a ring of any length (one dimension, in place): the same measures of
// the same generations, the fractions taken of the ring's own length. Pure.
#include "research/bit_ring.h"
#include "research/evolution.h"

namespace kesh::research {

// Evolves `line` (changed to the last generation); settings.dn and settings.co are not read.
// Each measured generation is handed to `each` when given.
EvolutionMeasures evolveAndMeasureRing(const RuleEntries& ruleTable, BitRing& line, const EvolutionSettings& settings,
                                       const std::function<void(const GenerationMeasures&)>& each = {});

}  // namespace kesh::research
