// kesh basins: the attractor basins of a ring of L cells as JSON lines: the totals (attractors,
// states on cycles, gardens of Eden, longest transient, in-degrees), then the attractors by
// basin size, largest first.
#include "cli/commands.h"
#include "research/field_reference.h"
#include "cli/progress_bar.h"
#include "cli/stop_signal.h"
#include "debruijn/basins.h"

namespace kesh::cli {

namespace {

// Cell 0 first, as the submenu shows states.
std::string stateText(uint32_t state, int length) {
    std::string text;
    // Bit k is cell k, so the text reads from the lowest bit up: state 3 on a ring of 4 cells
    // gives 1100.
    for (int k = 0; k < length; ++k) text += (state >> k) & 1 ? '1' : '0';
    return text;
}

// Pairs of in-degree and number of states as a JSON array: 5 states of degree 0 and 3 of degree 1
// give [[0, 5], [1, 3]], an empty list gives [].
std::string inDegreeList(const std::vector<debruijn::InDegreeCount>& degrees) {
    std::string text = "[";
    for (size_t k = 0; k < degrees.size(); ++k)
        text += (k ? ", [" : "[") + std::to_string(degrees[k].degree) + ", " + std::to_string(degrees[k].states) + "]";
    return text + "]";
}

// The kernel's progress on stderr, and a stop once Ctrl-C is pressed.
class BasinProgress final : public debruijn::Progress {
public:
    // Keeps a reference to the stop, which must therefore outlive this object.
    BasinProgress(const StopOnSignal& stop, uint64_t total)
        : stop_(stop), bar_("basins", "steps", total, 0), total_(total) {}
    // Returning false asks the kernel to stop. The count is kept so that finish can leave the bar
    // where a stopped walk ended.
    bool proceed(uint64_t done, uint64_t) override {
        done_ = done;
        bar_.update(done);
        return !stop_.requested().load();
    }
    // A line end after a bar that was drawn, full when the walk is done.
    void finish(bool complete) {
        if (bar_.shown()) bar_.finish(complete ? total_ : done_);
    }

private:
    const StopOnSignal& stop_;
    ProgressBar bar_;
    uint64_t total_;
    uint64_t done_ = 0;
};

}  // namespace

int runBasins(const BasinsOptions& o) {
    const RuleText text = o.rule.rule();
    Output out;
    out.open(o.output);
    const debruijn::RuleTable rule = debruijn::ruleTableOf(text);
    debruijn::BasinSummary b;
    {
        const StopOnSignal stop;
        BasinProgress progress(stop, uint64_t{2} << o.length);
        b = debruijn::basinsOf(rule, o.length, progress);
        progress.finish(b.outcome != debruijn::Outcome::stopped);
    }
    Record totals;
    totals.integer("length", o.length);
    // Beyond the attractors the kernel holds one by one only the totals are known.
    totals.text("outcome", debruijn::outcomeText(b.outcome));
    if (b.outcome == debruijn::Outcome::stopped) {
        out.write(totals.json());
        out.finish();
        std::fprintf(stderr, "kesh basins: stopped before the walk of the %d-cell ring was done\n", o.length);
        return 130;
    }
    const bool complete = b.outcome == debruijn::Outcome::complete;
    totals.integer("attractors", static_cast<long long>(b.attractorCount));
    totals.integer("cycle_states", static_cast<long long>(b.cycleStates));
    totals.integer("gardens", static_cast<long long>(b.gardens));
    if (complete) totals.integer("longest_transient", b.longestTransient);
    totals.raw("in_degrees", inDegreeList(b.inDegrees), "");
    out.write(totals.json());

    std::vector<debruijn::Attractor> sorted = debruijn::byBasinSize(std::move(b.attractors));
    if (o.attractors > 0 && sorted.size() > o.attractors) sorted.resize(o.attractors);
    for (size_t k = 0; k < sorted.size(); ++k) {
        const debruijn::Attractor& a = sorted[k];
        Record r;
        r.integer("rank", static_cast<long long>(k + 1));
        r.integer("period", a.period);
        r.integer("basin", static_cast<long long>(a.basin));
        r.integer("transient", a.transient);
        r.integer("gardens", static_cast<long long>(a.gardens));
        r.integer("state", a.state);
        r.text("cells", stateText(a.state, o.length));
        out.write(r.json());
    }
    out.finish();
    return 0;
}

void addBasins(CLI::App& parent, std::function<int()>& run) {
    auto* app = parent.add_subcommand(
        "basins", "attractor basins of a ring of L cells: totals, then the attractors by basin size (JSON lines)");
    app->footer(research::fieldHelp("basins"));
    auto o = std::make_shared<BasinsOptions>();
    o->rule.add(*app);
    app->add_option("--length", o->length, "cells of the ring, 1 ... 28 (default 16; 2^L states, a few bytes each)")
        ->check(wholeNumber(1, debruijn::MAX_BASIN_RING));
    app->add_option("--attractors", o->attractors, "list only the N largest basins, 1 ... 2^22 (default all; beyond 2^22 attractors, outcome \"bound reached\", the totals only)")
        ->check(wholeNumber<size_t>(1, debruijn::BASIN_ATTRACTOR_LIMIT));
    app->add_option("-o,--output", o->output, "the file (default standard output)");
    app->callback([o, &run] { run = [o] { return runBasins(*o); }; });
}

}  // namespace kesh::cli
