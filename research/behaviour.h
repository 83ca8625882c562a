#pragma once
// What a rule does to a random line, measured in one run: input entropy, damage spreading,
// the compressibility of its space-time diagram and whether it settles, each over the
// measured generations (the last `window` of `generations`). The rule's class is made of
// these (rule_class.h). One dimension, in place (dn = 1, co = 1). Pure.
#include <cstdint>

#include "research/bit_ring.h"
#include "research/damage.h"
#include "research/evolution.h"
#include "research/input_entropy.h"
#include "research/periodicity.h"

namespace kesh::research {

// The measures to take; each left out costs nothing.
struct BehaviourParts {
    bool inputEntropy = false;
    bool damage = false;
    bool compress = false;
    bool period = false;
};

struct Behaviour {
    InputEntropy inputEntropy;
    Damage damage;
    double compress = 0;  // compressed over packed size of the measured generations
    Periodicity period;
    int measured = 0;
};

// `line` is generation 0; `damageSeed` draws the few-cell damage. The Derrida coefficient is
// taken of the generation before the first measured one. Given `measured`, the same run also
// makes evolveAndMeasureRing's measures of the line (window sums as settings.windowSums says),
// so that a row evolves its line once for all its columns.
Behaviour behaviourOf(const RuleEntries& ruleTable, const BitRing& line, const EvolutionSettings& settings,
                      uint64_t damageSeed, const BehaviourParts& parts, EvolutionMeasures* measured = nullptr);

}  // namespace kesh::research
