#pragma once
#include "state/session.h"

namespace kesh {

// The evolution display in graphics mode: the rule caption in text row 0, then cells 0 ... 319
// as one pixel row per generation on pixel rows 8 ... 199, a generation step after each row.
// Colour scheme 0 draws cells in colours c, 1 in 3c, 2 in c + 2; any other draws nothing.
// A key stops the display after the current row and is consumed. Leaves graphics mode on.
void showEvolution(Session& session, int scheme);

}  // namespace kesh
