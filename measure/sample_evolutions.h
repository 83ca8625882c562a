#pragma once
#include "state/session.h"

namespace kesh {

// Key 'e': cells 0 ... 319 of the ring as it stands and of its next 12 generations, one pixel
// row each on rows 8 ... 20 (window e). Stops at a key, which it consumes.
void showEvolutionStrip(Session& s);

// Key 'E': 25 successive generations of the ring's 16×16 corner (cells x + 128·y) in the left
// box, five columns of five snapshots from the bottom left. Stops at a key, which it consumes.
void showSectionSnapshots(Session& s);

}  // namespace kesh
