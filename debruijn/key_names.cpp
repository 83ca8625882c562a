/*
 * Turns a key code into a short text: printable characters as themselves, then a table of fixed
 * names, then F1 to F10 by arithmetic, and a number for whatever is left.
 */
#include "debruijn/key_names.h"

#include <cstdio>

#include "screen/keyboard.h"

namespace kesh::debruijn {

std::string keyName(int key) {
    if (key >= 32 && key < 127) return std::string(1, static_cast<char>(key));
    struct Name {
        int key;
        const char* name;
    };
    // Extended keys are 128 + the PC scan code.
    static constexpr Name names[] = {
        {keys::BACKSPACE, "BkSp"}, {keys::TAB, "Tab"},       {keys::CTRL_J, "^J"},          {keys::CTRL_K, "^K"},
        {keys::CTRL_L, "^L"},      {keys::ESC, "Esc"},       {127, "BkSp"},                 {128 + 0x47, "Home"},
        {keys::UP, "Up"},          {128 + 0x49, "PgUp"},     {keys::LEFT, "Left"},          {keys::RIGHT, "Right"},
        {128 + 0x4F, "End"},       {keys::DOWN, "Down"},     {128 + 0x51, "PgDn"},          {128 + 0x52, "Ins"},
        {128 + 0x53, "Del"},       {keys::CTRL_LEFT, "^Left"}, {keys::CTRL_RIGHT, "^Right"}, {128 + 0x85, "F11"},
        {128 + 0x86, "F12"},
    };
    for (const Name& n : names)
        if (n.key == key) return n.name;
    // The mask keeps the number within 0 to 255, so the longest text made here is four characters,
    // as in "#255".
    char text[8];
    // Code 128 + 0x44 gives 0x44 - 0x3A = 10, so "F10"; F11 and F12 lie outside this run and come
    // from the table.
    if (key >= 128 + 0x3B && key <= 128 + 0x44) std::snprintf(text, sizeof text, "F%d", key - 128 - 0x3A);
    else std::snprintf(text, sizeof text, "#%d", key & 0xFF);
    return text;
}

}  // namespace kesh::debruijn
