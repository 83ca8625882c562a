#include "research/survey_row.h"

#include <algorithm>
#include <cinttypes>
#include <cstdio>
#include <optional>

#include "debruijn/basins.h"
#include "debruijn/one_to_one.h"
#include "debruijn/onto.h"
#include "evolve/generation.h"
#include "files/rule_format.h"
#include "line/random_cells.h"
#include "research/seeds.h"
#include "research/theory_facts.h"
#include "state/random.h"
#include "theory/mean_field.h"

namespace kesh::research {

namespace {

std::vector<std::string> numbered(const std::string& stem, int count) {
    std::vector<std::string> fields;
    for (int k = 0; k < count; ++k) fields.push_back(stem + std::to_string(k));
    return fields;
}

std::vector<ColumnInfo> makeColumns() {
    std::vector<ColumnInfo> columns = {
        {"density", "mean and deviation of the density over the measured generations", {"density_mean", "density_dev"}},
        {"pairs", "pair probabilities of the last generation", {"p00", "p01", "p10", "p11"}},
        {"entropy", "cell and pair entropy of the last generation, bits per cell", {"entropy", "pair_entropy"}},
        {"windowsums", "fractions of nine-cell windows with 0 ... 9 ones, over the measured generations",
         numbered("ws", 10)},
        {"lambda", "fraction of rule entries that are 1, and its entropy in bits", {"lambda", "rule_entropy"}},
        {"meanfield",
         "fixed points of the mean-field map in 0 ... 1 (';' between), decided exactly: stable, unstable, neutral; "
         "mf_identity 1 when the map is the identity (every point fixed, none listed)",
         {"mf_stable", "mf_unstable", "mf_neutral", "mf_identity"}},
    };
    for (int n = 1; n <= 5; ++n) {
        const std::string name = "lst" + std::to_string(n);
        columns.push_back({name, std::to_string(n) + "-block local structure from equal blocks: the density it settles "
                                                      "on, the iterates (negative: no step below 1e-12 in 10000) and "
                                                      "the size of the last step",
                           {name + "_density", name + "_iterates", name + "_step"}});
    }
    columns.push_back({"twostep", "coefficients of the two-step polynomial (counts of 2^17 windows)", numbered("ts", 18)});
    columns.push_back({"pair",
                       "point of the pair approximation from (0.5, 0.25): P(1), P(11) when a step moves it by less "
                       "than 1e-12 (else empty), the size of the last step, and the period of a cycle it runs round "
                       "(0 when none)",
                       {"pair_density", "pair_p11", "pair_step", "pair_cycle"}});
    columns.push_back({"onto",
                       "1 when the rule is onto; else 0 (at once for a rule whose table has not 256 ones) and the "
                       "length of a shortest orphan (empty when the search reached its bound first)",
                       {"onto", "orphan_length"}});
    columns.push_back({"injective", "1 when the rule is one-to-one on lines", {"injective"}});
    columns.push_back({"basins",
                       "attractor basins of the ring of --basin-length cells: attractors, states on cycles, states "
                       "without a predecessor, longest transient, largest basin (the last two empty beyond 2^22 "
                       "attractors)",
                       {"attractors", "cycle_states", "gardens", "longest_transient", "largest_basin"}});
    return columns;
}

// Measurements to ten digits; what the theories compute exactly, to every digit of the double.
std::string real(double v, int digits = 10) {
    char text[40];
    std::snprintf(text, sizeof text, "%.*g", digits, v);
    return text;
}

std::string integer(long long v) { return std::to_string(v); }

bool needsEvolution(const std::string& column) {
    return column == "density" || column == "pairs" || column == "entropy" || column == "windowsums";
}

constexpr int ALL_DIGITS = 17;

std::string joined(const std::vector<FixedPoint>& points, FixedPointKind kind) {
    std::string text;
    for (const FixedPoint& p : points) {
        if (p.kind != kind) continue;
        if (!text.empty()) text += ';';
        text += real(p.x, ALL_DIGITS);
    }
    return text;
}

std::string outcomeText(debruijn::Outcome outcome) {
    return outcome == debruijn::Outcome::boundReached ? "bound" : "stopped";
}

// Too many attractors to hold leave the totals only, which are exact all the same.
void pushBasins(std::vector<std::string>& row, const debruijn::RuleTable& rule, int length) {
    debruijn::NoProgress progress;
    const debruijn::BasinSummary b = debruijn::basinsOf(rule, length, progress);
    const bool complete = b.outcome == debruijn::Outcome::complete;
    uint64_t largest = 0;
    for (const debruijn::Attractor& a : b.attractors) largest = std::max(largest, a.basin);
    row.push_back(std::to_string(b.attractorCount));
    row.push_back(std::to_string(b.cycleStates));
    row.push_back(std::to_string(b.gardens));
    row.push_back(complete ? std::to_string(b.longestTransient) : "");
    row.push_back(complete ? std::to_string(largest) : "");
}

}  // namespace

const std::vector<ColumnInfo>& allColumns() {
    static const std::vector<ColumnInfo> columns = makeColumns();
    return columns;
}

std::vector<std::string> parseColumnList(const std::string& text) {
    std::vector<std::string> names;
    size_t start = 0;
    while (start <= text.size()) {
        size_t end = text.find(',', start);
        if (end == std::string::npos) end = text.size();
        const std::string name = text.substr(start, end - start);
        const auto& all = allColumns();
        if (std::none_of(all.begin(), all.end(), [&](const ColumnInfo& c) { return c.name == name; }))
            throw std::invalid_argument("unknown column '" + name + "' (kesh help survey lists them)");
        if (std::find(names.begin(), names.end(), name) != names.end())
            throw std::invalid_argument("column '" + name + "' given twice");
        names.push_back(name);
        start = end + 1;
    }
    return names;
}

std::vector<std::string> rowFields(const std::vector<std::string>& columns) {
    std::vector<std::string> fields = {"place", "number", "rule"};
    for (const std::string& name : columns)
        for (const ColumnInfo& c : allColumns())
            if (c.name == name) fields.insert(fields.end(), c.fields.begin(), c.fields.end());
    return fields;
}

void placeLine(const SurveySettings& settings, uint64_t place, uint8_t* cells) {
    Random random(itemSeed(settings.seed, place, SeedStream::Line));
    randomCells(cells, RING_SIZE, random, settings.density);
}

std::vector<std::string> surveyRow(const RuleText& rule, uint64_t place, uint64_t number,
                                   const std::vector<std::string>& columns, const SurveySettings& settings) {
    std::vector<std::string> row = {integer(static_cast<long long>(place)), integer(static_cast<long long>(number)),
                                    ruleToHex(rule)};
    std::optional<EvolutionMeasures> measured;
    if (std::any_of(columns.begin(), columns.end(), needsEvolution)) {
        const RuleEntries table = ruleEntriesOf(rule);
        std::vector<uint8_t> line(RING_SIZE);
        placeLine(settings, place, line.data());
        EvolutionSettings evolution = settings.evolution;
        evolution.windowSums = std::find(columns.begin(), columns.end(), "windowsums") != columns.end();
        measured = evolveAndMeasure(table, line.data(), evolution);
    }
    const bool basins = std::find(columns.begin(), columns.end(), "basins") != columns.end();
    if (basins && (settings.basinLength < 1 || settings.basinLength > debruijn::MAX_BASIN_RING))
        throw std::invalid_argument("basin length " + std::to_string(settings.basinLength) + ": give 1 ... " +
                                    std::to_string(debruijn::MAX_BASIN_RING) + " cells");
    const debruijn::RuleTable debruijnRule = debruijn::ruleTableOf(rule);
    for (const std::string& name : columns) {
        if (name == "density") {
            const bool any = measured->measured > 0;
            row.push_back(any ? real(measured->moments.mean(1)) : "");
            row.push_back(any ? real(measured->moments.deviation(1)) : "");
        } else if (name == "pairs") {
            for (int a = 0; a < 2; ++a)
                for (int b = 0; b < 2; ++b) row.push_back(real(measured->last.pair[a][b]));
        } else if (name == "entropy") {
            row.push_back(real(singleEntropyBits(measured->last)));
            row.push_back(real(pairEntropyBits(measured->last)));
        } else if (name == "windowsums") {
            for (double w : measured->windowSums) row.push_back(real(w));
        } else if (name == "lambda") {
            const Lambda l = ruleLambda(rule);
            row.push_back(real(l.lambda));
            row.push_back(real(l.entropyBits));
        } else if (name == "meanfield") {
            const MeanFieldPoints fixed = meanFieldFixedPoints(rule);
            for (FixedPointKind kind : {FixedPointKind::stable, FixedPointKind::unstable, FixedPointKind::neutral})
                row.push_back(joined(fixed.points, kind));
            row.push_back(fixed.identity ? "1" : "0");
        } else if (name.rfind("lst", 0) == 0) {
            const LocalStructurePoint p = localStructurePoint(rule, name[3] - '0');
            row.push_back(real(p.density(), ALL_DIGITS));
            row.push_back(integer(p.settled ? p.iterates : -p.iterates));
            row.push_back(real(p.step, ALL_DIGITS));
        } else if (name == "twostep") {
            const BernsteinCoefficients coef = twoStepCoefficients(rule);
            for (int k = 0; k < 18; ++k) row.push_back(real(coef[k]));
        } else if (name == "pair") {
            const PairPoint p = pairAttractor(rule);
            row.push_back(p.converged ? real(p.density, ALL_DIGITS) : "");
            row.push_back(p.converged ? real(p.pair11, ALL_DIGITS) : "");
            row.push_back(real(p.step, ALL_DIGITS));
            row.push_back(integer(p.cycle));
        } else if (name == "onto") {
            debruijn::NoProgress progress;
            const debruijn::OntoResult onto = debruijn::checkOnto(debruijnRule, progress);
            row.push_back(!onto.decided() ? outcomeText(onto.outcome) : onto.onto ? "1" : "0");
            row.push_back(onto.orphan.empty() ? "" : integer(static_cast<long long>(onto.orphan.size())));
        } else if (name == "injective") {
            debruijn::NoProgress progress;
            const debruijn::OneToOneResult one = debruijn::checkOneToOne(debruijnRule, progress);
            row.push_back(one.outcome != debruijn::Outcome::complete ? outcomeText(one.outcome)
                                                                      : (one.oneToOne ? "1" : "0"));
        } else if (name == "basins") {
            pushBasins(row, debruijnRule, settings.basinLength);
        }
    }
    return row;
}

std::string csvLine(const std::vector<std::string>& values) {
    std::string line;
    for (size_t k = 0; k < values.size(); ++k) {
        if (k) line += ',';
        const std::string& v = values[k];
        if (v.find_first_of(",\"\n") == std::string::npos) {
            line += v;
        } else {
            line += '"';
            for (char c : v) line += c == '"' ? std::string("\"\"") : std::string(1, c);
            line += '"';
        }
    }
    return line + '\n';
}

}  // namespace kesh::research
