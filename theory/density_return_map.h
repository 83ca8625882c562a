#pragma once
// Keys 'L' and 'H': the measured density return map of the evolving ring in the right box,
// with a least-squares quadratic (printed and drawn by showQuadraticFixedPoints) and quartic
// (expanded about the quadratic's upper fixed point on rows 4 and 5, drawn in colour 2).
#include <cstdint>

#include "state/session.h"

namespace kesh {

// The fraction of the ring's cells that are 1.
double ringDensity(const ProgramState& state);

// Samples `count` pairs (density, next density), one generation apart, plotting each in
// `colour`; a key ends the sampling and is consumed. A fit the pairs cannot determine is
// left out, and its text row says why: on row 10 for the quadratic, row 4 for the quartic.
void densityReturnMap(Session& s, int16_t count, int16_t colour);

}  // namespace kesh
