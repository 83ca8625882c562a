#pragma once
#include <cstdint>

#include "app/session.h"

namespace kesh {

// ruleTable[k] = ruleText[k] - '0'. Callers rebuild it before each series of steps.
void buildRuleTable(ProgramState& s);

// One generation of the first n cells (every caller passes RING_SIZE) in the geometry dn and,
// in one dimension, written back by the scheme co. The new generation is left in nextCells.
void generationStep(ProgramState& s, int16_t n);

// Ring index of a lattice point, every coordinate wrapped around its axis.
int16_t index2d(int x, int y);                // 128 x 128
int16_t index3d(int x, int y, int z);         // 32 x 32 x 16
int16_t index4d(int a, int b, int c, int d);  // 16 x 8 x 16 x 8

}  // namespace kesh
