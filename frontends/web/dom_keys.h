#pragma once
#include <optional>
#include <string_view>

namespace kesh {

// A key press as the browser reports it: KeyboardEvent.key ("a", "A", "ArrowUp", "F1") and
// its Ctrl and Alt modifiers.
struct DomKey {
    std::string_view key;
    bool ctrl = false;
    bool alt = false;
};

// The program's key for a browser key press, as the window gives it: characters as their
// code page 437 code, Enter, Backspace, Esc, Tab, the arrows and the other extended keys as
// 128 + their PC scan code, Ctrl-letters as 1 ... 26. nullopt for keys the program has no
// code for (Shift alone, a dead key, a character outside code page 437).
std::optional<int> keyFromDom(const DomKey& press);

// PgUp, PgDn and End set the pace of displays, as in the window; the program never sees them.
enum class PaceKey { None, Faster, Slower, FullSpeed };
PaceKey paceKeyFromDom(const DomKey& press);

}  // namespace kesh
