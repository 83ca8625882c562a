#pragma once
// A class for every rule, after Wolfram's four: 1 the line becomes uniform, 2 it settles into
// fixed or periodic structures, 3 chaotic, 4 complex (structures that travel and collide),
// made from the behaviour's measures by the decision below, chosen on the elementary rules
// (docs/classification.md sets its verdicts beside the published classes). Pure.
#include "research/behaviour.h"

namespace kesh::research {

// The measures the decision reads.
constexpr BehaviourParts CLASS_PARTS{true, true, true, true};

// The decision: uniform is 1, periodic 2; a line that has not settled is 2 when the few-cell
// damage covers less than CLASS_SPREAD of the ring, else 4 when the diagram compresses below
// CLASS_COMPRESS or the smoothed input entropy's deviation is above CLASS_ENTROPY_SPREAD,
// else 3.
constexpr double CLASS_SPREAD = 0.3;
constexpr double CLASS_COMPRESS = 0.6;
constexpr double CLASS_ENTROPY_SPREAD = 0.002;

int ruleClass(const Behaviour& b);

}  // namespace kesh::research
