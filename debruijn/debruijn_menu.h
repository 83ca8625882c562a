#pragma once
#include "state/session.h"

namespace kesh {

// The de Bruijn submenu of the main key 'd': still lives and travelling patterns, gardens
// of Eden, one-to-one-ness and ancestors of the line, from the de Bruijn diagram of
// `ruleText`. One key, one command, on the text screen; carriage return leaves it with the
// 80x25 text screen of mode 3 in place (cleared), for the main loop to redraw.
void runDeBruijnMenu(Session& session);

}  // namespace kesh
