/*
 * Links the names of survey columns to the work behind them, at both ends of a row's making.
 * Before the run, the requested names decide which measures behaviourOf takes, and the settings
 * and place fix the line and its damage seed. After it, each column's function appends its fields
 * to the row as text. The functions write by position, so each must push the same number of fields
 * in the same order whatever the rule did.
 */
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

// Each field holds a whole number, a real or a text; one that holds none of these still pushes an
// empty string, so that the fields after it stay in their places.
void pushParticleFields(std::vector<std::string>& row, const ParticleReport& r) {
    for (const ParticleField& field : particleFields(r)) {
        if (const auto* whole = std::get_if<long long>(&field.value)) row.push_back(std::to_string(*whole));
        else if (const auto* number = std::get_if<double>(&field.value)) row.push_back(real(*number));
        else if (const auto* text = std::get_if<std::string>(&field.value)) row.push_back(*text);
        else row.push_back("");
    }
}

}  // namespace

BehaviourParts behaviourPartsFor(const std::vector<std::string>& columns) {
    BehaviourParts parts{has(columns, "inputentropy"), has(columns, "damage"), has(columns, "compress"),
                         has(columns, "period"),       has(columns, "particles"), false};
    // The class is worked out from other measures, so its needs are added to those of the columns
    // named: a measure is taken if either asks for it. The longer run and the spread alone have no
    // column of their own and come from the class only.
    if (has(columns, "class")) {
        const BehaviourParts c = CLASS_PARTS;
        parts = {parts.inputEntropy || c.inputEntropy, parts.damage || c.damage, parts.compress || c.compress,
                 parts.period || c.period,             parts.particles || c.particles, c.lasting,
                 c.damageSpread};
    }
    return parts;
}

// The lasting flag is left out because behaviourOf looks at it only once particles are taken, so
// alone it would measure nothing.
bool anyBehaviour(const BehaviourParts& p) {
    return p.inputEntropy || p.damage || p.compress || p.period || p.particles || p.damageSpread;
}

BitRing placeRing(const SurveySettings& settings, uint64_t place) {
    std::vector<uint8_t> cells(static_cast<size_t>(settings.ring));
    placeLine(settings, place, cells.data());
    return BitRing(cells.data(), settings.ring);
}

uint64_t damageSeed(const SurveySettings& settings, uint64_t place) {
    // From all 32 bits of the line's draw, top bit included, as before line seeds lost it:
    // the damage's changed cells stay those of every earlier table.
    return splitmix64(itemBits(settings.seed, place, SeedStream::Line) ^ 0xDA3A6Eull);
}

// The table is built on the first call and kept for the life of the program, so references to its
// entries stay valid.
const std::vector<SurveyColumn>& behaviourColumns() {
    static const std::vector<SurveyColumn> columns = {
        {"inputentropy", false, [](std::vector<std::string>& row, const RowInputs& in) {
             row.push_back(real(in.behaviour.inputEntropy.mean));
             row.push_back(real(in.behaviour.inputEntropy.deviation));
             row.push_back(real(in.behaviour.inputEntropy.smoothedDeviation));
         }},
        {"damage", false, [](std::vector<std::string>& row, const RowInputs& in) {
             const Damage& d = in.behaviour.damage;
             // The spread is not among these five; the class column writes it.
             for (double v : {d.one, d.few, d.leftSpeed, d.rightSpeed, d.derrida}) row.push_back(real(v));
         }},
        {"compress", false, [](std::vector<std::string>& row, const RowInputs& in) { row.push_back(real(in.behaviour.compress)); }},
        {"period", false, [](std::vector<std::string>& row, const RowInputs& in) {
             const Periodicity& p = in.behaviour.period;
             row.push_back(settlingText(p.kind));
             // Period and shift mean something only for a line that settled; otherwise both are
             // blank, and the column still fills three fields.
             const bool settled = p.kind != Settling::Neither;
             row.push_back(settled ? std::to_string(p.period) : "");
             row.push_back(settled ? std::to_string(p.shift) : "");
         }},
        {"particles", false, [](std::vector<std::string>& row, const RowInputs& in) { pushParticleFields(row, in.behaviour.particles); }},
        {"class", false, [](std::vector<std::string>& row, const RowInputs& in) {
             row.push_back(std::to_string(ruleClass(in.behaviour)));
             // A line that became uniform gets a blank here instead of its spread.
             row.push_back(in.behaviour.period.kind == Settling::Uniform ? "" : real(in.behaviour.damage.spread));
         }},
        {"canonical", false, [](std::vector<std::string>& row, const RowInputs& in) {
             const RuleText least = canonicalRule(in.rule, in.settings.numbering);
             const auto number = familyNumber(least, in.settings.numbering);
             // Not every rule has a number in the family, so this field can be blank while the hex
             // form beside it is always written.
             row.push_back(number ? std::to_string(*number) : "");
             row.push_back(ruleToHex(least));
         }},
    };
    return columns;
}

}  // namespace kesh::research
