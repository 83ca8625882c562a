#pragma once
// What a rule does to a random line, measured in one run: input entropy, damage spreading,
// the compressibility of its space-time diagram, whether it settles, and its background and
// particles, each over the measured generations (the last `window` of `generations`). The rule's class is made of
// these (rule_class.h). One dimension, in place (dn = 1, co = 1). Pure.
#include <cstdint>
#include <optional>

#include "evolve/bit_ring.h"
#include "research/damage.h"
#include "research/evolution.h"
#include "research/input_entropy.h"
#include "research/particle_report.h"
#include "research/periodicity.h"

namespace kesh::research {

// The measures to take; each left out costs nothing.
struct BehaviourParts {
    bool inputEntropy = false;
    bool damage = false;
    bool compress = false;
    bool period = false;
    bool particles = false;
    bool lasting = false;       // the particles again on a longer run, when they carry particles (the class)
    bool damageSpread = false;  // the few-cell damage's spread alone, without the rest of the damage
};

struct Behaviour {
    InputEntropy inputEntropy;
    Damage damage;
    double compress = 0;  // compressed over packed size of the measured generations
    Periodicity period;
    ParticleReport particles;                // over the last max(window, PARTICLE_SURVEY_WINDOW) generations
    std::optional<ParticleReport> lasting;   // over the last CLASS_LASTING_WINDOW generations of the longer run
    int measured = 0;
};

// The longer run: the line evolved to so many generations, at least CLASS_LONG_RUN.
int lastingGenerations(const EvolutionSettings& settings);
constexpr int CLASS_LONG_RUN = 2000;

// `line` is generation 0; `damageSeed` draws the few-cell damage. The Derrida coefficient is
// taken of the generation before the first measured one. Given `measured`, the same run also
// makes evolveAndMeasureRing's measures of the line (window sums as settings.windowSums says),
// so that a row evolves its line once for all its columns.
Behaviour behaviourOf(const RuleEntries& ruleTable, const BitRing& line, const EvolutionSettings& settings,
                      uint64_t damageSeed, const BehaviourParts& parts, EvolutionMeasures* measured = nullptr);

}  // namespace kesh::research
