#pragma once
// What a command loop asks of the run's files: its save and load keys, and the screen of a
// session saved in it. The program's top level implements it; the loops see only this.
#include <functional>

#include "state/place.h"
#include "state/session.h"

namespace kesh {

constexpr int SAVE_KEY = 19;  // Ctrl-S
constexpr int LOAD_KEY = 15;  // Ctrl-O
// What a load asked for where the program cannot load says.
constexpr const char* LOAD_PLACES = "load a file from the main menu or the workbench";

class LoopFiles {
public:
    // The loop's next key, with the save and load keys handled on the way.
    virtual int readKey(Session& s, Place place, const std::function<void()>& redrawAfterLoad) = 0;
    // The screen of a session saved in this loop, put back; false when there is none.
    virtual bool resumeScreen(Session& s, Place place) = 0;

protected:
    ~LoopFiles() = default;
};

// A command loop's next key. Save and load keys are handled by the run's files and never reach
// the loop; without files it is the keyboard's readKey. `redrawAfterLoad` draws the loop's views
// after a load changed the state (null: the loop cannot load, and says so).
inline int readLoopKey(Session& s, Place place, const std::function<void()>& redrawAfterLoad) {
    if (!s.files) return s.keyboard.readKey();
    return s.files->readKey(s, place, redrawAfterLoad);
}

}  // namespace kesh
