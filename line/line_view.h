#pragma once
// The text views of the ring on the menu screen.
#include "state/session.h"

namespace kesh {

// Cells 0 ... 319 at rows 11 ... 18, 40 to a row, with putChar; leaves the cursor at row 7, column 0.
void showLine(Session& session);
// The ring from cell 0 on, 40 to a row from row 11, each cell written with `attribute`. Only
// rows 11 ... 24 (cells 0 ... 559) have a place on the screen; the rows of the ring below
// them are not drawn.
void showWholeRing(Session& session, int attribute);

}  // namespace kesh
