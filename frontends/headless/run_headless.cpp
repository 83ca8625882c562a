#include "frontends/headless/run_headless.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <optional>
#include <sstream>
#include <string>

#include "app/program.h"
#include "frontends/headless/headless_keyboard.h"
#include "frontends/headless/script.h"

namespace kesh {

namespace {

int refuse(const std::string& message) {
    std::fprintf(stderr, "kesh: %s\n", message.c_str());
    return 2;
}

bool parseUnsigned(const std::string& text, unsigned long max, unsigned long& value) {
    if (text.empty() || text.size() > 10 || text.find_first_not_of("0123456789") != std::string::npos) return false;
    errno = 0;
    value = std::strtoul(text.c_str(), nullptr, 10);
    return errno == 0 && value <= max;
}

}  // namespace

int runHeadless(int argc, char** argv) {
    unsigned long seed = 1, scale = 1;
    std::unique_ptr<Clock> clock = std::make_unique<SystemClock>();
    std::string script, keysFile;
    bool haveKeys = false;
    HeadlessKeyboard::Options options;
    for (int k = 1; k < argc; ++k) {
        const std::string option = argv[k];
        if (option == "--headless") continue;
        if (k + 1 >= argc) return refuse("option " + option + " needs a value");
        const std::string value = argv[++k];
        if (option == "--seed") {
            if (!parseUnsigned(value, 0xFFFFFFFFul, seed)) return refuse("bad --seed: " + value);
        } else if (option == "--clock") {
            const auto time = parseClockText(value);
            if (!time) return refuse("bad --clock (want \"YYYY-MM-DD HH:MM:SS\"): " + value);
            clock = std::make_unique<FixedClock>(*time);
        } else if (option == "--scale") {
            if (!parseUnsigned(value, 16, scale) || scale == 0) return refuse("bad --scale (1 to 16): " + value);
        } else if (option == "--keys" || option == "--keys-file") {
            if (haveKeys) return refuse("give one of --keys and --keys-file, once");
            haveKeys = true;
            (option == "--keys" ? script : keysFile) = value;
        } else if (option == "--png") {
            options.finalPng = value;
        } else if (option == "--text") {
            options.finalText = value;
        } else {
            return refuse("unknown option: " + option);
        }
    }
    if (!haveKeys) return refuse("--headless needs --keys SCRIPT or --keys-file FILE");
    // Read a piece at a time into the compact form: a keys file may hold millions of keys.
    std::string error;
    std::optional<KeyScript> steps;
    if (!keysFile.empty()) {
        std::ifstream in(keysFile, std::ios::binary);
        if (!in) return refuse("cannot read --keys-file: " + keysFile);
        steps = readKeyScript(in, true, error);
    } else {
        std::istringstream in(script);
        steps = readKeyScript(in, false, error);
    }
    if (!steps) return refuse(error);
    options.scale = static_cast<int>(scale);

    Screen screen;
    HeadlessKeyboard keyboard(screen, std::move(*steps), options);
    Session session(screen, keyboard, *clock, static_cast<uint32_t>(seed));
    runProgram(session);
    if (!keyboard.finish()) {
        std::fprintf(stderr, "kesh: %s\n", keyboard.error().c_str());
        return 1;
    }
    return 0;
}

}  // namespace kesh
