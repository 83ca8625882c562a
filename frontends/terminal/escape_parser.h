#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "frontends/interactive/typed_text.h"

namespace kesh {

// What the terminal sent: a key, or its answer to the device-attributes query.
struct TerminalInput {
    enum class Kind { Key, DeviceAttributes };
    Kind kind = Kind::Key;
    int key = 0;         // Key: 0 ... 255
    bool sixel = false;  // DeviceAttributes: the terminal draws sixel graphics
    bool operator==(const TerminalInput&) const = default;
};

// The bytes of an xterm-like terminal, one at a time, as keys: control characters as
// themselves (Backspace as 127 or 8 both become 8), UTF-8 characters through code page 437,
// and the escape sequences of the arrows, Ctrl-arrows and the other extended keys as 128 + the
// PC scan code. A lone Esc cannot be told from the start of a sequence until a short wait
// passes with nothing more: the owner calls timeOut() then.
class EscapeParser {
public:
    void feed(uint8_t byte, std::vector<TerminalInput>& out);
    // True while an Esc or a sequence is unfinished (a wait decides what it was).
    bool pending() const { return state_ != State::Ground || utf8_.pending(); }
    // Nothing more came: an Esc alone is the Esc key; an unfinished sequence is dropped.
    void timeOut(std::vector<TerminalInput>& out);

private:
    enum class State { Ground, Escape, Csi, Ss3 };
    void finishCsi(uint8_t final, std::vector<TerminalInput>& out);
    void ground(uint8_t byte, std::vector<TerminalInput>& out);

    State state_ = State::Ground;
    std::string parameters_;  // of the control sequence being read
    Utf8Decoder utf8_;
};

}  // namespace kesh
