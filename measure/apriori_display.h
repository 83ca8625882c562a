#pragma once
#include <cstdint>

#include "state/session.h"

namespace kesh {

// Key 'a': the rule's output split, how often it copies each cell, λ and entropy (window m),
// and a marker at (λ, λ) on the right box's diagonal, its arms in `colour`.
void showAprioriEstimates(Session& s, int16_t colour);

// Key 'h': the entropy in bits of a two-state distribution of density p, p running up the
// box (x0, y0) in `points` steps, 100 pixels per bit across it, in colour 1.
void plotEntropyCurve(Session& s, int16_t x0, int16_t y0, int16_t points);

// Key '*': the ten Bernstein coefficients of the mean-field polynomial, each over 512.
void showBernsteinCoeffs(Session& s);

}  // namespace kesh
