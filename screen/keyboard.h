#pragma once
#include <cstdint>

namespace kesh {

// Key codes: a printable key is its character; an extended key 128 + its scan code.
namespace keys {
constexpr int BACKSPACE = 8, TAB = 9, CTRL_J = 10, CTRL_K = 11, CTRL_L = 12, ENTER = 13, ESC = 27;
constexpr int UP = 0xC8, LEFT = 0xCB, RIGHT = 0xCD, DOWN = 0xD0, CTRL_LEFT = 0xF3, CTRL_RIGHT = 0xF4;
}  // namespace keys

// Thrown by a keyboard when its input has ended (end of a script, the window closed): the
// program unwinds to its entry and ends cleanly.
struct InputEnded {};

// One key at a time, without echo. Each front-end supplies its own.
class Keyboard {
public:
    virtual ~Keyboard() = default;
    // 255 when a key is waiting, 0 when none; the key stays waiting.
    virtual int keyReady() = 0;
    // Waits for a key and consumes it: 0 ... 255.
    virtual int readKey() = 0;
    // Decimal digits typed after a command, without echo: acc = acc * 10 + d in 16 bits,
    // ended (and consumed) by the first key that is not a digit.
    int16_t readNumber(int16_t acc);
};

}  // namespace kesh
