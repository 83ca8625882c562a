/*
 * Opens the window first, so that a failure returns before any session exists, then builds the
 * session on the help keyboard wrapped round the window's and runs it to its end.
 */
#include "frontends/window/run_window.h"

#include "app/program.h"
#include "app/run_files.h"
#include "frontends/window/window_keyboard.h"
#include "help/help_keyboard.h"

namespace kesh {

std::optional<int> runWindow(uint32_t seed, RunFiles* files, std::string& error) {
    Screen screen;
    const auto keyboard = WindowKeyboard::open(screen, error);
    if (!keyboard) return std::nullopt;
    screen.setDisplayPacer(keyboard.get());
    HelpKeyboard keys(screen, *keyboard);
    SystemClock clock;
    Session session(screen, keys, clock, seed);
    keys.follow(session.helpTopic);
    runProgram(session, files);
    return 0;
}

}  // namespace kesh
