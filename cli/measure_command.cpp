// kesh measure: the workbench's measurements of one rule on its evolving line, as CSV or
// JSON lines: one summary record, or one record a measured generation.
#include <optional>

#include "cli/commands.h"
#include "research/field_reference.h"
#include "evolve/generation.h"
#include "measure/density_moments.h"
#include "research/evolution.h"
#include "research/evolution.h"

namespace kesh::cli {

namespace {

// One rule's line is evolved once, and what is measured on the way leaves as records through a
// single emit function. In per-generation mode the callback given to evolveAndMeasure builds a
// record for each measured generation and holds it back by one, because its last field is the
// density of the generation after it. Otherwise the callback does nothing and one summary is built
// from the returned measures. addCensus serves only the per-generation records; the summary writes
// its own fields from the last generation's frequencies.
void addCensus(Record& r, const RingCensus& census, int length) {
    const CensusFrequencies f = censusFrequencies(census, length);
    r.number("density", f.single[1]);
    for (int a = 0; a < 2; ++a)
        for (int b = 0; b < 2; ++b) r.number("p" + std::to_string(a) + std::to_string(b), f.pair[a][b]);
    r.number("entropy", singleEntropyBits(f));
    r.number("pair_entropy", pairEntropyBits(f));
}

}  // namespace

int runMeasure(const MeasureOptions& o) {
    const RuleText rule = o.rule.rule();
    const int length = o.line.ringLength;
    std::vector<uint8_t> cells;
    // The two sources return different containers, an array and a vector. Both end in one vector,
    // so the code below needs only a pointer and a length.
    if (length == RING_SIZE) {
        const std::array<uint8_t, RING_SIZE> ring = o.line.cells();
        cells.assign(ring.begin(), ring.end());
    } else {
        cells = o.line.ringCells();
    }
    Output out;
    // Opened ahead of the evolution because the callback already writes records while it runs.
    out.open(o.output);
    research::EvolutionSettings settings;
    settings.generations = o.generations;
    settings.window = o.window;
    settings.dn = static_cast<int16_t>(o.line.dn);
    settings.co = static_cast<int16_t>(o.line.co);
    const bool csv = o.format == "csv";
    bool header = true;
    std::optional<Record> pending;  // waits for the next generation's density
    // The CSV header is taken from the first record alone, so every later record must carry the
    // same fields in the same order.
    auto emit = [&](const Record& r) {
        if (csv && header) out.write(r.csvHeader());
        header = false;
        out.write(csv ? r.csvRow() : r.json());
    };
    // With generations 10, 11 and 12 measured, the call for 10 only stores its record, the call
    // for 11 completes and writes 10, and the call for 12 writes 11. Record 12 is still pending
    // when the evolution returns.
    auto each = [&](const research::GenerationMeasures& g) {
        if (!o.perGeneration) return;
        // The cast keeps this from being an integer division: a count of 4096 on 16384 cells gives
        // 0.25, not 0.
        const double density = static_cast<double>(g.census.count[1]) / length;
        if (pending) {
            pending->number("next_density", density);
            emit(*pending);
        }
        Record r;
        r.integer("generation", g.generation);
        addCensus(r, g.census, length);
        for (int k = 0; k < WINDOW_SUM_BINS; ++k)
            r.number("ws" + std::to_string(k), static_cast<double>(g.windowSums[k]) / length);
        pending = r;
    };
    const research::EvolutionMeasures m =
        research::evolveAndMeasure(ruleEntriesOf(rule), cells.data(), length, settings, each);
    if (o.perGeneration) {
        if (pending) {
            // The last generation has no successor, but the field is still added so that its row
            // has as many columns as the header. If nothing was measured there is no pending
            // record and nothing is written.
            pending->raw("next_density", "null", "");
            emit(*pending);
        }
        out.finish();
        return 0;
    }
    Record r;
    r.integer("generations", o.generations);
    // Taken from the result and not from the option, since the window and the generations are
    // range-checked separately and a window longer than the run gets this far.
    r.integer("measured", m.measured);
    for (int c = 0; c < 2; ++c) {
        r.number("mean" + std::to_string(c), m.moments.mean(c));
        r.number("deviation" + std::to_string(c), m.moments.deviation(c));
    }
    r.number("last_density", measuredLambda(m.last));
    r.number("entropy", singleEntropyBits(m.last));
    r.number("pair_entropy", pairEntropyBits(m.last));
    for (int c = 0; c < 2; ++c) r.number("f" + std::to_string(c), m.last.single[c]);
    for (int a = 0; a < 2; ++a)
        for (int b = 0; b < 2; ++b) r.number("p" + std::to_string(a) + std::to_string(b), m.last.pair[a][b]);
    // These go out as returned, whereas the per-generation sums are divided by the ring length
    // here.
    for (int k = 0; k < WINDOW_SUM_BINS; ++k) r.number("ws" + std::to_string(k), m.windowSums[k]);
    emit(r);
    out.finish();
    return 0;
}

// The help texts take their defaults from the fresh options object, so changing a default in the
// struct changes the help too. The callback shares ownership of that object, which keeps the bound
// fields alive until the command runs.
void addMeasure(CLI::App& parent, std::function<int()>& run) {
    auto* app = parent.add_subcommand("measure", "densities, pairs, entropies and window sums of one rule's evolution");
    app->footer(research::fieldHelp("measure"));
    auto o = std::make_shared<MeasureOptions>();
    o->rule.add(*app);
    o->line.add(*app);
    app->add_option("--generations", o->generations, withDefault("generations evolved", o->generations))
        ->check(wholeNumber(1, research::MAX_GENERATIONS));
    app->add_option("--window", o->window, withDefault("the last so many are measured", o->window))
        ->check(wholeNumber(1, research::MAX_GENERATIONS));
    // runMeasure treats whatever is not csv as JSON, so this check is what turns a misspelt format
    // into an error.
    app->add_option("--format", o->format, "csv or json (JSON lines)")->check(CLI::IsMember({"csv", "json"}));
    app->add_flag("--per-generation", o->perGeneration,
                  "one record a measured generation (its density, the next one's: the return map)");
    app->add_option("-o,--output", o->output, "the file (default standard output)");
    app->callback([o, &run] { run = [o] { return runMeasure(*o); }; });
}

}  // namespace kesh::cli
