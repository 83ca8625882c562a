#pragma once
#include "state/session.h"

namespace kesh {

// The long displays stop at the first key: consumes a waiting key and says whether there was one.
inline bool keyStopsDisplay(Session& s) {
    if (!s.keyboard.keyReady()) return false;
    s.keyboard.readKey();
    return true;
}

}  // namespace kesh
