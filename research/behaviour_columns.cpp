#include "research/behaviour_columns.h"

#include <algorithm>

#include "files/rule_format.h"
#include "line/random_cells.h"
#include "research/rule_class.h"
#include "research/seeds.h"
#include "research/symmetry.h"
#include "state/random.h"

namespace kesh::research {

namespace {

bool has(const std::vector<std::string>& columns, const char* name) {
    return std::find(columns.begin(), columns.end(), name) != columns.end();
}

const char* settlingText(Settling kind) {
    switch (kind) {
    case Settling::Uniform:
        return "uniform";
    case Settling::Periodic:
        return "periodic";
    case Settling::Neither:
        break;
    }
    return "neither";
}

void pushParticleFields(std::vector<std::string>& row, const ParticleReport& r) {
    const Background& bg = r.background;
    row.push_back(bg.found ? std::to_string(bg.period) : "");
    row.push_back(bg.found ? std::to_string(bg.shift) : "");
    row.push_back(bg.found ? std::to_string(bg.width) : "");
    row.push_back(real(bg.coverage));
    row.push_back(bg.found ? real(r.defects) : "");
    for (int v : {static_cast<int>(r.particles.kinds.size()), r.particles.collisions, r.particles.productive,
                  r.particles.atEnd})
        row.push_back(bg.found ? std::to_string(v) : "");
}

}  // namespace

BehaviourParts behaviourPartsFor(const std::vector<std::string>& columns) {
    BehaviourParts parts{has(columns, "inputentropy"), has(columns, "damage"), has(columns, "compress"),
                         has(columns, "period"),       has(columns, "particles"), false};
    if (has(columns, "class")) {
        const BehaviourParts c = CLASS_PARTS;
        parts = {parts.inputEntropy || c.inputEntropy, parts.damage || c.damage, parts.compress || c.compress,
                 parts.period || c.period,             parts.particles || c.particles, c.lasting,
                 c.damageSpread};
    }
    return parts;
}

bool anyBehaviour(const BehaviourParts& p) {
    return p.inputEntropy || p.damage || p.compress || p.period || p.particles || p.damageSpread;
}

BitRing placeRing(const SurveySettings& settings, uint64_t place) {
    std::vector<uint8_t> cells(static_cast<size_t>(settings.ring));
    Random random(lineSeed(settings, place));
    randomCells(cells.data(), settings.ring, random, settings.density);
    return BitRing(cells.data(), settings.ring);
}

uint64_t damageSeed(const SurveySettings& settings, uint64_t place) {
    return splitmix64(lineSeed(settings, place) ^ 0xDA3A6Eull);
}

bool pushBehaviourColumn(std::vector<std::string>& row, const std::string& column, const RuleText& rule,
                         const Behaviour& b, const SurveySettings& settings) {
    if (column == "inputentropy") {
        row.push_back(real(b.inputEntropy.mean));
        row.push_back(real(b.inputEntropy.deviation));
        row.push_back(real(b.inputEntropy.smoothedDeviation));
    } else if (column == "damage") {
        for (double v : {b.damage.one, b.damage.few, b.damage.leftSpeed, b.damage.rightSpeed, b.damage.derrida})
            row.push_back(real(v));
    } else if (column == "compress") {
        row.push_back(real(b.compress));
    } else if (column == "period") {
        row.push_back(settlingText(b.period.kind));
        const bool settled = b.period.kind != Settling::Neither;
        row.push_back(settled ? std::to_string(b.period.period) : "");
        row.push_back(settled ? std::to_string(b.period.shift) : "");
    } else if (column == "particles") {
        pushParticleFields(row, b.particles);
    } else if (column == "class") {
        row.push_back(std::to_string(ruleClass(b)));
        row.push_back(b.period.kind == Settling::Uniform ? "" : real(b.damage.spread));
    } else if (column == "canonical") {
        const RuleText least = canonicalRule(rule);
        const auto number = familyNumber(least, settings.numbering);
        row.push_back(number ? std::to_string(*number) : "");
        row.push_back(ruleToHex(least));
    } else {
        return false;
    }
    return true;
}

}  // namespace kesh::research
