#pragma once
#include <cstdint>

#include "state/session.h"

namespace kesh {

// Keys '&' (100, typed b) and '$' (100, b = k × 0.0999 for k = 0 ... 10): a frame of side
// `points` on the right box, then, for the totalistic rule totalRule, the probability that a
// cell becomes 1 (across) at density p (up, `points` steps) when the window sums follow the
// model with parameter b, in colour 2. A density where the model is undefined (p = 0 with
// b = 1, say) gets no point.
void plotWindowModelCurve(Session& s, int16_t points, double b);

// Key 'K': the distance of the model from measuredWindowSums over the parameter square, a up
// and b across the left box, in colour bands: the best fit is the background.
void plotWindowModelFit(Session& s);

}  // namespace kesh
