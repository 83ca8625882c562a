#pragma once
#include <array>
#include <cstdint>

#include "help/help_topic.h"
#include "screen/keyboard.h"
#include "screen/screen.h"
#include "state/clock.h"
#include "state/program_state.h"
#include "state/random.h"

namespace kesh {

class LoopFiles;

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
    // The save and load keys of the command loops (see loop_files.h); none in tests and the fuzzer.
    LoopFiles* files = nullptr;
    // The menu or editor reading keys now: the key reference that F1 shows.
    HelpTopic helpTopic = HelpTopic::MainLoop;
};

}  // namespace kesh
