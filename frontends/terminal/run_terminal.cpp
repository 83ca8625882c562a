/*
 * Opens the terminal, builds the screen, keyboards and session on top of it, and runs the program;
 * the device outlives them all, so its destructor gives the terminal back last.
 */
#include "frontends/terminal/run_terminal.h"

#include <cstdlib>
#include <cstring>

#include "app/program.h"
#include "app/run_files.h"
#include "frontends/terminal/terminal_keyboard.h"
#include "help/help_keyboard.h"

namespace kesh {

namespace {

// The adapter's exact colours where the terminal says it has 24-bit colour.
ColourDepth colourDepth() {
    const char* colorterm = std::getenv("COLORTERM");
    // The match is exact and case-sensitive: an unset variable or "TrueColor" falls through to the
    // 16 colours.
    if (colorterm && (std::strcmp(colorterm, "truecolor") == 0 || std::strcmp(colorterm, "24bit") == 0))
        return ColourDepth::TrueColour;
    return ColourDepth::Ansi16;
}

void runOnDevice(TerminalDevice& device, uint32_t seed, RunFiles* files) {
    Screen screen;
    TerminalKeyboard keyboard(screen, device, colourDepth(), blockCellsFor(std::getenv("TERM")));
    screen.setDisplayPacer(&keyboard);
    HelpKeyboard keys(screen, keyboard);
    SystemClock clock;
    Session session(screen, keys, clock, seed);
    keys.follow(session.helpTopic);
    try {
        keyboard.start();
    } catch (const InputEnded&) {
        // Input that ends during start() skips runProgram altogether, and runTerminal still
        // returns 0, since nullopt is kept for a device that did not open.
        return;
    }
    runProgram(session, files);
}

}  // namespace

std::optional<int> runTerminal(uint32_t seed, RunFiles* files, std::string& error) {
    const auto device = TerminalDevice::open(error);
    if (!device) return std::nullopt;
    runOnDevice(*device, seed, files);
    return 0;
}

}  // namespace kesh
