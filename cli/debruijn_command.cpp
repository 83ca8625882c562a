// kesh debruijn: facts of the de Bruijn diagram as JSON lines: onto and the shortest orphan,
// one-to-one, ring counts of standing and moving patterns, ancestors of a line.
#include "cli/commands.h"
#include "research/field_reference.h"
#include "debruijn/ancestors.h"
#include "debruijn/one_to_one.h"
#include "debruijn/onto.h"
#include "debruijn/ring_counts.h"

namespace kesh::cli {

namespace {

// The reverse of parseRing: 2, a cell that may be either, is written '.'.
std::string cellText(const debruijn::Cells& cells) {
    std::string text;
    for (uint8_t c : cells) text += c == 1 ? '1' : c == 0 ? '0' : '.';
    return text;
}

// Starts at index `from`: {9, 2, 4} from 1 gives "[2, 4]". With nothing left to print it gives
// "[]".
std::string list(const std::vector<uint64_t>& values, size_t from) {
    std::string text = "[";
    for (size_t k = from; k < values.size(); ++k) text += (k > from ? ", " : "") + std::to_string(values[k]);
    return text + "]";
}

// Cells become 0, 1 or 2 for either: "01." gives 0, 1, 2. A wrong character is reported before a
// wrong length.
debruijn::Cells parseRing(const std::string& text) {
    debruijn::Cells cells;
    for (char c : text) {
        if (c != '0' && c != '1' && c != '.')
            throw BadArgument("bad --ancestors " + text + ": give cells '0', '1' or '.' (either)");
        cells.push_back(c == '0' ? 0 : c == '1' ? 1 : 2);
    }
    if (cells.empty() || cells.size() > debruijn::MAX_ANCESTOR_RING)
        throw BadArgument("bad --ancestors: give 1 ... 16384 cells");
    return cells;
}

}  // namespace

// Rule, rings, shifts and output path are all checked before the first search, so a bad argument
// is refused without waiting for one. Then one JSON line of facts is written, one for each pair of
// period and shift, and one for each ring.
int runDebruijn(const DebruijnOptions& o) {
    const RuleText text = o.rule.rule();
    std::vector<debruijn::Cells> rings;
    for (const std::string& a : o.ancestors) rings.push_back(parseRing(a));
    std::vector<int> shifts = o.shifts.empty() ? std::vector<int>{0} : o.shifts;
    // The limit depends on the period, which the check on --shift cannot see. Shift 6 is within 8
    // for period 2 but beyond 4 for period 1; as every shift is paired with every period, asking
    // for both periods refuses the command.
    for (int p : o.periods)
        for (int s : shifts)
            if (s < -4 * p || s > 4 * p)
                throw BadArgument("bad --shift " + std::to_string(s) + " for period " + std::to_string(p) +
                                  ": at most 4 x period either way");
    Output out;
    out.open(o.output);
    const debruijn::RuleTable rule = debruijn::ruleTableOf(text);
    debruijn::NoProgress progress;

    Record facts;
    // An unbalanced rule is not onto whatever its orphan search comes to; the search
    // then only says how short an orphan is, when it finds one within its bound.
    const debruijn::OntoResult onto = debruijn::checkOnto(rule, progress);
    facts.text("onto_outcome", debruijn::outcomeText(onto.outcome));
    facts.boolean("balanced", onto.balanced);
    // Left out while undecided, so a reader must take a missing "onto" as unknown, not as false.
    // "injective" below follows the same rule.
    if (onto.decided()) facts.boolean("onto", onto.onto);
    if (!onto.orphan.empty()) {
        facts.integer("orphan_length", static_cast<long long>(onto.orphan.size()));
        facts.text("orphan", cellText(onto.orphan));
    }
    const debruijn::OneToOneResult one = debruijn::checkOneToOne(rule, progress);
    facts.text("injective_outcome", debruijn::outcomeText(one.outcome));
    if (one.outcome == debruijn::Outcome::complete) facts.boolean("injective", one.oneToOne);
    out.write(facts.json());

    for (int p : o.periods) {
        // Depends on the period alone, so it is computed once and shared by all the shifts.
        const debruijn::LocalRule power = debruijn::rulePower(rule, p);
        for (int s : shifts) {
            const debruijn::Subdiagram diagram(power, s);
            const debruijn::CycleCore core = debruijn::cycleCore(diagram, progress);
            Record r;
            r.integer("period", p);
            r.integer("shift", s);
            debruijn::Outcome outcome = core.outcome;
            debruijn::RingCounts counts;
            // Counting needs a complete core. If the core search stopped early, its outcome is the
            // one reported; otherwise the outcome of the count replaces it.
            if (outcome == debruijn::Outcome::complete) {
                counts = debruijn::countRings(diagram, core, o.length, progress);
                outcome = counts.outcome;
            }
            r.text("outcome", debruijn::outcomeText(outcome));
            if (outcome == debruijn::Outcome::complete) {
                // Index 0 is skipped, so the first number printed is for rings of length 1. The
                // CSV text is empty because this command writes only JSON.
                r.raw("rings", list(counts.rings, 1), "");
                r.raw("cycles", list(debruijn::primitiveCycles(counts.rings), 1), "");
            }
            out.write(r.json());
        }
    }
    for (const debruijn::Cells& ring : rings) {
        const debruijn::AncestorCount count = debruijn::countAncestors(rule, ring, progress);
        Record r;
        r.text("ring", cellText(ring));
        r.text("outcome", debruijn::outcomeText(count.outcome));
        // Written as a string: a ring of n cells can have up to 2^n ancestors, far more than a
        // JSON reader using doubles holds exactly.
        if (count.outcome == debruijn::Outcome::complete) r.text("ancestors", count.count.decimal());
        out.write(r.json());
    }
    // Must come before the return: a failed write throws here, and runCli then exits 1 instead of
    // 0.
    out.finish();
    return 0;
}

// CLI11 writes into the options during the parse, after this function has returned, so they live
// in a shared_ptr held by the callback. The defaults quoted in the help are plain text and must be
// kept in step with DebruijnOptions.
void addDebruijn(CLI::App& parent, std::function<int()>& run) {
    auto* app = parent.add_subcommand("debruijn", "onto, one-to-one, shortest orphan, ring counts, ancestors (JSON lines)");
    app->footer(research::fieldHelp("debruijn"));
    auto o = std::make_shared<DebruijnOptions>();
    o->rule.add(*app);
    app->add_option("--period", o->periods, "count rings of patterns that repeat after P generations (1 ... 3); repeatable")
        ->check(wholeNumber(1, debruijn::MAX_PERIOD));
    app->add_option("--shift", o->shifts, "moved S cells to the left in that time (|S| <= 4P; default 0); repeatable")
        ->check(wholeNumber(-4 * debruijn::MAX_PERIOD, 4 * debruijn::MAX_PERIOD));
    app->add_option("--length", o->length, "ring lengths 1 ... L counted (default 16)")
        ->check(wholeNumber(1, debruijn::MAX_RING_LENGTH));
    app->add_option("--ancestors", o->ancestors, "count the ancestors of this ring of cells ('0' '1' '.'); repeatable");
    app->add_option("-o,--output", o->output, "the file (default standard output)");
    // `run` is captured by reference to be filled in later; the closure stored in it holds its own
    // share of the options.
    app->callback([o, &run] { run = [o] { return runDebruijn(*o); }; });
}

}  // namespace kesh::cli
