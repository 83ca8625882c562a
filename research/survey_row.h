#pragma once
// One row of a survey table: a rule, its random line, and the columns chosen from the
// measurements, the theories and the de Bruijn facts. The columns, their fields and the
// settings a table is made with are all here, so that every client (kesh survey, the Python
// module) makes the same rows. Pure: no screen, no keyboard, no state between calls.
#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

#include "debruijn/basins.h"
#include "research/behaviour.h"
#include "research/evolution.h"
#include "research/symmetry.h"
#include "research/field_reference.h"
#include "state/program_state.h"

namespace kesh::research {

struct SurveySettings {
    EvolutionSettings evolution;  // generations, window, dn, co
    int density = 500;            // of the random line, thousandths
    uint64_t seed = 1;            // of the random lines and random rules
    int basinLength = 16;         // cells of the ring whose basins the basins column counts
    int ring = RING_SIZE;         // cells of the evolved ring, MIN_RING ... MAX_RING (evolve/bit_ring.h)
    RuleFamily numbering = RuleFamily::None;  // the set's numbering, for the canonical column
};

// The columns --columns chooses from: the survey's field groups after the first, which every
// row has.
using ColumnInfo = FieldGroup;
const std::vector<ColumnInfo>& allColumns();

// What a column's values are made of: the rule and, when the columns need them, its measured
// evolution and behaviour (empty ones otherwise).
struct RowInputs {
    const RuleText& rule;
    const SurveySettings& settings;
    const EvolutionMeasures& measured;
    const Behaviour& behaviour;
    const debruijn::RuleTable& debruijnRule;
    debruijn::BasinWorkspace* workspace;
};

// A column's values, one a field of its group in the reference (field_reference.cpp), by name.
struct SurveyColumn {
    std::string name;
    bool evolves;  // reads the measured evolution
    void (*fill)(std::vector<std::string>& row, const RowInputs& inputs);
};
// Throws std::logic_error for a name no column has.
const SurveyColumn& surveyColumn(const std::string& name);

// A list of column names ("density,lambda,...") checked against allColumns(); throws
// std::invalid_argument naming the first unknown or repeated one.
std::vector<std::string> parseColumnList(const std::string& text);

// The field names of a row: "place", "number", "rule", "rule_name", "line_seed", then the
// columns' fields.
std::vector<std::string> rowFields(const std::vector<std::string>& columns);

// Throws std::invalid_argument for a ring outside MIN_RING ... MAX_RING, and for a geometry or
// write-back other than dn = 1, co = 1 on another ring or with the behaviour columns.
void checkRing(const std::vector<std::string>& columns, const SurveySettings& settings);

// The seed of the rule's random line at `place`, from the survey's seed and the place: the
// line is random:DENSITY:SEED of the line texts.
uint32_t lineSeed(const SurveySettings& settings, uint64_t place);
// The random line of the rule at `place`: the program's generator, seeded from the survey's
// seed and the place, one draw per cell of the settings' ring.
void placeLine(const SurveySettings& settings, uint64_t place, uint8_t* cells);

// The values of one row, in the order of rowFields (place, number and rule in hex first).
// Throws std::invalid_argument for a basin length outside 1 ... 28 when basins are asked for,
// and as checkRing does. `workspace`, when given, is kept from row to row by the thread that
// makes them.
std::vector<std::string> surveyRow(const RuleText& rule, uint64_t place, uint64_t number,
                                   const std::vector<std::string>& columns, const SurveySettings& settings,
                                   debruijn::BasinWorkspace* workspace = nullptr);

// A row as one CSV line with its line end.
std::string csvLine(const std::vector<std::string>& values);
// A number as a row writes it: the shortest text that reads back to the same double.
std::string real(double v);

}  // namespace kesh::research
