#include "debruijn/key_names.h"

#include <cstdio>

namespace kesh::debruijn {

std::string keyName(int key) {
    if (key >= 32 && key < 127) return std::string(1, static_cast<char>(key));
    struct Name {
        int key;
        const char* name;
    };
    // Extended keys are 128 + the PC scan code.
    static constexpr Name names[] = {
        {8, "BkSp"},        {9, "Tab"},         {10, "^J"},         {11, "^K"},         {12, "^L"},
        {27, "Esc"},        {127, "BkSp"},      {128 + 0x47, "Home"}, {128 + 0x48, "Up"},  {128 + 0x49, "PgUp"},
        {128 + 0x4B, "Left"}, {128 + 0x4D, "Right"}, {128 + 0x4F, "End"}, {128 + 0x50, "Down"}, {128 + 0x51, "PgDn"},
        {128 + 0x52, "Ins"}, {128 + 0x53, "Del"}, {128 + 0x73, "^Left"}, {128 + 0x74, "^Right"}, {128 + 0x85, "F11"},
        {128 + 0x86, "F12"},
    };
    for (const Name& n : names)
        if (n.key == key) return n.name;
    char text[8];
    if (key >= 128 + 0x3B && key <= 128 + 0x44) std::snprintf(text, sizeof text, "F%d", key - 128 - 0x3A);
    else std::snprintf(text, sizeof text, "#%d", key & 0xFF);
    return text;
}

}  // namespace kesh::debruijn
