#pragma once
// A double as its shortest text that reads back as the same double, as std::to_chars(first,
// last, v) writes it: the fewest significant digits that round-trip, in fixed or scientific
// form whichever is shorter (fixed on a tie). The web build's C++ library has no
// floating-point std::to_chars, so there the text is found with printf and strtod. Pure.
#include <string>

namespace kesh::research {

std::string shortestDouble(double v);
// The printf and strtod way, on every build, so that tests hold it to std::to_chars.
std::string shortestDoubleByPrintf(double v);

}  // namespace kesh::research
