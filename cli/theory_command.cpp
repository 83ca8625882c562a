// kesh theory: what the workbench's theories say of a rule, from its table alone.
#include "cli/commands.h"
#include "research/field_reference.h"
#include "research/theory_facts.h"
#include "theory/block_settling.h"
#include "theory/mean_field.h"

namespace kesh::cli {

namespace {

struct TheoryOptions {
    RuleOption rule;
    std::string format = "json";
    std::string output;
};

}  // namespace

void addTheory(CLI::App& parent, std::function<int()>& run) {
    auto* app = parent.add_subcommand(
        "theory", "lambda, mean field and its fixed points, n-block local structure, two-step polynomial, pair point");
    app->footer(research::fieldHelp("theory"));
    auto o = std::make_shared<TheoryOptions>();
    o->rule.add(*app);
    app->add_option("--format", o->format, "json (one JSON line, the default) or csv")->check(CLI::IsMember({"csv", "json"}));
    app->add_option("-o,--output", o->output, "the file (default standard output)");
    app->callback([o, &run] {
        run = [o] {
            const RuleText rule = o->rule.rule();
            Output out;
            out.open(o->output);
            Record r;
            const research::Lambda lambda = research::ruleLambda(rule);
            r.number("lambda", lambda.lambda);
            r.number("rule_entropy", lambda.entropyBits);

            const BernsteinCoefficients coef = research::plainMeanField(rule);
            for (int k = 0; k <= meanFieldDegree(2); ++k) r.number("mf_c" + std::to_string(k), coef[k]);
            std::string stable, unstable, stableCsv, unstableCsv;
            for (const research::FixedPoint& p : research::meanFieldFixedPoints(coef)) {
                std::string& json = p.stable() ? stable : unstable;
                std::string& csv = p.stable() ? stableCsv : unstableCsv;
                json += (json.empty() ? "" : ", ") + std::string("{\"x\": ") + realText(p.x) + ", \"slope\": " +
                        realText(p.slope) + "}";
                csv += (csv.empty() ? "" : ";") + realText(p.x);
            }
            r.raw("mf_stable", "[" + stable + "]", stableCsv);
            r.raw("mf_unstable", "[" + unstable + "]", unstableCsv);

            for (int n = 1; n <= MAX_BLOCK_LENGTH; ++n) {
                const BlockFixedPoint end = settleBlocks(rule, n);
                const BlockMarginals m = blockMarginals(n, end.p);
                const std::string stem = "lst" + std::to_string(n) + "_";
                r.number(stem + "p0", m.one[0]);
                r.number(stem + "p1", m.one[1]);
                if (n >= 2)
                    for (int ab = 0; ab < 4; ++ab)
                        r.number(stem + "p" + std::to_string(ab >> 1) + std::to_string(ab & 1), m.two[ab]);
                r.integer(stem + "iterates", end.iterates);
                r.boolean(stem + "settled", end.settled);
            }

            const BernsteinCoefficients twoStep = twoStepCoefficients(rule);
            for (int k = 0; k <= meanFieldDegree(3); ++k) r.number("ts_c" + std::to_string(k), twoStep[k]);

            const research::PairPoint pair = research::pairAttractor(rule);
            r.number("pair_density", pair.density);
            r.number("pair_p11", pair.pair11);
            r.integer("pair_iterates", pair.iterates);
            r.boolean("pair_converged", pair.converged);

            out.write(o->format == "csv" ? r.csvHeader() + r.csvRow() : r.json());
            out.finish();
            return 0;
        };
    });
}

}  // namespace kesh::cli
