#pragma once
#include <cstdint>

#include "state/session.h"

namespace kesh {

// Keys 'm' (1, 2) and 'M' (50, 1): evolves the ring `generations` generations, measuring each
// new one (no keyboard polling). Each generation is a point (density up, frequency of the
// pair 11 across) in the middle box, drawn in `colour` against the diagonal and the square
// curve; window m then shows λ, the single-cell and pair entropies of the last generation
// and, over more than one generation, the mean and spread of the density.
void runMonteCarlo(Session& s, int16_t generations, int16_t colour);

}  // namespace kesh
