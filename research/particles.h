#pragma once
// The particles of a diagram: the cells off its background (background.h), grouped in each
// generation into runs, followed from one generation to the next (a run is linked to the runs
// of the next generation within the rule's reach), and told apart by their own period:
// a particle is a track that repeats itself after p generations moved s cells. Where tracks
// meet, merge or split is an event; an event that two or more lasting tracks enter (particles,
// or irregular tracks followed as long, such as packets of particles) is a collision. Walls between two phases of one background are particles like the others. Pure.
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "research/background.h"

namespace kesh::research {

// A particle is followed for at least this many generations, and at least two of its periods.
constexpr int PARTICLE_MIN_LIFETIME = 12;
constexpr int PARTICLE_MAX_PERIOD = 64;

struct ParticleKind {
    int period = 0;     // p: the particle repeats after p generations
    int shift = 0;      // moved s cells right in them
    int count = 0;      // tracks of this kind in the diagram
    int atStart = 0;    // of them, alive in the first generation
    int atEnd = 0;      // and in the last
    double lifetime = 0;  // generations a track of the kind was followed, on average
};

struct Particles {
    std::vector<ParticleKind> kinds;  // the most numerous first
    int collisions = 0;  // events that two or more lasting tracks enter
    int productive = 0;  // of them, those that lasting tracks leave, other than particles passing through
    int atEnd = 0;       // particles alive in the last generation
};

// Where the tracks lie: for each generation, its runs of cells off the background, each with
// the index of its particle kind in Particles::kinds, or -1 for a run of no particle.
struct TrackedRun {
    int start = 0, length = 0, kind = -1;
};
using TrackMap = std::vector<std::vector<TrackedRun>>;

// `defects` as findBackground gives them for `rows`; `map`, when given, is filled.
// A run is the cells off the background in a generation or in the `span` - 1 before it (the
// background's period: a particle may match the background in some of its phases).
Particles trackParticles(std::span<const BitRing> rows, std::span<const BitRing> defects, int reach, int span,
                         TrackMap* map = nullptr);

// The speed s/p as text ("2/3", "-1/2", "0/7": the period as found, not reduced).
std::string speedText(const ParticleKind& kind);

}  // namespace kesh::research
