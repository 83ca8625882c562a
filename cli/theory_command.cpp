// kesh theory: what the workbench's theories say of a rule, from its table alone.
#include "cli/commands.h"
#include "research/field_reference.h"
#include "research/theory_facts.h"

namespace kesh::cli {

// The output is opened before the work and written once at the end, from a record that gathers the
// fields in the order they are added here. No field is left out on account of the rule, so the
// names and their order stay the same from rule to rule.
int runTheory(const TheoryOptions& o) {
    const RuleText rule = o.rule.rule();
    Output out;
    out.open(o.output);
    Record r;
    const research::Lambda lambda = research::ruleLambda(rule);
    r.number("lambda", lambda.lambda);
    r.number("rule_entropy", lambda.entropyBits);

    const BernsteinCoefficients coef = research::plainMeanField(rule);
    for (int k = 0; k <= meanFieldDegree(2); ++k) r.number("mf_c" + std::to_string(k), coef[k]);
    const research::MeanFieldPoints fixed = research::meanFieldFixedPoints(rule);
    // Each kind gets its field even when no point is of that kind: then the JSON list is [] and
    // the CSV cell empty.
    for (research::FixedPointKind kind :
         {research::FixedPointKind::stable, research::FixedPointKind::unstable, research::FixedPointKind::neutral}) {
        std::string json, csv;
        for (const research::FixedPoint& p : fixed.points) {
            if (p.kind != kind) continue;
            json += (json.empty() ? "" : ", ") + std::string("{\"x\": ") + realText(p.x) + ", \"slope\": " +
                    realText(p.slope) + "}";
            // The CSV cell holds the x values alone, joined by ';' to keep them apart from the
            // column commas; the slopes go to the JSON only.
            csv += (csv.empty() ? "" : ";") + realText(p.x);
        }
        r.raw(std::string("mf_") + research::kindName(kind), "[" + json + "]", csv);
    }
    r.boolean("mf_identity", fixed.identity);

    for (int n = 1; n <= MAX_BLOCK_LENGTH; ++n) {
        const research::LocalStructurePoint point = research::localStructurePoint(rule, n);
        const std::string stem = "lst" + std::to_string(n) + "_";
        r.number(stem + "p0", point.marginals.one[0]);
        r.number(stem + "p1", point.marginals.one[1]);
        // Pairs need a block of two cells or more. The high bit of ab is the first digit of the
        // name: at n = 2, ab = 2 gives lst2_p10.
        if (n >= 2)
            for (int ab = 0; ab < 4; ++ab)
                r.number(stem + "p" + std::to_string(ab >> 1) + std::to_string(ab & 1), point.marginals.two[ab]);
        r.integer(stem + "iterates", point.iterates);
        r.number(stem + "step", point.step);
        // The point is written whether it settled or not, so its numbers are to be read together
        // with this flag.
        r.boolean(stem + "settled", point.settled);
    }

    const BernsteinCoefficients twoStep = twoStepCoefficients(rule);
    for (int k = 0; k <= meanFieldDegree(3); ++k) r.number("ts_c" + std::to_string(k), twoStep[k]);

    const research::PairPoint pair = research::pairAttractor(rule);
    r.number("pair_density", pair.density);
    r.number("pair_p11", pair.pair11);
    r.integer("pair_iterates", pair.iterates);
    r.number("pair_step", pair.step);
    r.boolean("pair_converged", pair.converged);
    r.integer("pair_cycle", pair.cycle);

    // The CSV form carries its header line on every run.
    out.write(o.format == "csv" ? r.csvHeader() + r.csvRow() : r.json());
    out.finish();
    return 0;
}

void addTheory(CLI::App& parent, std::function<int()>& run) {
    auto* app = parent.add_subcommand(
        "theory", "lambda, mean field and its fixed points, n-block local structure, two-step polynomial, pair point");
    app->footer(research::fieldHelp("theory"));
    // The parser keeps references to these fields, so the options must outlive this function; the
    // callback's copy of the pointer sees to that.
    auto o = std::make_shared<TheoryOptions>();
    o->rule.add(*app);
    app->add_option("--format", o->format, "json (one JSON line, the default) or csv")->check(CLI::IsMember({"csv", "json"}));
    app->add_option("-o,--output", o->output, "the file (default standard output)");
    // Parsing only stores the work in `run`, which is held by reference and must still exist then.
    app->callback([o, &run] { run = [o] { return runTheory(*o); }; });
}

}  // namespace kesh::cli
