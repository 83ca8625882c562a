/*
 * Holds one table that describes the output fields of six commands, and turns it into help text
 * and a Markdown page. A builder for each command fills a CommandFields with groups of fields,
 * each written as name, type, range, meaning and the reason it may be empty. Helpers such as
 * pairFields and lstFields are shared, so that a survey column and the field of a single command
 * read alike. fieldReference builds the table on its first call, and the lookup and both renderers
 * read that one copy. The string constants need to be initialised before that first call.
 */
#include "research/field_reference.h"

#include <bit>
#include <cstdio>
#include <stdexcept>

#include "debruijn/basins.h"
#include "research/damage.h"
#include "research/evolution.h"
#include "research/input_entropy.h"
#include "research/particle_report.h"
#include "research/periodicity.h"
#include "research/theory_facts.h"

namespace kesh::research {

namespace {

using T = FieldType;

// The prose names the constants the code runs by, so that it cannot drift from them.
std::string shortest(double v) {
    // %g keeps a small number readable: 1e-12 becomes "1e-12", where std::to_string would print
    // 0.000000. It gives six significant digits, so a constant with more would be shown rounded.
    char text[32];
    std::snprintf(text, sizeof text, "%g", v);
    return text;
}
// Takes an exact power of two, since it counts the zero bits below the lowest one: 4096 has twelve
// and gives "2^12", but 4097 has none and would give "2^0".
std::string powerOfTwo(size_t v) { return "2^" + std::to_string(std::countr_zero(v)); }
// These strings are initialised from top to bottom, so SETTLED must stay above PAIR_CYCLE, which
// is itself a constant of this file and joins it into its text.
const std::string SETTLED = shortest(SETTLED_STEP);
const std::string LST_ITERATES = std::to_string(LOCAL_STRUCTURE_ITERATES);
const std::string PAIR_STEPS = std::to_string(PAIR_ITERATES);
const std::string ATTRACTOR_LIMIT = powerOfTwo(debruijn::BASIN_ATTRACTOR_LIMIT);

// Makes a run of fields that differ only in their index. With stem "ws" and count 10 the names are
// ws0 ... ws9 and the meanings end in "(k = 0)" ... "(k = 9)". The default for `empty` stands for
// a field that always has a value.
std::vector<Field> numbered(const std::string& stem, int count, FieldType type, const std::string& range,
                            const std::string& meaning, const std::string& empty = "") {
    std::vector<Field> fields;
    for (int k = 0; k < count; ++k)
        fields.push_back({stem + std::to_string(k), type, range, meaning + " (k = " + std::to_string(k) + ")", empty});
    return fields;
}

std::vector<Field> joined(std::vector<Field> a, const std::vector<Field>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

const std::string PROBABILITY = "0 ... 1";
const std::string BITS = "bits a cell, 0 ... 1";

// The stem goes before the name: "lst2_" gives lst2_p00 ... lst2_p11, and an empty stem gives
// plain p00 ... p11. The first digit is the cell and the second its right neighbour, so p01 and
// p10 are separate fields.
std::vector<Field> pairFields(const std::string& stem, const std::string& of) {
    std::vector<Field> fields;
    for (const char* ab : {"00", "01", "10", "11"})
        fields.push_back({stem + "p" + ab, T::number, PROBABILITY,
                          std::string("probability that a cell and its right neighbour are ") + ab[0] + ", " + ab[1] +
                              ", " + of, ""});
    return fields;
}

std::vector<Field> windowSums(const std::string& over) {
    return numbered("ws", 10, T::number, PROBABILITY, "fraction of nine-cell windows holding k ones, " + over);
}

// The pair approximation's last step and cycle, in the survey and in kesh theory alike.
const Field PAIR_STEP{"pair_step", T::number, "0 ... 2",
                      "how far the last step moved the point (the sizes of the changes of P(1) and P(11), added)", ""};
// 0 stands for no cycle, so the field needs no empty value. A period of 1 is not in the range:
// that would be a fixed point, where the last step is small instead.
const Field PAIR_CYCLE{"pair_cycle", T::integer, "0, 2 ... 8",
                       "period of a cycle the iteration runs round (back within " + SETTLED + " of a point 2 ... 8 steps before, "
                       "or a fixed point of the two-step map that it nears too slowly to come back to); 0: none",
                       ""};

// The map is iterated from equal block probabilities until a step moves its table by less
// than 1e-12 (the sum of the changes of its blocks), at most 10000 times: unlike the chart of
// the workbench, which settles on its own terms (theory/block_settling.h).
std::vector<Field> lstFields(int n, bool survey) {
    const std::string stem = "lst" + std::to_string(n) + "_";
    const std::string map = std::to_string(n) + "-block local-structure map";
    // Stands in both forms under the same name. The range ends at 2 because two probability tables
    // that each sum to 1 can differ by at most 1 + 1.
    const Field step = {stem + "step", T::number, "0 ... 2",
                        "how far the last iterate moved the block table (sum of the changes of its blocks): the "
                        "digits to trust", ""};
    // The survey's form folds the verdict into the sign of one number: 37 means settled after 37
    // iterates, a negative count that the limit ran out. The longer form below gives a positive
    // count and a separate boolean.
    if (survey)
        return {{stem + "density", T::number, PROBABILITY, "P(1) where the " + map + " settles from equal blocks", ""},
                {stem + "iterates", T::integer, "-" + LST_ITERATES + " ... " + LST_ITERATES,
                 "iterates until a step moved the table by less than " + SETTLED + "; negative: not so in " + LST_ITERATES + ", the "
                 "density is the last iterate's",
                 ""},
                step};
    std::vector<Field> fields = {
        {stem + "p0", T::number, PROBABILITY, "P(0) where the " + map + " settles from equal blocks", ""},
        {stem + "p1", T::number, PROBABILITY, "P(1) there", ""}};
    // A block of one cell says nothing of neighbours, so the 1-block map has five fields here and
    // the wider ones nine.
    if (n >= 2) fields = joined(fields, pairFields(stem, "there"));
    fields.push_back({stem + "iterates", T::integer, "1 ... " + LST_ITERATES, "iterates taken", ""});
    fields.push_back(step);
    fields.push_back({stem + "settled", T::boolean, "", "true when a step moved the table by less than " + SETTLED + " within " + LST_ITERATES + " iterates", ""});
    return fields;
}

// The mean-field fixed points, decided exactly: p(x) - x has whole coefficients over 512.
std::vector<Field> meanFieldPointFields(const std::string& how) {
    // `how` is added to the meanings of the three lists alone, where kesh theory explains its
    // notation; the survey passes nothing. When the map is the identity all three lists are empty,
    // and mf_identity gives the reason.
    const std::string points = "densities, 0 ... 1";
    return {{"mf_stable", T::list, points,
             "fixed points x = p(x) of the mean-field map that attract from both sides (from within 0 ... 1 at 0 "
             "and 1), ascending" + how,
             "none"},
            {"mf_unstable", T::list, points,
             "fixed points that repel on some side, attracting from the other side included, ascending" + how, "none"},
            {"mf_neutral", T::list, points,
             "fixed points that neither attract nor repel (slope -1 and p(p(x)) = x about them), ascending" + how,
             "none"},
            {"mf_identity", T::boolean, "", "true (1) when p(x) = x: every density is fixed and none is listed", ""}};
}

// The background and particle fields of kesh particles' first record and the survey's column.
std::vector<Field> particleFields() {
    // The reason shared by the fields that need a background to mean anything. bg_coverage is the
    // one without it: it has a value even when no lattice was accepted, and then tells how near
    // the best one came.
    const std::string none = "no background found";
    return {{"bg_period", T::integer, "generations, 1 ... " + std::to_string(BACKGROUND_MAX_PERIOD),
             "the least p after which the background repeats, moved bg_shift cells", none},
            {"bg_shift", T::integer, "cells, -4 bg_period ... 4 bg_period",
             "cells the background moves right in bg_period generations: the least in size (+s before -s) that the "
             "rule's reach allows (at most reach cells a generation; an elementary rule's reach is 1)", none},
            {"bg_width", T::integer, "cells, 1 ... " + std::to_string(BACKGROUND_MAX_WIDTH),
             "the least spatial period of the background (1: uniform or flipping)", none},
            {"bg_coverage", T::number, PROBABILITY,
             "share of the analysed cells on the background (of the best lattice tried when none covers " +
                 std::to_string(static_cast<int>(100 * BACKGROUND_MIN_COVERAGE)) + "%)",
             ""},
            {"defects", T::number, PROBABILITY, "share of the cells of the last generation off the background", none},
            {"particle_kinds", T::integer, "", "kinds of particle: tracks that repeat after p generations moved s "
                                               "cells, one kind for each (p, s), walls included", none},
            {"collisions", T::integer, "", "events that two or more particles enter", none},
            {"productive", T::integer, "", "collisions from which particles leave other than those that came", none},
            {"particles_end", T::integer, "", "particles alive in the last analysed generation", none}};
}

// The behaviour of the rule's line (docs/classification.md gives the method) and its
// symmetry class. One dimension, in place: these need --dn 1 --co 1.
void behaviourGroups(std::vector<FieldGroup>& groups) {
    const std::string measured = " over the measured generations";
    // There are 2^9 = 512 neighbourhoods, so the entropy is at most 9 bits and the division by 9
    // brings it to 0 ... 1. A uniform line looks up a single neighbourhood and gives 0. Values
    // within 0 ... 1 cannot deviate by more than 0.5, reached when half are 0 and half are 1.
    groups.push_back(
        {"inputentropy",
         "input entropy (Wuensche): the Shannon entropy of the frequencies with which the ring looks up the 512 "
         "neighbourhoods each measured generation, in bits over 9; ordered rules low, chaotic ones high and steady, "
         "complex ones with a large spread",
         {{"ie_mean", T::number, PROBABILITY, "its mean" + measured, ""},
          {"ie_dev", T::number, "0 ... 0.5", "its standard deviation" + measured, ""},
          {"ie_smooth_dev", T::number, "0 ... 0.5",
           "the standard deviation of its moving average over " + std::to_string(INPUT_ENTROPY_SMOOTHING) + " generations (as Wuensche smooths it; of all "
           "of them when fewer are measured)", ""}}});
    // The limit (ring - 1) / 8 keeps the two edges from meeting round the ring: one changed cell
    // spreads by at most four cells to each side a generation, so on 16384 cells the limit is 2047
    // generations, when at most 1 + 8 · 2047 = 16377 cells differ. The Derrida coefficient ends at
    // 9 because a cell lies in nine neighbourhoods.
    groups.push_back(
        {"damage",
         "damage spreading: the line and copies that differ in a few cells, evolved side by side",
         {{"damage_one", T::number, PROBABILITY,
           "fraction of cells that differ after the run from a copy with its middle cell changed", ""},
          {"damage_few", T::number, PROBABILITY,
           "the same for a copy with one random cell in every " + std::to_string(DAMAGE_FEW_SPACING) + " changed (a half: unrelated lines)", ""},
          {"damage_left", T::number, "cells a generation, -4 ... 4",
           "how fast the one-cell damage's left edge moves left, over the first min(generations, (ring - 1) / 8) "
           "generations; 0 once the damage has healed", ""},
          {"damage_right", T::number, "cells a generation, -4 ... 4", "how fast its right edge moves right", ""},
          {"derrida", T::number, "0 ... 9",
           "Derrida coefficient: cells that differ one step after one cell in every " + std::to_string(DERRIDA_SPACING) +
           " is changed, for each cell "
           "changed, taken of the generation before the first measured", ""}}});
    // Deflate adds a few bytes of its own around data it cannot shorten, which is why the ratio
    // can pass 1.
    groups.push_back({"compress",
                      "compressibility of the space-time diagram",
                      {{"compress", T::number, "0 ... 1 (a hair above 1 for noise)",
                        "the measured generations packed 8 cells a byte, one after the other, deflated (libdeflate "
                        "level 1, pieces of about 1 MB): compressed over packed size",
                        ""}}});
    // A uniform line has period 1 when it maps to itself and 2 when all 0s and all 1s turn into
    // each other. For "neither" the period and the shift are empty, so a reader should look at
    // period_kind first.
    groups.push_back(
        {"period",
         "whether the line settles: uniform, periodic up to a shift, or neither within the run",
         {{"period_kind", T::text, "uniform, periodic, neither",
           "uniform: the last generation is all 0s or all 1s; periodic: it equals one of the " + std::to_string(PERIOD_SEARCH) + " measured before it "
           "moved by at most 4 cells a generation", ""},
          {"period", T::integer, "generations, 1 ... " + std::to_string(PERIOD_SEARCH),
           "the least period (uniform: that of the uniform cycle the line falls into, 1 or 2)", "neither"},
          {"period_shift", T::integer, "cells, -4 period ... 4 period",
           "cells the pattern moves right in a period, the least in size (+s before -s)", "neither"}}});
    // With a smaller --window the particles are still sought over PARTICLE_SURVEY_WINDOW
    // generations, so this group may cover more of the run than the measured columns beside it.
    groups.push_back({"particles",
                      "the regular background of the diagram and the particles that travel through it, over the "
                      "last max(window, " + std::to_string(PARTICLE_SURVEY_WINDOW) + ") generations (kesh particles "
                      "gives the kinds one by one)",
                      particleFields()});
    // Two unrelated lines of density d differ in a cell with probability 2 d (1 - d): 0.5 for d =
    // 0.5 and 0.375 for d = 0.25. Dividing by it lets lines of different density be compared; on a
    // uniform line d is 0 or 1 and the divisor would be 0, hence the empty value.
    groups.push_back({"class",
                      "a class for the rule, after Wolfram: from period, damage and particles by the decision of "
                      "docs/classification.md",
                      {{"class", T::integer, "1 ... 4",
                        "1 uniform, 2 ordered (fixed or periodic structures, or particles that only drift, pass or "
                        "annihilate), 3 chaotic, 4 complex: particles that persist and collide in a regular background", ""},
                       {"damage_spread", T::number, "0 ... about 1",
                        "the few-cell damage over the measured generations, on average, as a share of the "
                        "2 d (1 - d) of two unrelated lines of the line's density d", "the line became uniform"}}});
    // The rule itself is among the four candidates, so the least number cannot exceed its own, and
    // rules that are images of each other share one canonical rule. The text form has 128 digits
    // because each stands for four of the 512 entries.
    groups.push_back(
        {"canonical",
         "the rule's symmetry class: the least number among the rule, its left-right mirror, its 0/1 "
         "complement and both, in the set's own numbering (the 512-entry rule number for a set without one)",
         {{"canonical", T::integer, "",
           "that least rule's number in the set's own numbering (elementary, totalistic, bornlive): never more than "
           "the rule's own",
           "the set numbers no family (random, file, a Python list)"},
          {"canonical_rule", T::text, "128 hex digits", "that least rule", ""}}});
}

CommandFields survey() {
    CommandFields c{"survey",
                    "A CSV table, one row a rule in the order of the set, after two lines of settings that begin "
                    "with '#' (pandas: read_csv(FILE, comment='#')). Every row has the first group of fields; "
                    "--columns chooses the others.",
                    {}};
    c.groups.push_back(
        {"row",
         "every row: the rule and the random line it was evolved from",
         {{"place", T::integer, "0 ... size of the set - 1", "the rule's place in the set (in the whole set for a shard)", ""},
          {"number", T::integer, "", "the rule's number in its set (totalistic, bornlive, elementary: the number "
                                     "given; random and file: the place)", ""},
          {"rule", T::text, "128 hex digits", "the complete rule, as --rule takes it", ""},
          {"rule_name", T::text, "E110, T-992, B3/S23",
           "the rule's short form: elementary, else totalistic, else born/live (a stored rule #1 ... #4 by its "
           "born/live form: '#' begins a comment for a CSV reader)", "the rule has no short form"},
          {"line_seed", T::integer, "0 ... 2147483647",
           "seed of the rule's random line: kesh measure --rule RULE --line random:DENSITY:LINE_SEED with the "
           "table's --generations, --window, --dn and --co gives the row's density, pairs, entropy and windowsums",
           ""}}});
    c.groups.push_back({"density",
                        "mean and deviation of the density over the measured generations",
                        {{"density_mean", T::number, PROBABILITY, "mean fraction of cells that are 1", ""},
                         {"density_dev", T::number, "0 ... 0.5", "its standard deviation over the generations", ""}}});
    c.groups.push_back({"pairs", "pair probabilities of the last generation", pairFields("", "in the last generation")});
    // A pair has four outcomes and so at most 2 bits; halving gives bits a cell, on the scale of
    // the cell entropy. When neighbours are independent the two are equal, and a lower pair
    // entropy shows correlation.
    c.groups.push_back({"entropy",
                        "cell and pair entropy of the last generation, bits per cell",
                        {{"entropy", T::number, BITS, "entropy of the cell states", ""},
                         {"pair_entropy", T::number, BITS, "entropy of the pairs of cells, halved", ""}}});
    c.groups.push_back({"windowsums",
                        "fractions of nine-cell windows with 0 ... 9 ones, over the measured generations",
                        windowSums("over the measured generations")});
    c.groups.push_back({"lambda",
                        "fraction of rule entries that are 1, and its entropy in bits",
                        {{"lambda", T::number, PROBABILITY, "the rule's lambda: fraction of its 512 entries that are 1", ""},
                         {"rule_entropy", T::number, "bits, 0 ... 1", "entropy of that fraction", ""}}});
    c.groups.push_back({"meanfield",
                        "fixed points of the mean-field map in 0 ... 1 (';' between), found and judged exactly: "
                        "stable, unstable, neutral, and whether the map is the identity",
                        meanFieldPointFields("")});
    for (int n = 1; n <= 5; ++n)
        c.groups.push_back({"lst" + std::to_string(n),
                            std::to_string(n) +
                                "-block local structure: the density its map settles on from equal blocks, the "
                                "iterates (negative: no step below " + SETTLED + " in " + LST_ITERATES + ") and the last step's size",
                            lstFields(n, true)});
    // One step reads four cells to either side and two steps eight, so the centre depends on 8 + 1
    // + 8 = 17 cells. These can hold 0 to 17 ones, hence 18 counts, ts0 ... ts17, which together
    // make at most 2^17 = 131072.
    c.groups.push_back({"twostep", "coefficients of the two-step polynomial (counts of 2^17 windows)",
                        numbered("ts", 18, T::number, "0 ... 2^17",
                                 "windows of seventeen cells with k ones whose centre is 1 two generations later")});
    // Empties pair_density and pair_p11 alone: the step and the cycle keep their values, so a row
    // without a point still tells how far the last step went and whether the iteration ran round a
    // cycle.
    const std::string unsettled = "a step still moved the point by " + SETTLED + " or more (a cycle, or " + PAIR_STEPS + " steps)";
    c.groups.push_back(
        {"pair",
         "point of the pair approximation from (0.5, 0.25), each window weighed by its Markov estimate: P(1), "
         "P(11), the last step's size and the period of a cycle it runs round",
         {{"pair_density", T::number, PROBABILITY, "P(1) at the point", unsettled},
          {"pair_p11", T::number, PROBABILITY, "P(11) at the point", unsettled},
          PAIR_STEP, PAIR_CYCLE}});
    // An onto rule maps exactly 256 of the 512 neighbourhoods to 1, so any other count settles the
    // verdict without a search. The orphan still has to be searched for, which is why onto can be
    // 0 while onto_outcome says the bound was reached and orphan_length is empty.
    c.groups.push_back(
        {"onto",
         "1 when the rule is onto; else 0 (at once when its table has not 256 ones) and the length of a shortest orphan",
         {{"onto", T::boolean, "1 or 0",
           "1 when every line has a predecessor; 0 at once for a rule whose table has not 256 ones",
           "not decided: see onto_outcome"},
          {"orphan_length", T::integer, "cells", "length of a shortest orphan (garden of Eden pattern)",
           "the rule is onto, or no orphan was found within the search's bound"},
          {"onto_outcome", T::text, "complete, bound reached",
           "whether the search for a shortest orphan ended; bound reached: the diagram was too large (the onto "
           "verdict of an unbalanced rule stands all the same)",
           ""}}});
    c.groups.push_back(
        {"injective",
         "1 when the rule is one-to-one on lines",
         {{"injective", T::boolean, "1 or 0", "1 when no two lines have the same successor",
           "not decided: see injective_outcome"},
          {"injective_outcome", T::text, "complete, bound reached", "whether the search ended", ""}}});
    // The reason for the last two fields only; the three counts before them are given whatever the
    // number of attractors.
    const std::string beyond = "beyond " + ATTRACTOR_LIMIT + " attractors only the first three are counted";
    // A ring of n cells has 2^n states, each with one successor, so each state ends on exactly one
    // cycle and the basins share out all the states.
    c.groups.push_back(
        {"basins",
         "attractor basins of the ring of --basin-length cells: attractors, states on cycles, states without a "
         "predecessor, longest transient, largest basin (the last two empty beyond " + ATTRACTOR_LIMIT + " attractors)",
         {{"attractors", T::integer, "", "cycles the ring's states end on", ""},
          {"cycle_states", T::integer, "states", "states on a cycle", ""},
          {"gardens", T::integer, "states", "states without a predecessor (gardens of Eden)", ""},
          {"longest_transient", T::integer, "generations", "most generations a state takes to reach its cycle", beyond},
          {"largest_basin", T::integer, "states", "states of the largest basin, its cycle included", beyond}}});
    behaviourGroups(c.groups);
    return c;
}

CommandFields particles() {
    CommandFields c{"particles",
                    "JSON lines: one record of the background, then one record a kind of particle, the most "
                    "numerous first.",
                    {}};
    std::vector<Field> first{{"generations", T::integer, "", "generations evolved", ""},
                             {"measured", T::integer, "", "the last so many analysed", ""}};
    for (const Field& f : particleFields()) first.push_back(f);
    c.groups.push_back({"background", "the first record", first});
    // speed is text so that s and p are kept unreduced: a shift of 2 in 4 generations is "2/4"
    // with velocity 0.5, a different kind from "1/2" of the same velocity.
    c.groups.push_back(
        {"kind",
         "a record a kind of particle",
         {{"speed", T::text, "s/p", "cells moved right over generations of its period, as found (not reduced)", ""},
          {"velocity", T::number, "cells a generation, -4 ... 4", "s / p", ""},
          {"period", T::integer, "generations, 1 ... " + std::to_string(PARTICLE_MAX_PERIOD), "p", ""},
          {"shift", T::integer, "cells", "s", ""},
          {"count", T::integer, "", "tracks of the kind in the analysed generations", ""},
          {"at_start", T::integer, "", "of them, alive in the first analysed generation", ""},
          {"at_end", T::integer, "", "and in the last", ""},
          {"lifetime", T::number, "generations",
           "generations a track of the kind was followed, on average (cut short by the window's ends)", ""}}});
    return c;
}

// The two groups are alternatives: --per-generation chooses which kind of record is written. Names
// such as entropy, p00 and ws0 occur in both, and in the second they speak of the record's own
// generation.
CommandFields measure() {
    CommandFields c{"measure",
                    "One summary record, or with --per-generation one record a measured generation; CSV with a "
                    "header line, or JSON lines (--format json).",
                    {}};
    std::vector<Field> summary = {
        {"generations", T::integer, "1 ... " + std::to_string(MAX_GENERATIONS), "generations evolved", ""},
        {"measured", T::integer, "0 ... generations", "generations measured: the last --window of them", ""}};
    for (int k = 0; k < 2; ++k) {
        const std::string s = std::to_string(k);
        summary.push_back({"mean" + s, T::number, PROBABILITY, "mean fraction of cells in state " + s +
                                                                   " over the measured generations", "nothing measured"});
        summary.push_back({"deviation" + s, T::number, "0 ... 0.5", "its standard deviation", "nothing measured"});
    }
    summary.push_back({"last_density", T::number, PROBABILITY,
                       "fraction of cells of the last generation that are not 0 (the workbench's \"lambda =\" line)", ""});
    summary.push_back({"entropy", T::number, BITS, "entropy of the cell states of the last generation", ""});
    summary.push_back({"pair_entropy", T::number, BITS, "entropy of its pairs of cells, halved", ""});
    summary.push_back({"f0", T::number, PROBABILITY, "fraction of cells of the last generation in state 0", ""});
    summary.push_back({"f1", T::number, PROBABILITY, "fraction in state 1", ""});
    summary = joined(summary, pairFields("", "in the last generation"));
    summary = joined(summary, windowSums("over the measured generations"));
    c.groups.push_back({"summary", "the record without --per-generation", summary});

    std::vector<Field> each = {{"generation", T::integer, "", "the generation: the line after so many steps", ""},
                               {"density", T::number, PROBABILITY, "fraction of cells that are 1", ""}};
    each = joined(each, pairFields("", "in this generation"));
    each.push_back({"entropy", T::number, BITS, "entropy of the cell states", ""});
    each.push_back({"pair_entropy", T::number, BITS, "entropy of the pairs of cells, halved", ""});
    each = joined(each, windowSums("in this generation"));
    // Pairs each density with its successor, so that a record is one point of the return map. The
    // generation after the last was not evolved, which leaves the last record without a value.
    each.push_back({"next_density", T::number, PROBABILITY, "the next generation's density (the return map)",
                    "the last generation evolved"});
    c.groups.push_back({"per generation", "a record a measured generation (--per-generation)", each});
    return c;
}

CommandFields theory() {
    CommandFields c{"theory", "One record of what the theories say of the rule from its table alone: JSON (the default) "
                              "or CSV with a header line.",
                    {}};
    std::vector<Field> f = {
        {"lambda", T::number, PROBABILITY, "the rule's lambda: fraction of its 512 entries that are 1", ""},
        {"rule_entropy", T::number, "bits, 0 ... 1", "entropy of that fraction", ""}};
    // At density x a neighbourhood with k ones has probability x^k (1 - x)^(9 - k), and these
    // counts weigh those terms. There are C(9, k) such neighbourhoods, 126 for k = 4, and the ten
    // counts add up to 512 lambda.
    f = joined(f, numbered("mf_c", 10, T::number, "0 ... C(9, k)",
                           "Bernstein coefficient of the mean-field polynomial: neighbourhoods with k ones whose "
                           "entry is 1"));
    f = joined(f, meanFieldPointFields(" (JSON: objects {x, slope}, the slope exactly 1 or -1 where it is so; CSV: "
                                       "the x with ';' between)"));
    for (int n = 1; n <= 5; ++n) f = joined(f, lstFields(n, false));
    f = joined(f, numbered("ts_c", 18, T::number, "0 ... 2^17",
                           "coefficient of the two-step polynomial: windows of seventeen cells with k ones whose "
                           "centre is 1 two generations later"));
    // Unlike in the survey, the point is given even when the iteration has not come to rest;
    // pair_converged tells whether to take it as settled.
    f.push_back({"pair_density", T::number, PROBABILITY,
                 "P(1) where the pair approximation's iteration from (0.5, 0.25) ended (each window weighed by its "
                 "Markov estimate)", ""});
    f.push_back({"pair_p11", T::number, PROBABILITY, "P(11) there", ""});
    f.push_back({"pair_iterates", T::integer, "1 ... " + PAIR_STEPS, "steps taken", ""});
    f.push_back(PAIR_STEP);
    f.push_back({"pair_converged", T::boolean, "", "true when the last step moved the point by less than " + SETTLED, ""});
    f.push_back(PAIR_CYCLE);
    c.groups.push_back({"theory", "the one record", f});
    return c;
}

CommandFields debruijn() {
    const std::string outcome = "complete, stopped, bound reached";
    CommandFields c{"debruijn", "JSON lines: the facts, then a record a period and shift, then a record a ring of --ancestors.", {}};
    // The verdict and the orphan are decided apart: an unbalanced table gives onto = false at
    // once, while the orphan fields stay empty if the search found none within its bound.
    c.groups.push_back(
        {"facts",
         "the first record",
         {{"onto_outcome", T::text, outcome, "whether the search for a shortest orphan ended", ""},
          {"balanced", T::boolean, "", "true when the table has 256 ones (an onto rule must); false decides onto at once", ""},
          {"onto", T::boolean, "", "true when every line has a predecessor; false at once for an unbalanced rule",
           "not decided"},
          {"orphan_length", T::integer, "cells", "length of a shortest orphan", "onto, or none found within the bound"},
          {"orphan", T::text, "cells 0 1 .", "a shortest orphan, its first cell first ('.' either)",
           "onto, or none found within the bound"},
          {"injective_outcome", T::text, outcome, "whether the search for two lines with one successor ended", ""},
          {"injective", T::boolean, "", "true when no two lines have the same successor", "not decided"}}});
    // The shift counts cells to the left here, while the survey and kesh particles count to the
    // right, so the sign changes between them. An example for cycles: if all four rings of 2 cells
    // repeat, 00 and 11 have least period 1, and 01 and 10 are one pattern at two positions, so
    // for L = 2 rings gives 4 and cycles 1.
    c.groups.push_back(
        {"rings",
         "a record a --period and --shift",
         {{"period", T::integer, "1 ... 3", "generations after which the patterns repeat", ""},
          {"shift", T::integer, "-4 period ... 4 period", "cells they move to the left in that time", ""},
          {"outcome", T::text, outcome, "whether the count ended", ""},
          {"rings", T::list, "counts", "for L = 1 ... --length: rings of L cells that repeat so", "not complete"},
          {"cycles", T::list, "counts",
           "for L = 1 ... --length: those of least period L, each counted once, not once a position", "not complete"}}});
    // A ring of L cells can have up to 2^L ancestors, as when a rule maps every neighbourhood to 0
    // and the ring is all 0s; from L = 64 on that passes 64 bits.
    c.groups.push_back(
        {"ancestors",
         "a record a ring of --ancestors",
         {{"ring", T::text, "cells 0 1 .", "the ring given ('.' either)", ""},
          {"outcome", T::text, outcome, "whether the count ended", ""},
          {"ancestors", T::text, "decimal digits",
           "the number of rings whose successor is the ring, exact (it can pass 64 bits, so a string)",
           "not complete"}}});
    return c;
}

CommandFields basins() {
    CommandFields c{"basins", "JSON lines: the totals, then a record an attractor, largest basin first.", {}};
    // Beyond the bound only longest_transient is empty, while a stopped run empties the counts
    // too. For in_degrees, take 3 cells and a rule that maps everything to 0: seven states have no
    // predecessor and one has eight, so the pairs are [0, 7] and [8, 1].
    c.groups.push_back(
        {"totals",
         "the first record",
         {{"length", T::integer, "1 ... " + std::to_string(debruijn::MAX_BASIN_RING), "cells of the ring", ""},
          {"outcome", T::text, "complete, stopped, bound reached",
           "bound reached: more than " + ATTRACTOR_LIMIT + " attractors, so only the counts stand", ""},
          {"attractors", T::integer, "", "cycles the ring's states end on", "stopped"},
          {"cycle_states", T::integer, "states", "states on a cycle", "stopped"},
          {"gardens", T::integer, "states", "states without a predecessor (gardens of Eden)", "stopped"},
          {"longest_transient", T::integer, "generations", "most generations a state takes to reach its cycle",
           "not complete"},
          {"in_degrees", T::list, "[predecessors, states] pairs",
           "how many states have so many predecessors, for each number that occurs, ascending", "stopped"}}});
    // State 1 on four cells is written "1000": cell 0 is the lowest bit of the number but the
    // first character of the text, so `cells` is not the usual binary notation of `state`. Two
    // cycles share no state, so ranking equal basins by least state leaves no ties.
    c.groups.push_back(
        {"attractor",
         "a record an attractor (--attractors N: the N largest)",
         {{"rank", T::integer, "1 ...", "place by basin size, largest first (equal basins by least state)", ""},
          {"period", T::integer, "states", "states on the cycle", ""},
          {"basin", T::integer, "states", "states whose evolution ends on the cycle, the cycle's own included", ""},
          {"transient", T::integer, "generations", "most generations a state of the basin takes to reach the cycle", ""},
          {"gardens", T::integer, "states", "states of the basin without a predecessor", ""},
          {"state", T::integer, "0 ... 2^length - 1", "the least state on the cycle as a number: cell k is bit k", ""},
          {"cells", T::text, "length digits 0 1", "the same state as cells, cell 0 first", ""}}});
    return c;
}

// Sets the order of the page's sections. A command left out here has no entry in the reference,
// and commandFields throws for it.
std::vector<CommandFields> makeReference() { return {survey(), measure(), theory(), debruijn(), basins(), particles()}; }

}  // namespace

const char* fieldTypeName(FieldType type) {
    // There is no default case, so a compiler can warn when a FieldType is added without a name;
    // the return after the switch covers a value outside the enumeration.
    switch (type) {
    case FieldType::integer: return "integer";
    case FieldType::number: return "number";
    case FieldType::boolean: return "boolean";
    case FieldType::text: return "text";
    case FieldType::list: return "list";
    }
    return "";
}

std::vector<std::string> FieldGroup::fieldNames() const {
    std::vector<std::string> names;
    for (const Field& f : fields) names.push_back(f.name);
    return names;
}

const std::vector<CommandFields>& fieldReference() {
    // Built on the first call and then kept until the program ends, so the references handed out
    // by commandFields stay valid; the language guards the first call when several threads make it
    // at once.
    static const std::vector<CommandFields> reference = makeReference();
    return reference;
}

const CommandFields& commandFields(const std::string& command) {
    // Names are matched exactly, case included. An unknown command throws instead of giving an
    // empty entry, and fieldHelp lets that exception through.
    for (const CommandFields& c : fieldReference())
        if (c.command == command) return c;
    throw std::out_of_range("no fields of " + command);
}

std::string fieldHelp(const std::string& command) {
    const CommandFields& c = commandFields(command);
    std::string text = "Fields (docs/columns.md has them with their units and empty values):\n";
    for (const FieldGroup& g : c.groups) {
        text += "  " + g.name + ":";
        for (const Field& f : g.fields) text += " " + f.name;
        text += "\n";
    }
    return text;
}

std::string fieldReferenceMarkdown() {
    // As the text itself says, a test holds the written page equal to this string, so changing a
    // word of the table or of this introduction calls for making the page again.
    std::string md =
        "# Columns and fields\n\n"
        "<!-- made by kesh_field_reference (scripts/update-field-reference); a test keeps it equal -->\n\n"
        "Every field that `kesh survey`, `measure`, `theory`, `debruijn`, `basins` and `particles` write, the same table "
        "as `kesh help SUBCOMMAND`. Types: *integer* and *number* are written as numbers, *boolean* as "
        "`true`/`false` in JSON and `1`/`0` in CSV, *text* as a string, *list* as a JSON array or, in "
        "CSV, the values with `;` between. An empty value (an empty CSV cell, a JSON `null` or a key "
        "left out) means what the last column says; a field without an entry there is never empty.\n\n"
        "```python\n"
        "import kesh, pandas as pd\n"
        "table = kesh.read_survey(\"t.csv\")                  # kesh survey: every field typed as below\n"
        "table = pd.read_csv(\"t.csv\", comment=\"#\")           # kesh survey, kesh measure, --format csv\n"
        "records = pd.read_json(\"b.jsonl\", lines=True, dtype=False)   # kesh basins, debruijn, theory, measure --format json\n"
        "```\n\n"
        "`kesh.read_survey` (and `kesh.survey`) give each field its type: *integer* int64, *number* "
        "float64, *boolean* bool, *text* and *list* str; a field that may be empty is Int64 or boolean "
        "(pandas' types with a missing value). Plain `read_csv` guesses instead: an empty text column "
        "becomes float, a list of one value a number.\n\n"
        "`dtype=False` keeps every value as written: without it pandas takes a text of digits (a "
        "basin's `cells`, an `orphan`) for a number. A JSON lines file of several kinds of record "
        "(debruijn, basins) has the union of their fields, each empty in the records of other kinds.\n";
    for (const CommandFields& c : fieldReference()) {
        md += "\n## kesh " + c.command + "\n\n" + c.about + "\n";
        for (const FieldGroup& g : c.groups) {
            md += "\n### " + g.name + "\n\n" + g.meaning + "\n\n";
            md += "| field | type | unit, range | meaning | empty |\n|---|---|---|---|---|\n";
            // The texts go into the table as they are, so none may hold a vertical bar or a line
            // break: either would split the row. Each row must have the five cells of the header
            // above.
            for (const Field& f : g.fields)
                md += "| `" + f.name + "` | " + fieldTypeName(f.type) + " | " + f.range + " | " + f.meaning +
                      " | " + f.empty + " |\n";
        }
    }
    return md;
}

}  // namespace kesh::research
