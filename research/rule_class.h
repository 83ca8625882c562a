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

// The decision: uniform is 1, periodic 2. A line that has not settled is 4 when its
// particles look complex over the window, still do at the end of the longer run, and the
// few-cell damage spreads over at least CLASS_COMPLEX_SPREAD of what unrelated lines differ
// in. Otherwise 2 when a background covers nearly all of it (CLASS_ORDERED) or that damage
// spreads over less than CLASS_SPREAD, else 3.
// Particles look complex when a background covers at least CLASS_BACKGROUND of the analysed
// diagram, at most CLASS_DEFECTS of its last generation is off it, CLASS_PARTICLES particles
// are alive there, and at least CLASS_PRODUCTIVE collisions, CLASS_PRODUCTIVE_SHARE of them
// all, give off particles (where particles only annihilate, as in rule 184, it is order).
// They stay complex when, over the last CLASS_LASTING_WINDOW generations of the longer run,
// the background covers at least CLASS_LASTING_BACKGROUND of the diagram and of its last
// generation, and CLASS_LASTING_COLLISIONS collisions a 2^24 cells x generations (24 on the
// workbench's ring), CLASS_PRODUCTIVE_SHARE of them, give off particles.
// docs/classification.md says how these were chosen on a labelled set.
constexpr double CLASS_SPREAD = 0.25;
constexpr double CLASS_BACKGROUND = 0.5;
constexpr double CLASS_DEFECTS = 0.5;
constexpr int CLASS_PARTICLES = 2;
constexpr int CLASS_PRODUCTIVE = 2;
constexpr double CLASS_PRODUCTIVE_SHARE = 0.5;
constexpr double CLASS_LASTING_BACKGROUND = 0.6;
constexpr int CLASS_LASTING_WINDOW = 1024;
constexpr double CLASS_LASTING_COLLISIONS = 24;  // a 2^24 cells x generations, as many in more or fewer
constexpr double CLASS_COMPLEX_SPREAD = 0.5;
// Not complex, but a background covering at least CLASS_ORDERED of the diagram, and all but
// 1 - CLASS_ORDERED of its last generation: ordered, 2, however far the damage goes.
constexpr double CLASS_ORDERED = 0.8;

bool looksComplex(const ParticleReport& report);
// The background part of staysComplex: the particles need tracking only when it holds.
bool backgroundLasts(const ParticleReport& report);
bool staysComplex(const ParticleReport& report);
int ruleClass(const Behaviour& b);

}  // namespace kesh::research
