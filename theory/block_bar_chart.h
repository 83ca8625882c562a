#pragma once
// Keys '1' to '5': the n-block map of the rule iterated from equal block probabilities, one
// bar row per iterate, then the final 1- and 2-block probabilities in text and the final point
// (P(11) across, P(1) up) in the plot boxes.
#include <cstdint>

#include "state/session.h"

namespace kesh {

// Bars from pixel row row0, `scale` pixels for probability 1, at most maxIterates iterates.
// Stops when the probabilities settle, or at a key, which it consumes. A block length outside
// 1 ... 5 draws nothing.
void blockBarChart(Session& s, int16_t n, int16_t row0, int16_t scale, int16_t maxIterates);

}  // namespace kesh
