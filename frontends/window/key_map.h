#pragma once
#include <SDL2/SDL_keyboard.h>

#include <optional>

namespace kesh {

// The program's key for an SDL key press, for the keys that type no character: Enter,
// Backspace, Esc, Tab, the arrows, Ctrl-letters and the other extended keys of the PC
// keyboard. Printable characters come from SDL's text input instead (so every keyboard layout
// types the right symbol), and give nullopt here, as do keys the program has no code for.
std::optional<int> keyFromKeyPress(SDL_Keycode key, Uint16 modifiers);

}  // namespace kesh
