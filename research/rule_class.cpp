#include "research/rule_class.h"

namespace kesh::research {

namespace {

bool collisionsGiveOff(const Particles& p, double least) {
    return p.collisions >= least && p.productive >= CLASS_PRODUCTIVE_SHARE * p.collisions;
}

}  // namespace

bool looksComplex(const ParticleReport& r) {
    return r.background.found && r.background.coverage >= CLASS_BACKGROUND && r.defects <= CLASS_DEFECTS &&
           r.particles.atEnd >= CLASS_PARTICLES && r.particles.productive >= CLASS_PRODUCTIVE &&
           collisionsGiveOff(r.particles, 0);
}

bool backgroundLasts(const ParticleReport& r) {
    return r.background.found && r.background.coverage >= CLASS_LASTING_BACKGROUND &&
           r.defects <= 1 - CLASS_LASTING_BACKGROUND;
}

bool staysComplex(const ParticleReport& r) {
    return backgroundLasts(r) && collisionsGiveOff(r.particles, CLASS_LASTING_COLLISIONS * r.length * r.analysed / (1 << 24));
}

int ruleClass(const Behaviour& b) {
    if (b.period.kind == Settling::Uniform) return 1;
    if (b.period.kind == Settling::Periodic) return 2;
    // Not settled within the run. Particles in a regular background that meet and give off
    // others, and still do long after in a background over nearly all the diagram, carrying
    // the damage of a few changed cells far: complex.
    if (looksComplex(b.particles) && b.lasting && staysComplex(*b.lasting) && b.damage.spread >= CLASS_COMPLEX_SPREAD)
        return 4;
    // A background over nearly all of it with particles that do not: ordered.
    const ParticleReport& p = b.particles;
    if (p.background.found && p.background.coverage >= CLASS_ORDERED && p.defects <= 1 - CLASS_ORDERED) return 2;
    // Ordered structures that drift or take long to meet keep the damage of a few changed
    // cells near where it began; chaos spreads it over the ring, whatever the line's density.
    return b.damage.spread < CLASS_SPREAD ? 2 : 3;
}

}  // namespace kesh::research
