/*
 * Evolves one line and feeds its generations to whichever measures were asked for, so that they
 * all describe the same run. The damage tracker sees every generation, the other meters only the
 * measured tail, and the particle analysis works afterwards on the rows kept. When those results
 * look complex, the same ring is carried further and its particles are analysed again.
 */
#include "research/behaviour.h"

#include <algorithm>
#include <optional>

#include "research/compressibility.h"
#include "research/rule_class.h"

namespace kesh::research {

namespace {

// The generations the particle analysis keeps: the last max(window, PARTICLE_SURVEY_WINDOW).
int particleWindow(const EvolutionSettings& settings) {
    // Generation 0 counts as a row, so a run of g generations can give at most g + 1.
    return std::min(settings.generations + 1, std::max(settings.window, PARTICLE_SURVEY_WINDOW));
}

}  // namespace

int lastingGenerations(const EvolutionSettings& settings) {
    return std::max(CLASS_LONG_RUN, 4 * settings.generations);
}

Behaviour behaviourOf(const RuleEntries& ruleTable, const BitRing& line, const EvolutionSettings& settings,
                      uint64_t damageSeed, const BehaviourParts& parts, EvolutionMeasures* measured) {
    const PackedRule rule = packedRuleOf(ruleTable);
    // With 1000 generations and a window of 300, measuring starts at 701; a window longer than the
    // run starts it at 1, so generation 0 is never measured.
    const int firstMeasured = std::max(1, settings.generations - settings.window + 1);
    const int kept = parts.particles ? particleWindow(settings) : 0;
    Behaviour b;
    InputEntropyMeter entropy;
    std::optional<DiagramCompressor> compressor;
    if (parts.compress) compressor.emplace();
    PeriodFinder periods;
    std::optional<DamageTracker> damage;
    if (parts.damage || parts.damageSpread) damage.emplace(rule, line, settings.generations, damageSeed, parts.damage);
    EvolutionMeasurer measurer(settings, line.length());
    Diagram rows;
    if (kept > settings.generations) rows.push_back(line);

    BitRing ring = line, next(line.length());
    for (int generation = 1; generation <= settings.generations; ++generation) {
        // Must precede the step, while the ring still holds the generation before the first
        // measured one.
        if (parts.damage && generation == firstMeasured) b.damage.derrida = derridaCoefficient(rule, ring);
        stepRing(rule, ring, next);
        std::swap(ring, next);
        if (damage) damage->advance(generation, ring, generation >= firstMeasured);
        if (generation > settings.generations - kept) rows.push_back(ring);
        if (generation < firstMeasured) continue;
        ++b.measured;
        if (measured) measurer.add(generation, ring);
        if (parts.inputEntropy) entropy.add(ring);
        if (compressor) compressor->add(ring);
        if (parts.period) periods.add(ring);
    }
    if (parts.inputEntropy) b.inputEntropy = entropy.result();
    if (compressor) b.compress = compressor->ratio();
    if (parts.period) b.period = periods.result(ruleTable);
    // The result replaces the whole of b.damage, so the coefficient stored during the loop is
    // passed in to be carried over.
    if (damage) b.damage = damage->result(ring, b.damage.derrida);
    if (measured) *measured = measurer.finish();
    if (!parts.particles) return b;

    const int reach = ruleReach(ruleTable);
    b.particles = particleReport(rows, reach);
    // Particles that look complex over the window, carrying damage far, must still be there
    // and meeting long after: a slow transient has died out by then.
    if (parts.lasting && b.period.kind == Settling::Neither && looksComplex(b.particles) &&
        b.damage.spread >= CLASS_COMPLEX_SPREAD) {
        const int until = lastingGenerations(settings);
        const int firstKept = std::max(settings.generations, until - CLASS_LASTING_WINDOW) + 1;
        // The ring stands at the last generation of the main run; this brings it to the one before
        // firstKept, so the loop's first step yields firstKept itself.
        advanceRing(rule, ring, firstKept - 1 - settings.generations);
        rows.clear();
        for (int generation = firstKept; generation <= until; ++generation) {
            stepRing(rule, ring, next);
            std::swap(ring, next);
            rows.push_back(ring);
        }
        b.lasting = particleReport(rows, reach, nullptr, backgroundLasts);
    }
    return b;
}

}  // namespace kesh::research
