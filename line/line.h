#pragma once
// The ring `cells` and the lines the main loop makes on it. Pure: no screen, no keyboard.
#include "state/program_state.h"
#include "state/random.h"

namespace kesh {

// Every cell of the ring, in order, one draw each: 1 when the draw mod 1000 is below density.
void randomLine(ProgramState& state, Random& random, int density);
// All 0 but cells 4096 and 8192, both outside the window.
void unitLine(ProgramState& state);
// The window made copies of its first `period` cells; the rest of the ring is kept.
void replicateWindow(ProgramState& state, int period);

// The character of a cell in the text views: "." for 0, else the digit of its value.
inline char cellChar(uint8_t cell) { return cell == 0 ? '.' : static_cast<char>('0' + cell); }

}  // namespace kesh
