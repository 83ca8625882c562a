// kesh particles: the background of one rule's evolution and the particles that travel
// through it, as JSON lines (the background first, then one line a kind of particle), and the
// filtered diagram as a PNG.
#include "cli/commands.h"
#include "evolve/generation.h"
#include "files/format_error.h"
#include "research/field_reference.h"
#include "research/particle_png.h"
#include "research/particle_report.h"

namespace kesh::cli {

namespace {

// A rule is evolved into a diagram of its last generations, the diagram is analysed into a report,
// and the report is printed as JSON lines. The analysis also fills a track map, which serves only
// the optional picture. runParticles checks its arguments before evolving anything and writes the
// picture ahead of the first line of text, so a refused picture path leaves no partial output.
// addParticles binds the options and stores the call for later.
struct ParticlesOptions {
    RuleOption rule;
    LineOptions line;
    int generations = research::PARTICLE_GENERATIONS;
    int window = research::PARTICLE_WINDOW;
    std::string cells;  // of the picture: the whole ring
    std::string picture;
};

// The value is a variant, and get_if gives a null pointer for a type it does not hold, so exactly
// one branch writes the field. A value of none of the three types becomes null, which keeps the
// field present in the line.
void addFields(Record& r, const std::vector<research::ParticleField>& fields) {
    for (const research::ParticleField& field : fields) {
        if (const auto* whole = std::get_if<long long>(&field.value)) r.integer(field.name, *whole);
        else if (const auto* number = std::get_if<double>(&field.value)) r.number(field.name, *number);
        else if (const auto* text = std::get_if<std::string>(&field.value)) r.text(field.name, *text);
        else r.raw(field.name, "null", "");
    }
}

int runParticles(const ParticlesOptions& o) {
    // evolveDiagram below is given neither value, so any other setting would be ignored without
    // notice; it is refused instead.
    if (o.line.dn != 1 || o.line.co != 1) throw BadArgument("kesh particles takes --dn 1 --co 1");
    int from = 0, to = 0;
    // Only the picture uses the stretch, but it is parsed in every run, so a bad --cells is
    // reported even when no picture is asked for.
    parseStretch(o.cells, o.line.ringLength, from, to);
    try {
        research::checkParticleWindow(o.line.ringLength, o.window);
    } catch (const std::invalid_argument& e) {
        throw BadArgument(e.what());
    }
    const RuleText rule = o.rule.rule();
    std::vector<uint8_t> cells;
    if (o.line.ringLength == RING_SIZE) {
        const std::array<uint8_t, RING_SIZE> ring = o.line.cells();
        cells.assign(ring.begin(), ring.end());
    } else {
        cells = o.line.ringCells();
    }
    const BitRing line(cells.data(), o.line.ringLength);
    const RuleEntries table = ruleEntriesOf(rule);
    const research::Diagram rows = research::evolveDiagram(table, line, o.generations, o.window);
    // Filled by particleReport through the pointer and read by writeParticlePng, so the report has
    // to come first. It is filled whether or not a picture follows.
    research::TrackMap map;
    const research::ParticleReport report = research::particleReport(rows, research::ruleReach(table), &map);

    if (!o.picture.empty()) {
        try {
            research::writeParticlePng(o.picture, rows, report, map, from, to);
        } catch (const FormatError& e) {
            throw BadArgument(e.what());
        }
    }
    Output out;
    out.open("");
    Record first;
    first.integer("generations", o.generations);
    // The count the analysis reports, which need not be the window asked for.
    first.integer("measured", report.analysed);
    addFields(first, research::particleFields(report));
    out.write(first.json());
    // An evolution without particles has no kinds, and the background line then stands alone.
    for (const research::ParticleKind& kind : report.particles.kinds) {
        Record r;
        addFields(r, research::kindFields(kind));
        out.write(r.json());
    }
    out.finish();
    return 0;
}

}  // namespace

// The options object is shared with the callback because CLI11 writes into its fields after this
// function has returned. Parsing only sets run; the evolution starts when the caller invokes it.
void addParticles(CLI::App& parent, std::function<int()>& run) {
    auto* app = parent.add_subcommand(
        "particles", "the background of one rule's evolution and the particles that travel through it, as JSON lines");
    app->footer(research::fieldHelp("particles"));
    auto o = std::make_shared<ParticlesOptions>();
    o->rule.add(*app);
    o->line.add(*app);
    app->add_option("--generations", o->generations,
                    "generations evolved (default " + std::to_string(research::PARTICLE_GENERATIONS) + ")")
        ->check(wholeNumber(1, research::MAX_GENERATIONS));
    app->add_option("--window", o->window,
                    "the last so many are analysed (default " + std::to_string(research::PARTICLE_WINDOW) + ")")
        ->check(wholeNumber(2, research::PARTICLE_MAX_WINDOW));
    app->add_option("--cells", o->cells, "the stretch of the picture: cells FROM ... TO-1 (default the whole ring)");
    app->add_option("-o,--output", o->picture,
                    "the filtered diagram of the analysed generations as a PNG: the background faded, each kind of "
                    "particle in its own colour");
    app->callback([o, &run] { run = [o] { return runParticles(*o); }; });
}

}  // namespace kesh::cli
