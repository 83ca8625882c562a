#pragma once
// The background and particles of a rule's evolution, in one report: what `kesh particles`,
// the survey's particles column, the class and the Python module read. Pure.
#include <cstdint>
#include <string>
#include <variant>
#include <vector>

#include "research/background.h"
#include "research/particles.h"
#include "state/program_state.h"

namespace kesh::research {

// kesh particles evolves so many generations and analyses the last PARTICLE_WINDOW of them.
constexpr int PARTICLE_GENERATIONS = 1000;
constexpr int PARTICLE_WINDOW = 400;
constexpr int PARTICLE_MAX_WINDOW = 100000;
// At most so many cells of the analysed generations (32 MB of them kept, and a byte a cell in the pictures and arrays), window x ring.
constexpr int64_t PARTICLE_MAX_CELLS = int64_t{1} << 28;
// Throws std::invalid_argument when a window of `window` generations of a ring of `ring`
// cells would hold more.
void checkParticleWindow(int ring, int window);

// The survey's particles column analyses at least so many of the last generations.
constexpr int PARTICLE_SURVEY_WINDOW = 256;

struct ParticleReport {
    Background background;
    double defects = 1;  // share of the last analysed generation's cells off the background
    Particles particles;
    // The generations analysed, rows first ... first + analysed - 1 of the diagram: all but a
    // background period at either end, where a cell has its copies on one side only.
    int first = 0, analysed = 0;
    int length = 0;  // of the ring
};

// The report's summary as the survey's particles group has it, field by field in its order,
// for every writer of it (the table, kesh particles, the module). Without a background the
// fields of the background's lattice and of its particles have no value.
struct ParticleField {
    const char* name;
    std::variant<std::monostate, long long, double, std::string> value;
};
std::vector<ParticleField> particleFields(const ParticleReport& report);
// A particle kind's fields, as kesh particles writes them a record a kind and the module a row.
std::vector<ParticleField> kindFields(const ParticleKind& kind);

// The report of a diagram of a rule of `reach` (background.h); `map`, when given, receives
// where its tracks lie. A caller that needs the particles only on some backgrounds passes
// `tracked`: the particles are left out of a report it refuses, and their map is not made.
using BackgroundTest = bool (*)(const ParticleReport& report);
ParticleReport particleReport(const Diagram& rows, int reach, TrackMap* map = nullptr, BackgroundTest tracked = nullptr);

// The last `kept` of the generations 0 ... `generations` of `line` (generation 0 is the line).
Diagram evolveDiagram(const RuleEntries& ruleTable, const BitRing& line, int generations, int kept);

// The cell (x, t) of the filtered diagram: 0 on the background, 1 off it in no particle,
// 2 + k in a particle of kind k.
enum FilteredCell : uint8_t { ON_BACKGROUND = 0, OFF_BACKGROUND = 1, FIRST_KIND = 2 };
// Cells from ... to - 1 of every generation of the map, row after row.
std::vector<uint8_t> filteredDiagram(const TrackMap& map, int length, int from, int to);

}  // namespace kesh::research
