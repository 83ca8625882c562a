#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>

#include <unistd.h>

#include "cli/cli.h"
#include "frontends/headless/run_headless.h"
#include "frontends/terminal/run_terminal.h"
#include "frontends/window/run_window.h"

namespace {

enum class FrontEnd { Chosen, Window, Terminal };

int refuse(const std::string& message) {
    std::fprintf(stderr, "kesh: %s\n", message.c_str());
    return 2;
}

bool haveDisplay() {
    const char* x11 = std::getenv("DISPLAY");
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    return (x11 && *x11) || (wayland && *wayland);
}

bool parseSeed(const char* text, uint32_t& seed) {
    const std::string digits = text;
    if (digits.empty() || digits.size() > 10 || digits.find_first_not_of("0123456789") != std::string::npos) return false;
    const unsigned long long value = std::strtoull(text, nullptr, 10);
    if (value > 0xFFFFFFFFull) return false;
    seed = static_cast<uint32_t>(value);
    return true;
}

}  // namespace

// kesh [--window | --terminal] [--seed N], or kesh --headless ... (see README.md). With no
// choice: a window where there is a display, else the terminal, else a line saying how to run.
int main(int argc, char** argv) {
    if (argc > 1 && kesh::cli::isSubcommand(argv[1])) return kesh::cli::runCli(argc, argv);
    for (int k = 1; k < argc; ++k)
        if (std::strcmp(argv[k], "--headless") == 0) return kesh::runHeadless(argc, argv);

    FrontEnd frontEnd = FrontEnd::Chosen;
    uint32_t seed = 1;
    for (int k = 1; k < argc; ++k) {
        const std::string option = argv[k];
        if (option == "--window" || option == "--terminal") {
            const FrontEnd wanted = option == "--window" ? FrontEnd::Window : FrontEnd::Terminal;
            if (frontEnd != FrontEnd::Chosen && frontEnd != wanted) return refuse("give one of --window and --terminal");
            frontEnd = wanted;
        } else if (option == "--seed") {
            if (k + 1 >= argc) return refuse("option --seed needs a value");
            if (!parseSeed(argv[++k], seed)) return refuse(std::string("bad --seed: ") + argv[k]);
        } else {
            return refuse("unknown option: " + option);
        }
    }

    std::string error;
    if (frontEnd == FrontEnd::Window || (frontEnd == FrontEnd::Chosen && haveDisplay())) {
        if (const auto status = kesh::runWindow(seed, error)) return *status;
        if (frontEnd == FrontEnd::Window) {
            std::fprintf(stderr, "kesh: cannot open a window: %s\n", error.c_str());
            return 1;
        }
    }
    if (frontEnd == FrontEnd::Terminal || (isatty(STDIN_FILENO) && isatty(STDOUT_FILENO))) {
        if (const auto status = kesh::runTerminal(seed, error)) return *status;
        std::fprintf(stderr, "kesh: cannot run in the terminal: %s\n", error.c_str());
        return 1;
    }
    return refuse("no display and no terminal here: run kesh --window, kesh --terminal, or kesh --headless --keys "
                  "SCRIPT (see README.md)");
}
