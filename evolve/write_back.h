#pragma once
#include <cstdint>

namespace kesh {

// Writes the new generation next[0 ... n-1] back into cells by the update scheme co: 1 in
// place, 0 and 2 ... 6 in blocks from scattered sources. Any other scheme writes nothing.
void writeBack(uint8_t* cells, const uint8_t* next, int n, int co);

}  // namespace kesh
