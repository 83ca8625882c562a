#include "cli/cli.h"

#include <cstdio>
#include <cstring>
#include <new>
#include <string>

#include "cli/commands.h"

namespace kesh::cli {

namespace {

constexpr const char* SUBCOMMANDS[] = {"evolve", "measure", "theory", "debruijn", "basins", "survey", "gallery", "particles", "help"};

int refuse(const std::string& message) {
    std::fprintf(stderr, "kesh: %s\n", message.c_str());
    return 2;
}

// CLI11's messages run over several lines for some errors; the first names the problem.
std::string firstLine(const std::string& text) { return text.substr(0, text.find('\n')); }

}  // namespace

bool isSubcommand(const char* word) {
    for (const char* name : SUBCOMMANDS)
        if (std::strcmp(word, name) == 0) return true;
    return false;
}

int runCli(int argc, char** argv) {
    CLI::App app("kesh research subcommands: the workbench's kernels without a screen, writing data", "kesh");
    app.require_subcommand(1);
    std::function<int()> run;
    addEvolve(app, run);
    addMeasure(app, run);
    addTheory(app, run);
    addDebruijn(app, run);
    addBasins(app, run);
    addSurvey(app, run);
    addGallery(app, run);
    addParticles(app, run);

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
        return refuse(std::string("no subcommand ") + argv[2] + " (evolve, measure, theory, debruijn, basins, survey, gallery, particles)");
    }
    try {
        app.parse(argc, argv);
    } catch (const CLI::CallForHelp&) {
        // The help of the subcommand given, or of all of them.
        for (CLI::App* sub : app.get_subcommands())
            if (sub->parsed()) {
                std::printf("%s", sub->help().c_str());
                return 0;
            }
        std::printf("%s", app.help().c_str());
        return 0;
    } catch (const CLI::ParseError& e) {
        return refuse(std::string(argv[1]) + ": " + firstLine(e.what()));
    }
    try {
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
