/*
 * Runs the program with keys from a script in place of a person, and writes the screen to files if
 * asked. The arguments are read first, then the script, then the files the common options name, so
 * a fault in any of these ends with status 2 before the program starts. After that the screen, the
 * keyboard and the session are built on one another and runProgram is called. Trouble with the
 * run's files or the final dumps gives status 1.
 */
#include "frontends/headless/run_headless.h"

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <optional>
#include <sstream>
#include <string>

#include "app/program.h"
#include "frontends/common_options.h"
#include "frontends/headless/headless_keyboard.h"
#include "frontends/headless/script.h"

namespace kesh {

int runHeadless(int argc, char** argv) {
    uint32_t scale = 1;
    CommonOptions common;
    std::unique_ptr<Clock> clock = std::make_unique<SystemClock>();
    std::string script, keysFile;
    bool haveKeys = false;
    HeadlessKeyboard::Options options;
    for (int k = 1; k < argc; ++k) {
        const std::string option = argv[k];
        if (option == "--headless") continue;
        if (option == "--window" || option == "--terminal")
            return refuseUsage(option + " and --headless exclude each other: give one front-end");
        std::string error;
        switch (takeCommonOption(argc, argv, k, common, error)) {
            // This continue belongs to the for loop and goes on to the next argument, while the
            // break below leaves only the switch, so an option that is not common reaches the
            // headless checks.
            case OptionResult::Taken: continue;
            case OptionResult::Bad: return refuseUsage(error);
            case OptionResult::NotCommon: break;
        }
        if (!isHeadlessOption(option))
            return refuseUsage(unknownOption(option));
        if (k + 1 >= argc) return refuseUsage("option " + option + " needs a value");
        const std::string value = argv[++k];
        if (option == "--clock") {
            const auto time = parseClockText(value);
            if (!time) return refuseUsage("bad --clock (want \"YYYY-MM-DD HH:MM:SS\"): " + value);
            clock = std::make_unique<FixedClock>(*time);
        } else if (option == "--scale") {
            const auto n = parseWholeNumber(value, 1, 16);
            if (!n) return refuseUsage("bad --scale (1 to 16): " + value);
            scale = *n;
        } else if (option == "--keys" || option == "--keys-file") {
            // A flag of its own is kept because an empty script is still a script given: --keys ""
            // counts, and a second --keys or --keys-file is refused.
            if (haveKeys) return refuseUsage("give one of --keys and --keys-file, once");
            haveKeys = true;
            (option == "--keys" ? script : keysFile) = value;
        } else if (option == "--png") {
            options.finalPng = value;
        } else {
            options.finalText = value;
        }
    }
    if (!haveKeys) return refuseUsage("--headless needs --keys SCRIPT or --keys-file FILE");
    // Read a piece at a time into the compact form: a keys file may hold millions of keys.
    std::string error;
    std::optional<KeyScript> steps;
    if (!keysFile.empty()) {
        steps = readKeysFile(keysFile, error);
    } else {
        std::istringstream in(script);
        steps = readKeyScript(in, false, error);
    }
    if (!steps) return refuseUsage(error);
    // A scripted run keeps no session of its own; it reads and writes only the files it names.
    RunFiles files;
    if (!prepareRunFiles(common, false, files, error)) {
        std::fprintf(stderr, "kesh: %s\n", error.c_str());
        return 2;
    }
    options.scale = static_cast<int>(scale);

    // The order of these three matters: the keyboard keeps a reference to the screen, and the
    // session is given both, so the screen must be made first and destroyed last.
    Screen screen;
    HeadlessKeyboard keyboard(screen, std::move(*steps), options);
    Session session(screen, keyboard, *clock, common.seed);
    runProgram(session, &files);
    if (reportRunProblems(files)) return 1;
    // The program may end before the script is used up, and then the final dumps are written here;
    // if the keyboard has already written them, they are not written twice.
    if (!keyboard.finish()) {
        std::fprintf(stderr, "kesh: %s\n", keyboard.error().c_str());
        return 1;
    }
    return 0;
}

}  // namespace kesh
