#pragma once
// The workbench parameters that keys step or reset. Pure: no screen, no keyboard.
#include "state/program_state.h"

namespace kesh {

constexpr double DEFAULT_MF = 0.05;
// Up and Down keep the Bernstein index within 0 ... 9; 'I' may set any value.
constexpr int16_t HIGHEST_STEPPED_INDEX = 9;

// bFactors[bi], or nullptr when bi names no entry (it may be typed as any number).
double* currentBFactor(ProgramState& state);
// ESC: every b factor 1.0 and mf back to its default; bi and the rest unchanged.
void resetBFactors(ProgramState& state);

}  // namespace kesh
