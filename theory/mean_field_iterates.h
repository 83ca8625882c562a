#pragma once
// Keys 'i' to 'l', 'c', 'C', 'd', 'D': the mean-field map p of the rule (weighted by bFactors)
// followed over many generations. Each refills bernsteinCoef first; none polls the keyboard,
// none clears its box. Densities go up at 100 pixels to one; points off the screen are not
// drawn.
#include <cstdint>

#include "state/session.h"

namespace kesh {

// p composed `compositions` times, at x = i/N for i = 0 ... N, in the right box in `colour`,
// over the dotted diagonal.
void iteratedCurve(Session& s, int16_t N, int16_t compositions, int colour);

// From x = start/1000, count + 1 points (x, p(x)) of the iteration in the right box.
void meanFieldOrbit(Session& s, int16_t start, int16_t count, int colour);

// From x = start/1000, `transient` unplotted steps, then 101 steps, each new density plotted
// up the middle box, one column per step from its left edge, in colour 1; the frame first.
void meanFieldSeries(Session& s, int16_t start, uint16_t transient);

}  // namespace kesh
