#pragma once
// A class for every rule, after Wolfram's four: 1 the line becomes uniform, 2 it settles into
// fixed or periodic structures, or its disorder stays where it is, 3 chaotic, 4 complex:
// particles that persist and collide in a regular background. Made of the behaviour's
// measures by the decision below (docs/classification.md gives its method and how it was
// chosen on a labelled set of rules). Pure.
#include "research/behaviour.h"

namespace kesh::research {

// The measures the decision reads.
constexpr BehaviourParts CLASS_PARTS{.period = true, .particles = true, .lasting = true, .damageSpread = true};

// The decision: uniform is 1, periodic 2. A line that has not settled is 4 when its particles
// look complex over the window and still do at the end of the longer run; else 2 when a
// background covers nearly all of it (CLASS_ORDERED) or when the
// few-cell damage spreads over less than CLASS_SPREAD of what unrelated lines differ in, else
// 3. Particles look complex when a background covers at least CLASS_BACKGROUND of the
// analysed diagram and at most CLASS_DEFECTS of its last generation is off it, and at least
// CLASS_PRODUCTIVE collisions, and CLASS_PRODUCTIVE_SHARE of them all, give off particles
// (where particles only annihilate, as in rule 184, it is order).
constexpr double CLASS_SPREAD = 0.25;
constexpr double CLASS_BACKGROUND = 0.5;
constexpr double CLASS_DEFECTS = 0.5;
constexpr int CLASS_PRODUCTIVE = 2;
constexpr double CLASS_PRODUCTIVE_SHARE = 0.5;
// Not complex, but a background covering at least CLASS_ORDERED of the diagram, and all but
// 1 - CLASS_ORDERED of its last generation: ordered, 2, however far the damage goes.
constexpr double CLASS_ORDERED = 0.8;

// The shortest ring the class is taken on: the few-cell damage changes one cell in 128.
constexpr int CLASS_MIN_RING = 1024;

bool looksComplex(const ParticleReport& report);
int ruleClass(const Behaviour& b);

}  // namespace kesh::research
