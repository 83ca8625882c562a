#include "research/behaviour_columns.h"

#include <algorithm>
#include <cstdio>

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

std::string real(double v) {
    char text[40];
    std::snprintf(text, sizeof text, "%.10g", v);
    return text;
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

}  // namespace

std::vector<ColumnInfo> behaviourColumns() {
    return {
        {"inputentropy",
         "input entropy: the entropy of the 512 neighbourhoods' lookup frequencies each measured generation, over 9 "
         "bits (0 ... 1); its mean, its deviation, and the deviation of its 10-generation moving average",
         {"ie_mean", "ie_dev", "ie_smooth_dev"}},
        {"damage",
         "damage spreading: cells differing after the run from a copy with the middle cell changed, and from one with "
         "a cell in every 128 changed (fractions of the ring); the speeds of the one-cell damage's left and right "
         "edges (cells a generation); the Derrida coefficient (cells differing after one step for each changed)",
         {"damage_one", "damage_few", "damage_left", "damage_right", "derrida"}},
        {"compress", "the measured generations packed 8 cells a byte, deflated at level 6: compressed over packed size",
         {"compress"}},
        {"period",
         "uniform, periodic (the last generation is one p before moved s cells right: the least p, then |s|) or "
         "neither",
         {"period_kind", "period", "period_shift"}},
        {"class", "1 uniform, 2 fixed or periodic, 3 chaotic, 4 complex: from the four columns above", {"class"}},
        {"canonical",
         "the least rule number of the rule, its mirror, its 0/1 complement and both: in the set's own numbering "
         "(elementary, totalistic, bornlive; empty for others) and as hex",
         {"canonical", "canonical_rule"}},
    };
}

BehaviourParts behaviourPartsFor(const std::vector<std::string>& columns) {
    if (has(columns, "class")) return CLASS_PARTS;
    return {has(columns, "inputentropy"), has(columns, "damage"), has(columns, "compress"), has(columns, "period")};
}

bool anyBehaviour(const BehaviourParts& p) { return p.inputEntropy || p.damage || p.compress || p.period; }

BitRing placeRing(const SurveySettings& settings, uint64_t place) {
    std::vector<uint8_t> cells(static_cast<size_t>(settings.ring));
    Random random(itemSeed(settings.seed, place, SeedStream::Line));
    randomCells(cells.data(), settings.ring, random, settings.density);
    return BitRing(cells.data(), settings.ring);
}

uint64_t damageSeed(const SurveySettings& settings, uint64_t place) {
    return splitmix64(itemSeed(settings.seed, place, SeedStream::Line) ^ 0xDA3A6Eull);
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
    } else if (column == "class") {
        row.push_back(std::to_string(ruleClass(b)));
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
