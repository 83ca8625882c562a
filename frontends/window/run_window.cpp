#include "frontends/window/run_window.h"

#include "app/program.h"
#include "app/run_files.h"
#include "frontends/window/window_keyboard.h"

namespace kesh {

std::optional<int> runWindow(uint32_t seed, RunFiles* files, std::string& error) {
    Screen screen;
    const auto keyboard = WindowKeyboard::open(screen, error);
    if (!keyboard) return std::nullopt;
    screen.setDisplayPacer(keyboard.get());
    SystemClock clock;
    Session session(screen, *keyboard, clock, seed);
    session.files = files;
    runProgram(session);
    return 0;
}

}  // namespace kesh
