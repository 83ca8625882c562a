#pragma once
// The probability workbench: a command loop in graphics mode over a status row, an evolution
// strip (window e), a text area (window m) and three plot boxes (windows a, b, c).
#include "state/session.h"

namespace kesh {

// The workbench's menu, from the main loop's 't'; returns on carriage return, in text mode 3.
void runWorkbench(Session& session);

// Rows 3 ... 11 cleared, then the help lines there.
void showWorkbenchHelp(Session& session);
// Rows 3 ... 11 cleared, then the date line and the parameters there.
void showParameterSheet(Session& session);
// The clock's local time at the cursor: " Tue Dec 22 14:00:00 2026" and a new line.
void printDateLine(Session& session);

}  // namespace kesh
