#pragma once
#include "state/session.h"

namespace kesh {

// Carries out the workbench command of `key` (0 ... 255, after its echo); a key without a
// command does nothing. Carriage return is the loop's own and never comes here.
void runWorkbenchCommand(Session& session, int key);

}  // namespace kesh
