#pragma once
// Each subcommand adds itself to the command line; when it is the one given, its callback
// leaves the work to do in `run`, which returns the exit status. A subcommand with an options
// struct runs by its runX(options), which tests can call without a command line.
#include <functional>
#include <memory>
#include <string>

#include "cli/common.h"

namespace kesh::cli {

// kesh measure: a rule evolved from a line, measured over its last generations.
struct MeasureOptions {
    RuleOption rule;
    LineOptions line;
    int generations = research::EvolutionSettings{}.generations;
    int window = research::EvolutionSettings{}.window;
    std::string format = "csv";
    bool perGeneration = false;
    std::string output;
};
int runMeasure(const MeasureOptions& options);  // throws BadArgument

// kesh survey: one row a rule over a set of rules.
struct SurveyOptions {
    std::string rules;
    std::string columns = "density,lambda";
    RuleRunOptions run;
    std::string shard = "1/1";
    bool resume = false;
    bool force = false;
    std::string output;
    int dn = research::SurveySettings{}.evolution.dn;
    int co = research::SurveySettings{}.evolution.co;
    int basinLength = research::SurveySettings{}.basinLength;
    bool unique = false;
};
int runSurvey(const SurveyOptions& options);  // throws BadArgument

// kesh evolve: a space-time figure of a rule.
struct EvolveOptions {
    RuleOption rule;
    LineOptions line;
    std::string cells;  // the whole ring
    int generations = 512;
    int scale = 1;
    int colours = 0;
    std::string output;
    bool noPng = false;
    int threads = 1;
};
int runEvolve(const EvolveOptions& options);  // throws BadArgument

// kesh theory: the theories of a rule.
struct TheoryOptions {
    RuleOption rule;
    std::string format = "json";
    std::string output;
};
int runTheory(const TheoryOptions& options);  // throws BadArgument

// kesh debruijn: the de Bruijn facts of a rule.
struct DebruijnOptions {
    RuleOption rule;
    std::vector<int> periods;
    std::vector<int> shifts;
    int length = 16;
    std::vector<std::string> ancestors;
    std::string output;
};
int runDebruijn(const DebruijnOptions& options);  // throws BadArgument

// kesh basins: the attractor basins of a ring.
struct BasinsOptions {
    RuleOption rule;
    int length = 16;
    size_t attractors = 0;
    std::string output;
};
int runBasins(const BasinsOptions& options);  // throws BadArgument

// The command line of every subcommand, as kesh help shows it (and the man page and the shell
// completion, made from it). The subcommand parsed leaves its work in `run`.
std::unique_ptr<CLI::App> subcommandApp(std::function<int()>& run);

void addEvolve(CLI::App& parent, std::function<int()>& run);
void addMeasure(CLI::App& parent, std::function<int()>& run);
void addTheory(CLI::App& parent, std::function<int()>& run);
void addDebruijn(CLI::App& parent, std::function<int()>& run);
void addBasins(CLI::App& parent, std::function<int()>& run);
void addSurvey(CLI::App& parent, std::function<int()>& run);
void addGallery(CLI::App& parent, std::function<int()>& run);
void addParticles(CLI::App& parent, std::function<int()>& run);

}  // namespace kesh::cli
