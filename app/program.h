#pragma once
#include "state/session.h"

namespace kesh {

class RunFiles;

// The whole program: defaults, banner, start-up, the main command loop. Returns when the
// user quits (or the keyboard's input ends), with the screen in text mode 3. `files`, when
// given, are the run's files: start-up files, the loops' save and load keys, the session kept.
void runProgram(Session& session, RunFiles* files = nullptr);

// The pieces of start-up, in their order.
void showBanner(Screen& screen);
void waitAtBanner(Session& session);
void startUp(Session& session, RunFiles* files = nullptr);
// The main command loop; returns when the user quits.
void runMainLoop(Session& session, RunFiles* files = nullptr);

}  // namespace kesh
