#pragma once
// The mean-field fixed points of mean_field_points.h in the common case, decided exactly with
// whole numbers alone: the polynomial's coefficients in 64-bit integers, its fractional roots
// by exact division, the others located in doubles and then proved, each by the signs of the
// polynomial at dyadic points computed in fixed-width integers. Where a point cannot be settled
// that way (a slope of exactly 1 or -1 at an irrational root, -1 at a fraction, roots closer
// than 2^-33 to each other or to 0 and 1, a root of p'(x) -+ 1 within 2^-40 of a fixed point),
// nothing is returned and the caller takes the multiprecision path, whose results these equal
// bit for bit. Pure: no screen, no keyboard.
#include <array>
#include <cstdint>
#include <optional>

#include "research/mean_field_points.h"

namespace kesh::research {

// counts[k]: the neighbourhoods with k ones that the rule maps to 1 (k = 0 ... 9).
using NeighbourhoodCounts = std::array<int64_t, 10>;

std::optional<MeanFieldPoints> dyadicFixedPoints(const NeighbourhoodCounts& counts);

}  // namespace kesh::research
