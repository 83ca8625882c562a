#pragma once
// Keys 'x' and 'y': the mean-field map of the rule (nine cells) and of the rule applied twice
// (seventeen cells) in the right box, density up, next density across, against the diagonal.
#include <cstdint>

#include "state/session.h"

namespace kesh {

// `points` points of the polynomial of `blockCode` (2 or 3) from bernsteinCoef: point i at
// v = i, h = trunc(points · p(x)), colour 1, x advancing from 0 by repeated steps of
// 1/points. Points off the screen are not drawn.
void plotBernsteinMap(Session& s, int16_t x0, int16_t y0, int16_t blockCode, int16_t points);

// 'x': coefficients from the rule weighted by bFactors, frame and diagonal of the right box,
// then the curve of `size` points.
void selfConsistentCurve(Session& s, int16_t size);
// 'y': the same with the two-step coefficients (no weights).
void twoStepCurve(Session& s, int16_t size);

}  // namespace kesh
