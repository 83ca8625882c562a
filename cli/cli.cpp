/*
 * Builds the command tree, has CLI11 parse the command line into it, then does the work the chosen
 * subcommand left behind. Parsing and working are separate steps: the subcommand's callback stores
 * a closure in `run` during the parse, and runCli calls it afterwards. Each step has its own catch
 * blocks, which turn a failure into a message on stderr and an exit status.
 */
#include "cli/cli.h"

#include <cstdio>
#include <cstring>
#include <new>
#include <string>

#include "cli/commands.h"
#include "files/closest_name.h"

namespace kesh::cli {

namespace {

int refuse(const std::string& message) {
    std::fprintf(stderr, "kesh: %s\n", message.c_str());
    return 2;
}

// CLI11's messages run over several lines for some errors; the first names the problem.
std::string firstLine(const std::string& text) { return text.substr(0, text.find('\n')); }

// The subcommand CLI11 was parsing, or null.
CLI::App* parsedSubcommand(CLI::App& app) {
    // An empty filter makes CLI11 return every subcommand defined, whether or not it was parsed.
    for (CLI::App* sub : app.get_subcommands({}))
        if (sub->parsed()) return sub;
    return nullptr;
}

// An argument CLI11 did not expect, with the option of the subcommand nearest to it.
std::string unexpected(CLI::App& sub, const std::vector<std::string>& extras) {
    for (const std::string& given : extras) {
        // Plain words and a lone "-" are passed over, so an unknown option is named in preference
        // to a stray word before it.
        if (given.size() < 2 || given[0] != '-') continue;
        std::vector<std::string> names;
        for (const CLI::Option* option : sub.get_options())
            for (const std::string& name : option->get_lnames()) names.push_back("--" + name);
        // For --rul=E110 only --rul is compared with the names; without a '=' find gives npos and
        // the whole word is kept.
        return "unknown option " + given + didYouMean(given.substr(0, given.find('=')), names);
    }
    return "unexpected argument " + (extras.empty() ? std::string() : extras.front());
}

}  // namespace

const std::vector<std::string>& subcommandNames() {
    // Kept by hand beside subcommandApp: a subcommand added there needs its name here too, or
    // isSubcommand does not know it. "help" has no CLI11 subcommand; runCli answers it itself.
    static const std::vector<std::string> names = {"evolve", "measure", "theory", "debruijn", "basins", "survey", "gallery", "particles", "help"};
    return names;
}

bool isSubcommand(const char* word) {
    for (const std::string& name : subcommandNames())
        if (name == word) return true;
    return false;
}

std::string unknownSubcommand(const std::string& word) {
    return "unknown subcommand '" + word + "'" + didYouMean(word, subcommandNames());
}

// The callbacks keep a reference to `run`, so it must still exist when the app is parsed.
std::unique_ptr<CLI::App> subcommandApp(std::function<int()>& run) {
    auto app = std::make_unique<CLI::App>("kesh research subcommands: the workbench's kernels without a screen, writing data", "kesh");
    app->require_subcommand(1);
    addEvolve(*app, run);
    addMeasure(*app, run);
    addTheory(*app, run);
    addDebruijn(*app, run);
    addBasins(*app, run);
    addSurvey(*app, run);
    addGallery(*app, run);
    addParticles(*app, run);
    return app;
}

// Needs argc of at least 2: argv[1] is read unchecked.
int runCli(int argc, char** argv) {
    std::function<int()> run;
    const std::unique_ptr<CLI::App> command = subcommandApp(run);
    CLI::App& app = *command;

    // kesh help [SUBCOMMAND]: the subcommand's --help.
    if (std::strcmp(argv[1], "help") == 0) {
        if (argc == 2) {
            std::printf("%s", app.help().c_str());
            return 0;
        }
        if (argc > 3) return refuse("help takes one subcommand");
        for (CLI::App* sub : app.get_subcommands({}))
            if (sub->get_name() == argv[2]) {
                std::printf("%s", sub->help().c_str());
                return 0;
            }
        return refuse(unknownSubcommand(argv[2]) + " (evolve, measure, theory, debruijn, basins, survey, gallery, particles)");
    }
    try {
        // CallForHelp and ExtrasError derive from ParseError, so their handlers must stand before
        // its own.
        app.parse(argc, argv);
    } catch (const CLI::CallForHelp&) {
        // The help of the subcommand given, or of all of them.
        const CLI::App* sub = parsedSubcommand(app);
        std::printf("%s", (sub ? sub->help() : app.help()).c_str());
        return 0;
    } catch (const CLI::ExtrasError&) {
        CLI::App* sub = parsedSubcommand(app);
        return refuse(std::string(argv[1]) + ": " + unexpected(sub ? *sub : app, sub ? sub->remaining() : app.remaining()));
    } catch (const CLI::ParseError& e) {
        return refuse(std::string(argv[1]) + ": " + firstLine(e.what()));
    }
    try {
        // BadArgument is a std::exception too; caught later, it would exit 1 instead of 2.
        return run();
    } catch (const BadArgument& e) {
        return refuse(std::string(argv[1]) + ": " + e.what());
    } catch (const std::bad_alloc&) {
        std::fprintf(stderr, "kesh %s: out of memory\n", argv[1]);
        return 1;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "kesh %s: %s\n", argv[1], e.what());
        return 1;
    }
}

}  // namespace kesh::cli
