/*
 * Picks the way a run is shown and turns its outcome into the exit status. A subcommand in first
 * place, or else --headless in any position, hands the whole command line to other code. Otherwise
 * the options are parsed, the run's files are prepared, and a window is tried before the terminal.
 * Both of those return an optional status: a value means the front-end ran, none means it did not
 * start, with the reason taken from `error`. The files are prepared before either front-end opens
 * and their problems reported after it returns, so one RunFiles serves both attempts.
 */
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>
#include <optional>
#include <string>

#include <sys/stat.h>
#include <unistd.h>

#include "cli/cli.h"
#include "frontends/common_options.h"
#include "frontends/headless/run_headless.h"
#include "frontends/terminal/run_terminal.h"
#include "frontends/terminal/terminal_device.h"
#include "frontends/window/run_window.h"

namespace {

// Chosen means neither option was given; only then may a window that fails to open fall through to
// the terminal.
enum class FrontEnd { Chosen, Window, Terminal };

// Looks at the environment only, so a window can still fail to open after this says true. A
// variable set to an empty string counts as unset.
bool haveDisplay() {
    const char* x11 = std::getenv("DISPLAY");
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    return (x11 && *x11) || (wayland && *wayland);
}

// What a standard stream that is no terminal is, for messages that name the real cause.
std::string whatItIs(int fd) {
    struct stat status;
    if (fstat(fd, &status) != 0) return "closed";
    if (S_ISFIFO(status.st_mode)) return "a pipe";
    if (S_ISREG(status.st_mode)) return "a file";
    if (S_ISSOCK(status.st_mode)) return "a socket";
    // Character devices such as /dev/null end up here.
    return "not a terminal";
}

// Why the terminal front-end cannot run here, or "" when it can.
std::string whyNoTerminal() {
    const bool in = isatty(STDIN_FILENO), out = isatty(STDOUT_FILENO);
    if (in && out) return "";
    if (!out && in) return "standard output is " + whatItIs(STDOUT_FILENO) + ", not the terminal the program draws on";
    if (!in && out) return "standard input is " + whatItIs(STDIN_FILENO) + ", not the terminal the keys come from";
    return "standard input and output are not a terminal";
}

// What went wrong with the run's files (the record, the kept session), said once the screen
// is given back; such a run ends with status 1.
int withProblems(const kesh::RunFiles& files, int status) { return kesh::reportRunProblems(files) ? 1 : status; }

// Declared ahead so that main can stand above the long body.
int run(int argc, char** argv);

}  // namespace

// kesh [--window | --terminal] [options], or kesh --headless ... (kesh --help). With no choice:
// a window where there is a display, else the terminal, else a line saying how to run.
int main(int argc, char** argv) {
    try {
        return run(argc, argv);
    } catch (const std::bad_alloc&) {
        std::fputs("kesh: out of memory\n", stderr);
        return 1;
    }
}

namespace {

int run(int argc, char** argv) {
    // Tested before the option scan, so a --help after a subcommand is left to that subcommand.
    if (argc > 1 && kesh::cli::isSubcommand(argv[1])) return kesh::cli::runCli(argc, argv);
    bool headless = false;
    // A first pass over the whole line: --help or --version wins even after an option the second
    // pass would refuse.
    for (int k = 1; k < argc; ++k) {
        const std::string option = argv[k];
        if (option == "--help" || option == "-h") {
            std::fputs(kesh::usageText(), stdout);
            return 0;
        }
        if (option == "--version") {
            std::fputs(kesh::versionText(), stdout);
            return 0;
        }
        headless = headless || option == "--headless";
    }
    if (headless) return kesh::runHeadless(argc, argv);

    FrontEnd frontEnd = FrontEnd::Chosen;
    kesh::CommonOptions options;
    for (int k = 1; k < argc; ++k) {
        const std::string option = argv[k];
        std::string error;
        if (option == "--window" || option == "--terminal") {
            const FrontEnd wanted = option == "--window" ? FrontEnd::Window : FrontEnd::Terminal;
            // Repeating the same choice is accepted; only two different ones clash.
            if (frontEnd != FrontEnd::Chosen && frontEnd != wanted) return kesh::refuseUsage("give one of --window and --terminal");
            frontEnd = wanted;
            continue;
        }
        // `continue` goes on with the for loop, while `break` leaves just the switch and reaches
        // the refusals below.
        switch (kesh::takeCommonOption(argc, argv, k, options, error)) {
            case kesh::OptionResult::Taken: continue;
            case kesh::OptionResult::Bad: return kesh::refuseUsage(error);
            case kesh::OptionResult::NotCommon: break;
        }
        if (kesh::isHeadlessOption(option))
            return kesh::refuseUsage("option " + option + " belongs to --headless");
        // Only a first argument without a dash is taken for a mistyped subcommand; an empty one
        // counts too, as its option[0] is the terminating null.
        if (k == 1 && option[0] != '-') return kesh::refuseUsage(kesh::cli::unknownSubcommand(option));
        return kesh::refuseUsage(kesh::unknownOption(option));
    }

    kesh::RunFiles files;
    std::string error;
    if (!kesh::prepareRunFiles(options, true, files, error)) {
        std::fprintf(stderr, "kesh: %s\n", error.c_str());
        return 2;
    }

    if (frontEnd == FrontEnd::Window || (frontEnd == FrontEnd::Chosen && haveDisplay())) {
        if (const auto status = kesh::runWindow(options.seed, &files, error)) return withProblems(files, *status);
        if (frontEnd == FrontEnd::Window) {
            std::fprintf(stderr, "kesh: cannot open a window: %s\n", error.c_str());
            return 2;
        }
    }
    const std::string noTerminal = whyNoTerminal();
    if (frontEnd == FrontEnd::Terminal && !noTerminal.empty()) {
        std::fprintf(stderr, "kesh: --terminal: %s\n", noTerminal.c_str());
        return 2;
    }
    if (noTerminal.empty()) {
        if (const auto status = kesh::runTerminal(options.seed, &files, error)) {
            // Problems are reported before the interrupt check, since the process may end there.
            const int code = withProblems(files, *status);
            // Ctrl-C ended the run in order; it still ends as SIGINT does.
            if (kesh::TerminalDevice::interrupted()) kesh::TerminalDevice::endAsInterrupted();
            return code;
        }
        std::fprintf(stderr, "kesh: cannot run in the terminal: %s\n", error.c_str());
        return 1;
    }
    // At most one stream is a terminal here, so noTerminal names the other: with output piped,
    // "standard output is a pipe, ...".
    if (isatty(STDIN_FILENO) || isatty(STDOUT_FILENO)) {
        std::fprintf(stderr, "kesh: no display, and %s; run kesh --terminal with input and output at the terminal, "
                             "or kesh --headless --keys SCRIPT (kesh --help)\n", noTerminal.c_str());
        return 2;
    }
    return kesh::refuseUsage("no display and no terminal here: run kesh --window, kesh --terminal, or kesh --headless --keys "
                             "SCRIPT");
}

}  // namespace
