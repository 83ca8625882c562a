/*
 * Collects typed digits into a number that wraps at 16 bits: 3276 followed by 8 gives -32768.
 */
#include "screen/keyboard.h"

namespace kesh {

int16_t Keyboard::readNumber(int16_t acc) {
    uint16_t value = static_cast<uint16_t>(acc);
    for (;;) {
        const int key = readKey();
        if (key < '0' || key > '9') return static_cast<int16_t>(value);
        value = static_cast<uint16_t>(value * 10u + static_cast<unsigned>(key - '0'));
    }
}

}  // namespace kesh
