/*
 * Makes the rows of a survey table from a rule, its place and the chosen columns. Each column is
 * an entry with a name, a flag that says whether it needs the line evolved, and a function that
 * appends its values to the row. surveyRow first works out what the columns need, runs the
 * evolution at most once, gathers the results in RowInputs and then calls the fill functions in
 * the order of the list. rowFields walks the same list for the names, so values and names line up
 * only while each fill function appends one value per field of its group, blank ones included.
 */
#include "research/survey_row.h"

#include <algorithm>
#include <charconv>
#include <optional>

#include "debruijn/basins.h"
#include "debruijn/one_to_one.h"
#include "debruijn/onto.h"
#include "evolve/generation.h"
#include "files/closest_name.h"
#include "files/rule_format.h"
#include "line/random_cells.h"
#include "research/behaviour_columns.h"
#include "research/evolution.h"
#include "research/field_reference.h"
#include "research/seeds.h"
#include "research/shortest_double.h"
#include "research/theory_facts.h"
#include "state/random.h"
#include "theory/mean_field.h"

namespace kesh::research {

std::string real(double v) { return shortestDouble(v); }

namespace {

std::string integer(long long v) { return std::to_string(v); }

// Several points share one field, so they are parted by ';', which csvLine does not need to quote.
// With no point of this kind the field is empty.
std::string joined(const std::vector<FixedPoint>& points, FixedPointKind kind) {
    std::string text;
    for (const FixedPoint& p : points) {
        if (p.kind != kind) continue;
        if (!text.empty()) text += ';';
        text += real(p.x);
    }
    return text;
}

// Too many attractors to hold leave the totals only, which are exact all the same.
void pushBasins(std::vector<std::string>& row, const debruijn::RuleTable& rule, int length,
                debruijn::BasinWorkspace* workspace) {
    debruijn::NoProgress progress;
    const debruijn::BasinSummary b =
        workspace ? debruijn::basinsOf(rule, length, progress, *workspace) : debruijn::basinsOf(rule, length, progress);
    // The last two values need every attractor, so they are left blank when the outcome is not
    // complete. Blanks are still pushed: leaving them out would shift the columns that follow.
    const bool complete = b.outcome == debruijn::Outcome::complete;
    uint64_t largest = 0;
    for (const debruijn::Attractor& a : b.attractors) largest = std::max(largest, a.basin);
    row.push_back(std::to_string(b.attractorCount));
    row.push_back(std::to_string(b.cycleStates));
    row.push_back(std::to_string(b.gardens));
    row.push_back(complete ? std::to_string(b.longestTransient) : "");
    row.push_back(complete ? std::to_string(largest) : "");
}

template <int N>
void fillLocalStructure(std::vector<std::string>& row, const RowInputs& in) {
    const LocalStructurePoint p = localStructurePoint(in.rule, N);
    row.push_back(real(p.density()));
    // The sign tells whether the iteration settled: 40 iterates that settled are written 40, and
    // 40 that did not are written -40.
    row.push_back(integer(p.settled ? p.iterates : -p.iterates));
    row.push_back(real(p.step));
}

// The columns of measurements, theories and de Bruijn facts, in the reference's order.
const std::vector<SurveyColumn> KERNEL_COLUMNS = {
    {"density", true, [](std::vector<std::string>& row, const RowInputs& in) {
         // With no generation measured there is no mean or deviation to give, so both fields stay
         // blank instead of showing a number.
         const bool any = in.measured.measured > 0;
         row.push_back(any ? real(in.measured.moments.mean(1)) : "");
         row.push_back(any ? real(in.measured.moments.deviation(1)) : "");
     }},
    {"pairs", true, [](std::vector<std::string>& row, const RowInputs& in) {
         // The order is 00, 01, 10, 11.
         for (int a = 0; a < 2; ++a)
             for (int b = 0; b < 2; ++b) row.push_back(real(in.measured.last.pair[a][b]));
     }},
    {"entropy", true, [](std::vector<std::string>& row, const RowInputs& in) {
         row.push_back(real(singleEntropyBits(in.measured.last)));
         row.push_back(real(pairEntropyBits(in.measured.last)));
     }},
    {"windowsums", true, [](std::vector<std::string>& row, const RowInputs& in) {
         // These sums are asked of the evolution only when this column is chosen; surveyRow sets
         // the switch.
         for (double w : in.measured.windowSums) row.push_back(real(w));
     }},
    {"lambda", false, [](std::vector<std::string>& row, const RowInputs& in) {
         const Lambda l = ruleLambda(in.rule);
         row.push_back(real(l.lambda));
         row.push_back(real(l.entropyBits));
     }},
    {"meanfield", false, [](std::vector<std::string>& row, const RowInputs& in) {
         const MeanFieldPoints fixed = meanFieldFixedPoints(in.rule);
         // One field for each kind, in this order, then the identity flag as 1 or 0.
         for (FixedPointKind kind : {FixedPointKind::stable, FixedPointKind::unstable, FixedPointKind::neutral})
             row.push_back(joined(fixed.points, kind));
         row.push_back(fixed.identity ? "1" : "0");
     }},
    {"lst1", false, fillLocalStructure<1>},
    {"lst2", false, fillLocalStructure<2>},
    {"lst3", false, fillLocalStructure<3>},
    {"lst4", false, fillLocalStructure<4>},
    {"lst5", false, fillLocalStructure<5>},
    {"twostep", false, [](std::vector<std::string>& row, const RowInputs& in) {
         const BernsteinCoefficients coef = twoStepCoefficients(in.rule);
         for (int k = 0; k < 18; ++k) row.push_back(real(coef[k]));
     }},
    {"pair", false, [](std::vector<std::string>& row, const RowInputs& in) {
         const PairPoint p = pairAttractor(in.rule);
         // Without convergence the density and pair11 would not be a result, so they are blank;
         // the step and the cycle are written either way.
         row.push_back(p.converged ? real(p.density) : "");
         row.push_back(p.converged ? real(p.pair11) : "");
         row.push_back(real(p.step));
         row.push_back(integer(p.cycle));
     }},
    {"onto", false, [](std::vector<std::string>& row, const RowInputs& in) {
         debruijn::NoProgress progress;
         const debruijn::OntoResult onto = debruijn::checkOnto(in.debruijnRule, progress);
         // Blank means undecided, which is not the same as 0; the outcome text in the last field
         // tells how the check ended. The middle field is the orphan's length, blank when there is
         // none.
         row.push_back(onto.decided() ? (onto.onto ? "1" : "0") : "");
         row.push_back(onto.orphan.empty() ? "" : integer(static_cast<long long>(onto.orphan.size())));
         row.push_back(debruijn::outcomeText(onto.outcome));
     }},
    {"injective", false, [](std::vector<std::string>& row, const RowInputs& in) {
         debruijn::NoProgress progress;
         const debruijn::OneToOneResult one = debruijn::checkOneToOne(in.debruijnRule, progress);
         // As with onto, an answer is given only for a complete check, and the outcome is written
         // in both cases.
         const bool decided = one.outcome == debruijn::Outcome::complete;
         row.push_back(decided ? (one.oneToOne ? "1" : "0") : "");
         row.push_back(debruijn::outcomeText(one.outcome));
     }},
    {"basins", false, [](std::vector<std::string>& row, const RowInputs& in) {
         pushBasins(row, in.debruijnRule, in.settings.basinLength, in.workspace);
     }},
};

}  // namespace

// The table is built on the first call, the columns above followed by the behaviour columns, and
// is not changed later, so the returned reference stays valid and threads may share it. If two
// entries had one name, the first would win.
const SurveyColumn& surveyColumn(const std::string& name) {
    static const std::vector<SurveyColumn> columns = [] {
        std::vector<SurveyColumn> all = KERNEL_COLUMNS;
        const std::vector<SurveyColumn>& behaviour = behaviourColumns();
        all.insert(all.end(), behaviour.begin(), behaviour.end());
        return all;
    }();
    for (const SurveyColumn& c : columns)
        if (c.name == name) return c;
    // parseColumnList lets only the reference's columns through: one without values is a fault here.
    throw std::logic_error("survey column '" + name + "' has no values");
}

const std::vector<ColumnInfo>& allColumns() {
    static const std::vector<ColumnInfo> columns = [] {
        const std::vector<FieldGroup>& groups = commandFields("survey").groups;
        // The first group holds the fields each row starts with and cannot be chosen, so the copy
        // begins at the second.
        return std::vector<ColumnInfo>(groups.begin() + 1, groups.end());
    }();
    return columns;
}

std::vector<std::string> parseColumnList(const std::string& text) {
    std::vector<std::string> names;
    size_t start = 0;
    // The test is <= so that an empty last name is still looked at: in "density," the comma is at
    // 7, start becomes 8, equal to the size, and the empty name is refused as unknown. After a
    // real last name, start is size + 1 and the loop ends. Blanks are not trimmed, so "density,
    // lambda" is refused too.
    while (start <= text.size()) {
        size_t end = text.find(',', start);
        if (end == std::string::npos) end = text.size();
        const std::string name = text.substr(start, end - start);
        const auto& all = allColumns();
        if (std::none_of(all.begin(), all.end(), [&](const ColumnInfo& c) { return c.name == name; })) {
            std::vector<std::string> known;
            for (const ColumnInfo& c : all) known.push_back(c.name);
            throw std::invalid_argument("unknown column '" + name + "'" + didYouMean(name, known) + " (kesh help survey lists them)");
        }
        if (std::find(names.begin(), names.end(), name) != names.end())
            throw std::invalid_argument("column '" + name + "' given twice");
        names.push_back(name);
        start = end + 1;
    }
    return names;
}

// The fields follow the order in which the columns were given, not that of the reference. A name
// that is no column adds nothing here, so the list should come from parseColumnList.
std::vector<std::string> rowFields(const std::vector<std::string>& columns) {
    std::vector<std::string> fields = commandFields("survey").groups.front().fieldNames();
    for (const std::string& name : columns)
        for (const ColumnInfo& c : allColumns())
            if (c.name == name)
                for (const Field& f : c.fields) fields.push_back(f.name);
    return fields;
}

void checkRing(const std::vector<std::string>& columns, const SurveySettings& settings) {
    // RING_SIZE itself passes without the range test. The second check applies to another ring or
    // to any behaviour column, and its message names the ring first when both hold.
    const bool otherRing = settings.ring != RING_SIZE;
    if (otherRing && (settings.ring < MIN_RING || settings.ring > MAX_RING))
        throw std::invalid_argument("ring of " + std::to_string(settings.ring) + " cells: give " +
                                    std::to_string(MIN_RING) + " ... " + std::to_string(MAX_RING));
    if ((otherRing || anyBehaviour(behaviourPartsFor(columns))) &&
        (settings.evolution.dn != 1 || settings.evolution.co != 1))
        throw std::invalid_argument(otherRing ? "a ring other than 16384 cells takes dn 1 and co 1"
                                              : "the behaviour columns take dn 1 and co 1");
}

uint32_t lineSeed(const SurveySettings& settings, uint64_t place) {
    // The Line stream mixes in 2 × place + 1 and the Rule stream 2 × place + 2, so a random rule
    // and its line do not share an input: place 3 uses 7 for the line and 8 for the rule.
    return itemSeed(settings.seed, place, SeedStream::Line);
}

// The buffer must have room for settings.ring cells. The same settings and place give the same
// line each time, whatever was made before.
void placeLine(const SurveySettings& settings, uint64_t place, uint8_t* cells) {
    Random random(lineSeed(settings, place));
    randomCells(cells, settings.ring, random, settings.density);
}

std::vector<std::string> surveyRow(const RuleText& rule, uint64_t place, uint64_t number,
                                   const std::vector<std::string>& columns, const SurveySettings& settings,
                                   debruijn::BasinWorkspace* workspace) {
    // These five values must keep the order of the reference's first group, from which rowFields
    // takes their names.
    std::vector<std::string> row = {integer(static_cast<long long>(place)), integer(static_cast<long long>(number)),
                                    ruleToHex(rule), ruleName(rule), std::to_string(lineSeed(settings, place))};
    // Checked before the line is made, so a bad ring size never sizes a buffer or starts a run.
    checkRing(columns, settings);
    const BehaviourParts parts = behaviourPartsFor(columns);
    const RuleEntries table = ruleEntriesOf(rule);
    std::optional<EvolutionMeasures> measured;
    EvolutionSettings evolution = settings.evolution;
    // Set on a copy from the columns alone, so a value the caller left in the settings has no
    // effect.
    evolution.windowSums = std::find(columns.begin(), columns.end(), "windowsums") != columns.end();
    std::optional<Behaviour> behaviour;
    // One column that evolves is enough to need the measurements. With none, and no behaviour
    // asked for, no line is evolved and a row of theory columns costs only its theories.
    const bool evolutionColumns =
        std::any_of(columns.begin(), columns.end(), [](const std::string& c) { return surveyColumn(c).evolves; });
    if (anyBehaviour(parts)) {
        // One run of the line for the behaviour and the evolution columns alike.
        EvolutionMeasures both;
        // The last argument is null when no chosen column reads the measurements; otherwise the
        // same run fills them.
        behaviour = behaviourOf(table, placeRing(settings, place), evolution, damageSeed(settings, place), parts,
                                evolutionColumns ? &both : nullptr);
        if (evolutionColumns) measured = both;
    } else if (evolutionColumns) {
        std::vector<uint8_t> line(static_cast<size_t>(settings.ring));
        placeLine(settings, place, line.data());
        measured = evolveAndMeasure(table, line.data(), settings.ring, evolution);
    }
    // The length is checked only when basins are asked for, so other tables accept any value in
    // that setting.
    const bool basins = std::find(columns.begin(), columns.end(), "basins") != columns.end();
    if (basins && (settings.basinLength < 1 || settings.basinLength > debruijn::MAX_BASIN_RING))
        throw std::invalid_argument("basin length " + std::to_string(settings.basinLength) + ": give 1 ... " +
                                    std::to_string(debruijn::MAX_BASIN_RING) + " cells");
    // RowInputs holds references, so even a part that was not computed needs an object to refer
    // to. The empty ones are static and constant and can serve all rows; the columns that would
    // read them are not among those chosen.
    static const EvolutionMeasures noEvolution{};
    static const Behaviour noBehaviour{};
    const debruijn::RuleTable debruijnRule = debruijn::ruleTableOf(rule);
    // The measurements, the behaviour and the table are referred to, not copied, so they must live
    // until the last fill function has run.
    const RowInputs inputs{rule, settings, measured ? *measured : noEvolution, behaviour ? *behaviour : noBehaviour,
                           debruijnRule, workspace};
    for (const std::string& name : columns) surveyColumn(name).fill(row, inputs);
    return row;
}

// A value is quoted only if it holds a comma, a quote or a newline, and quotes inside are doubled:
// a"b becomes "a""b". An empty value leaves nothing between its commas, which is how a blank field
// reads. No values at all give just the line end.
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
