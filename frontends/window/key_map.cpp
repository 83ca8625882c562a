#include "frontends/window/key_map.h"

#include "screen/keyboard.h"

namespace kesh {

namespace {

struct ExtendedKey {
    SDL_Keycode key;
    int plain;  // 0: none
    int withCtrl;
};

// 128 + the PC scan code, alone and with Ctrl.
constexpr ExtendedKey kExtended[] = {
    {SDLK_UP, keys::UP, 0},
    {SDLK_DOWN, keys::DOWN, 0},
    {SDLK_LEFT, keys::LEFT, keys::CTRL_LEFT},
    {SDLK_RIGHT, keys::RIGHT, keys::CTRL_RIGHT},
    {SDLK_HOME, 0xC7, 0xF7},
    {SDLK_END, 0xCF, 0xF5},
    {SDLK_PAGEUP, 0xC9, 0},
    {SDLK_PAGEDOWN, 0xD1, 0xF6},
    {SDLK_INSERT, 0xD2, 0},
    {SDLK_DELETE, 0xD3, 0},
    {SDLK_F1, 0xBB, 0}, {SDLK_F2, 0xBC, 0}, {SDLK_F3, 0xBD, 0}, {SDLK_F4, 0xBE, 0}, {SDLK_F5, 0xBF, 0},
    {SDLK_F6, 0xC0, 0}, {SDLK_F7, 0xC1, 0}, {SDLK_F8, 0xC2, 0}, {SDLK_F9, 0xC3, 0}, {SDLK_F10, 0xC4, 0},
};

}  // namespace

std::optional<int> keyFromKeyPress(SDL_Keycode key, Uint16 modifiers) {
    const bool ctrl = (modifiers & KMOD_CTRL) != 0;
    // AltGr may come as Ctrl+Alt; what it types arrives as text.
    const bool alt = (modifiers & (KMOD_ALT | KMOD_MODE)) != 0;
    switch (key) {
        case SDLK_RETURN:
        case SDLK_KP_ENTER: return keys::ENTER;
        case SDLK_BACKSPACE: return keys::BACKSPACE;
        case SDLK_ESCAPE: return keys::ESC;
        case SDLK_TAB: return keys::TAB;
        default: break;
    }
    for (const ExtendedKey& extended : kExtended)
        if (extended.key == key) {
            const int code = ctrl ? extended.withCtrl : extended.plain;
            return code ? std::optional<int>(code) : std::nullopt;
        }
    // Ctrl-A ... Ctrl-Z give 1 ... 26, as the console gives them (Ctrl-J, K, L are commands).
    if (ctrl && !alt && key >= SDLK_a && key <= SDLK_z) return static_cast<int>(key - SDLK_a + 1);
    return std::nullopt;
}

}  // namespace kesh
