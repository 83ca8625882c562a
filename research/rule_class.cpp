#include "research/rule_class.h"

namespace kesh::research {

bool looksComplex(const ParticleReport& r) {
    return r.background.found && r.background.coverage >= CLASS_BACKGROUND && r.defects <= CLASS_DEFECTS &&
           r.defects > 0 && r.particles.productive >= CLASS_PRODUCTIVE &&
           r.particles.productive >= CLASS_PRODUCTIVE_SHARE * r.particles.collisions;
}

int ruleClass(const Behaviour& b) {
    if (b.period.kind == Settling::Uniform) return 1;
    if (b.period.kind == Settling::Periodic) return 2;
    // Not settled within the run. Particles in a regular background that meet and give off
    // others, still there long after: complex.
    if (looksComplex(b.particles) && b.lasting && looksComplex(*b.lasting)) return 4;
    // A background over nearly all of it with particles that do not: ordered.
    const ParticleReport& p = b.particles;
    if (p.background.found && p.background.coverage >= CLASS_ORDERED && p.defects <= 1 - CLASS_ORDERED) return 2;
    // Ordered structures that drift or take long to meet keep the damage of a few changed
    // cells near where it began; chaos spreads it over the ring, whatever the line's density.
    return b.damage.spread < CLASS_SPREAD ? 2 : 3;
}

}  // namespace kesh::research
