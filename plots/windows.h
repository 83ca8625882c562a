#pragma once
// The windows of the workbench's screen, in graphics mode: the evolution strip (e), the text
// area (m), the three plot boxes (a, b, c) and the whole screen below the status row (x).
#include "state/session.h"

namespace kesh {

// Clears window 'a', 'b', 'c', 'e', 'm' or 'x' to colour 0; any other key clears nothing.
void clearWorkbenchWindow(Session& session, int key);
// A number typed in thousandths (readNumber from 0) as a real value.
double readMils(Session& session);

}  // namespace kesh
