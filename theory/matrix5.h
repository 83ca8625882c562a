#pragma once
// Small dense linear algebra for the least-squares fits: 5 × 5 matrices of doubles stored by
// rows, and the 3 × 3 determinant. Pure, fixed size, nothing allocated.
#include <array>
#include <optional>

namespace kesh {

using Matrix5 = std::array<double, 25>;

constexpr double& at(Matrix5& m, int row, int column) { return m[5 * row + column]; }
constexpr double at(const Matrix5& m, int row, int column) { return m[5 * row + column]; }

Matrix5 identity5();
// a · b, each entry summed over k = 0 ... 4 in order.
Matrix5 product5(const Matrix5& a, const Matrix5& b);
// 2I − x.
Matrix5 twoIdentityMinus(const Matrix5& x);

// Gauss–Jordan inverse by column operations with row pivoting: in column i the row of largest
// magnitude among i ... 4 is the pivot, a later row winning a tie. None when a pivot is 0 or
// not a finite number (a singular matrix).
std::optional<Matrix5> invert5(const Matrix5& a);

// b ← b · (2I − a · b), `steps` times: Newton–Schulz refinement of an inverse b of a.
Matrix5 refineInverse(const Matrix5& a, Matrix5 b, int steps);

// The largest |entry| of a · b − I: how far b is from being an inverse of a.
double inverseResidual(const Matrix5& a, const Matrix5& b);

// The determinant of the rows (a b c), (d e f), (g h i).
double det3(double a, double b, double c, double d, double e, double f, double g, double h, double i);
// The sum of the magnitudes of the six products of det3: the size its rounding is measured by.
double det3Magnitude(double a, double b, double c, double d, double e, double f, double g, double h,
                     double i);

}  // namespace kesh
