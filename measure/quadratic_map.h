#pragma once
// The quadratic map display of the workbench: key '#' fits a quadratic through three typed
// points; showQuadraticFixedPoints prints and draws any quadratic (the least-squares fits use
// it too).
#include "state/session.h"

namespace kesh {

// Key '#': reads x1, x2, x3, y1, y2, y3 in thousandths (readMils), clears window m, prints
// the points on rows 4 and 5 and hands the Lagrange quadratic through them to
// showQuadraticFixedPoints. With two equal abscissae there is no such quadratic: row 10 says
// so and nothing else changes.
void fitQuadraticMap(Session& s);

// For q(x) = aa·x² + bb·x + cc: prints the coefficients on row 10, the fixed points
// ("lp = …, hp = …") on row 11 and the slopes ("mu = …, sl = …, 2d = …") on row 9; stores
// lowFixedPoint ≤ highFixedPoint and lowPreimage = highFixedPoint − 1/aa; draws q in colour 1
// from lowFixedPoint towards lowPreimage in the right box (x up, q(x) across, 101 pixels to
// one; points off the screen are not drawn).
//
// Returns false when q has no two real fixed points (aa = 0, a negative discriminant, or
// coefficients or roots that are not finite numbers): row 11 then names the case, row 9 and
// the curve are left out, and lowFixedPoint, highFixedPoint and lowPreimage keep their
// previous values. Callers that go on to use those three should stop there too.
bool showQuadraticFixedPoints(Session& s, double aa, double bb, double cc);

}  // namespace kesh
