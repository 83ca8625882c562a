#pragma once
#include "app/session.h"

namespace kesh {

// The whole program: defaults, banner, start-up, the main command loop. Returns when the
// user quits (or the keyboard's input ends), with the screen in text mode 3.
void runProgram(Session& session);

// The pieces of start-up, in their order.
void showBanner(Screen& screen);
void waitAtBanner(Session& session);
void startUp(Session& session);
// The main command loop; returns when the user quits.
void runMainLoop(Session& session);

}  // namespace kesh
