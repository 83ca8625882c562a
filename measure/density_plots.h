#pragma once
#include <cstdint>

#include "state/session.h"

namespace kesh {

// Keys 'g', 'G', '.', 'S', 's': `points` points (density now up, density `steps` generations
// later across) in the right box, in `colour`, one evolution continued; no polling.
void plotDensityPairs(Session& s, int16_t points, int16_t steps, int16_t colour);

// Key 'p' (100, 0): the density of each generation up the middle box, time across from its
// left edge. Stops at a key, which it consumes.
void plotDensityTrace(Session& s, int16_t generations, int16_t colour);

// Key 'P' (1000, 0): how often each density occurs, a bar per density growing right across
// the left box by one pixel per visit, at most 101. Stops at a key, which it consumes.
void plotDensityHistogram(Session& s, int16_t generations, int16_t colour);

}  // namespace kesh
