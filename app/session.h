#pragma once
#include <array>
#include <cstdint>

#include "app/clock.h"
#include "app/program_state.h"
#include "app/random.h"
#include "help/help_topic.h"
#include "screen/keyboard.h"
#include "screen/screen.h"

namespace kesh {

class RunFiles;

// One run of the program: its state of record and the devices it talks to.
struct Session {
    Session(Screen& theScreen, Keyboard& theKeyboard, Clock& theClock, uint32_t seed = 1)
        : screen(theScreen), keyboard(theKeyboard), clock(theClock), random(seed) {}

    ProgramState state;
    Screen& screen;
    Keyboard& keyboard;
    Clock& clock;
    Random random;
    // The main loop's colour scheme for 'g', here so that a saved session keeps it.
    int16_t colourScheme = 0;
    // The files of the run (start-up files, saving, the record); none in tests and the fuzzer.
    RunFiles* files = nullptr;
    // The menu or editor reading keys now: the key reference that F1 shows.
    HelpTopic helpTopic = HelpTopic::MainLoop;
};

}  // namespace kesh
