// kesh evolve: the space-time diagram of a stretch of the ring as a PNG, one pixel a cell
// (or scale × scale), in the colours of the evolution display, written row by row.
#include <array>

#include "cli/commands.h"
#include "cli/evolve_figure.h"
#include "research/survey_run.h"

namespace kesh::cli {

namespace {


}  // namespace

int runEvolve(const EvolveOptions& o) {
    if (o.output.empty() && !o.noPng) throw BadArgument("-o FILE or --no-png is required");
    int from = 0, to = 0;
    parseStretch(o.cells, o.line.ringLength, from, to);
    const RuleText rule = o.rule.rule();
    const int width = (to - from) * o.scale;
    const long long height = static_cast<long long>(o.generations) * o.scale;
    if (static_cast<long long>(width) * height > (1ll << 34) || height > 0x7FFFFFFF)
        throw BadArgument("picture too large: at most 2^34 pixels");
    FigureSpec figure{rule, from, to, o.generations, o.scale, o.colours, o.line.dn, o.line.co, o.output};
    figure.threads = o.threads > 0 ? o.threads : research::everyCore();
    // The file is made first: an unwritable path is a bad argument, found before any work.
    try {
        if (o.line.ringLength == RING_SIZE)
            writeEvolutionFigure(figure, o.line.cells());
        else
            writeRingFigure(figure, o.line.ringCells());
    } catch (const OutputRefused& e) {
        throw BadArgument(e.what());
    }
    return 0;
}

void addEvolve(CLI::App& parent, std::function<int()>& run) {
    auto* app = parent.add_subcommand("evolve", "space-time diagram of the ring as a PNG, rows written as they come");
    auto o = std::make_shared<EvolveOptions>();
    o->rule.add(*app);
    o->line.add(*app);
    app->add_option("--cells", o->cells, "the stretch shown: cells FROM ... TO-1 (default the whole ring, 0:16384)");
    app->add_option("--generations", o->generations, "rows: the line and the generations after it (default 512)")
        ->check(wholeNumber(1, 1 << 20));
    app->add_option("--scale", o->scale, "pixels a cell, across and down (default 1)")->check(wholeNumber(1, 16));
    app->add_option("--colours", o->colours, "scheme of the evolution display: 0 black/cyan, 1 black/white, 2 magenta/white")
        ->check(wholeNumber(0, 2));
    auto* output = app->add_option("-o,--output", o->output, "the PNG file");
    auto* noPng = app->add_flag("--no-png", o->noPng, "make the generations and write no figure (to time or check a run)");
    output->excludes(noPng);
    app->add_option("--threads", o->threads,
                    "threads deflating the figure's pieces (default 1; 0: every core); the file is the same for any "
                    "number of threads")
        ->check(wholeNumber(0, research::MAX_THREADS));
    app->callback([o, &run] { run = [o] { return runEvolve(*o); }; });
}

}  // namespace kesh::cli
