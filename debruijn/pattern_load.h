#pragma once
// Periodic configurations into the ring. Pure: no screen, no keyboard.
#include "debruijn/cycle_list.h"
#include "state/program_state.h"

namespace kesh::debruijn {

// Where a pattern whose length does not divide the ring's meets itself out of step: the
// cell opposite the middle of the visible window, so that the mismatch, spreading at most
// four cells a generation, takes some two thousand generations to reach the window.
constexpr int PATTERN_SEAM = 160 + RING_SIZE / 2;

// cells[i] = pattern[i mod L] from cell 0 rightwards up to the seam, and
// pattern[(i - RING_SIZE) mod L] from cell RING_SIZE - 1 leftwards down to it: around the
// window the ring is the periodic configuration itself. Nothing happens for an empty pattern.
void loadPeriodic(ProgramState& state, const Cells& pattern);

}  // namespace kesh::debruijn
