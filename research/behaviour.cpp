#include "research/behaviour.h"

#include <algorithm>
#include <optional>

#include "research/compressibility.h"
#include "research/ring_evolution.h"

namespace kesh::research {

Behaviour behaviourOf(const RuleEntries& ruleTable, const BitRing& line, const EvolutionSettings& settings,
                      uint64_t damageSeed, const BehaviourParts& parts, EvolutionMeasures* measured) {
    const PackedRule rule = packedRuleOf(ruleTable);
    const int firstMeasured = std::max(1, settings.generations - settings.window + 1);
    Behaviour b;
    InputEntropyMeter entropy;
    std::optional<DiagramCompressor> compressor;
    if (parts.compress) compressor.emplace();
    PeriodFinder periods;
    std::optional<DamageTracker> damage;
    if (parts.damage) damage.emplace(rule, line, settings.generations, damageSeed);
    RingMeasurer measurer(settings);

    BitRing ring = line, next(line.length());
    for (int generation = 1; generation <= settings.generations; ++generation) {
        if (parts.damage && generation == firstMeasured) b.damage.derrida = derridaCoefficient(rule, ring);
        stepRing(rule, ring, next);
        std::swap(ring, next);
        if (damage) damage->advance(generation, ring);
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
    if (damage) b.damage = damage->result(ring, b.damage.derrida);
    if (measured) *measured = measurer.finish(ring.length());
    return b;
}

}  // namespace kesh::research
