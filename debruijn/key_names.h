#pragma once
// Names of the keys as the de Bruijn submenu echoes them. Pure: no screen, no keyboard.
#include <string>

namespace kesh::debruijn {

// Longest name keyName gives.
constexpr int KEY_NAME_WIDTH = 6;

// A printable key as its character, the extended and control keys by name ("Right", "Esc",
// "F1"), any other code as "#" and its number.
std::string keyName(int key);

}  // namespace kesh::debruijn
