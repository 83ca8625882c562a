#pragma once
// Key 't': the flow of the pair approximation over the square of (P(1) up, P(11) across) in
// the left box, each grid point coloured by the squared length of its step, so that the
// points that hardly move stay in the background colour.
#include <cstdint>

#include "state/session.h"

namespace kesh {

// The band colour of a squared step length at grid point (i, j): bands alternate between
// plain colours and checkerboards of the two around them.
int pairFlowColour(double squaredStep, int i, int j);

// Grid spacing 1/N, (N - 1) × (N - 1) points, after the frame of the left box. Polls after
// every point; a key ends the graph and is consumed.
void pairFlowGraph(Session& s, int16_t N);

}  // namespace kesh
