#pragma once
#include <cstdint>

#include "state/session.h"

namespace kesh {

// Key 'n' (24, 16384, 25): evolves `generations` generations of the first `length` cells and
// draws each one's window-sum counts as a bar row from pixel row row0 on (even sums in colour
// 0, odd in 1), then their average on row row0 + generations (colours 1 and 2); stores the
// fractions in measuredWindowSums and prints them on text rows 10 and 11. A key stops the
// generations early and is consumed; the average is of the generations done.
void measureWindowSums(Session& s, int16_t row0, int16_t length, int16_t generations);

// Key 'N' (24, 16384, 10): `rowCount` bar rows, each the mean of `rowCount` generations, in
// colours 1 and 2; stores and prints measuredWindowSums as 'n' does. A key stops it after a
// row and is consumed.
void measureWindowSumsAveraged(Session& s, int16_t row0, int16_t length, int16_t rowCount);

// Key '%' (24): reads a and b in thousandths, draws the model's bar row (row0 + 5) above the
// measured one (row0 + 10) and prints measured − model on text rows 9 and 10. An undefined
// model (a = 1, or a = 0 with b = 1) draws an empty row and prints nan.
void compareWindowSums(Session& s, int16_t row0);

}  // namespace kesh
