#pragma once
#include <cstdint>

#include "evolve/step_rule.h"

namespace kesh {

// The multi-dimensional steps: next[i] for all RING_SIZE cells of the lattice of geometry dn
// (2, 3, 4 or 7). False, with nothing written, for any other dn.
bool latticeNextGeneration(int dn, const uint8_t* cells, uint8_t* next, const StepRule& rule);

}  // namespace kesh
