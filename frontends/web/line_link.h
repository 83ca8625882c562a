#pragma once
// How a link names the ring's line in few characters: by the generator's state that drew it
// (random:D:S) while the cells still are that line, else by the cells themselves, as the
// shorter of their repeating pattern and their packed bits. Plain C++, tested natively.
#include <cstdint>
#include <optional>
#include <string>

#include "files/line_format.h"

namespace kesh {

// A random line as the program draws it: one draw a cell from the generator's state `seed`.
struct LineDraw {
    int density = 500;
    uint32_t seed = 1;
};

// The generator's state `draws` draws before `state`.
uint32_t stateBefore(uint32_t state, int draws);

// The line the generator drew last, when the cells are it: drawn with `density` by the
// ring's worth of draws that ended at `state`.
std::optional<LineDraw> lastDrawnLine(const RingCells& cells, uint32_t state, int density);

// "random:D:S" when the draw gives the cells, else the cells' shortest text.
std::string linkLineText(const RingCells& cells, const std::optional<LineDraw>& draw);

}  // namespace kesh
