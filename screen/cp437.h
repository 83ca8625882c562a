#pragma once
#include <cstdint>
#include <string>

namespace kesh {

// The adapter's character set as Unicode: codes 1-31 and 127 are the graphic symbols the
// adapter shows for them (a smiling face, card suits, arrows...), 0 a blank.
char32_t cp437ToUnicode(uint8_t code);
void appendUtf8(std::string& out, char32_t codePoint);

}  // namespace kesh
