#pragma once
#include <cstdint>

#include "evolve/step_rule.h"

// One generation of a ring of any length 1 ... 16384 from one buffer into another, as the
// program's step computes it on its ring: the module's space-time rows are filled this way,
// each straight from the row before.
namespace kesh::python {

// Refuses (std::invalid_argument) a geometry dn outside 1 ... 7, a scheme co outside 0 ... 6,
// and a lattice geometry (2, 3, 4, 7) on a line that is not the whole 16384-cell ring.
void checkGeometry(int64_t dn, int64_t co, int length);

// to = the generation after `from` (both `length` cells, apart); scratch holds `length` cells.
void advance(const uint8_t* from, uint8_t* to, uint8_t* scratch, int length, int dn, int co, const StepRule& rule);

}  // namespace kesh::python
