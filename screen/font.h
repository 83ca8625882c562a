#pragma once
#include <cstdint>

namespace kesh {

// The adapter's 8x8 glyph of a character code: eight rows, the leftmost pixel in bit 7.
// The table is made at build time from Debian's console fonts.
const uint8_t* fontGlyph(uint8_t code);

}  // namespace kesh
