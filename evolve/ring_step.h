#pragma once
#include <cstdint>

#include "evolve/step_rule.h"

namespace kesh {

// The one-dimensional step: next[i], i = 0 ... n-1, from the cells (i-4) ... (i+4) taken
// modulo n. cells and next hold at least n bytes and do not overlap; n >= 1.
void ringNextGeneration(const uint8_t* cells, uint8_t* next, int n, const StepRule& rule);

// The same, and the new generation copied back over the cells: the in-place update, done
// piece by piece while the pieces are still in the cache.
void ringStepInPlace(uint8_t* cells, uint8_t* next, int n, const StepRule& rule);

}  // namespace kesh
