#pragma once
// Least-squares fits of a density return map y(x): a quadratic by Cramer's rule on the 3 × 3
// normal equations, a quartic through the inverse of the 5 × 5 moment matrix. Pure: no
// screen, no keyboard.
#include <array>

#include "theory/matrix5.h"

namespace kesh {

// Running sums over the pairs: S[k] = Σ x^k (S[0] counts the pairs) and T[k] = Σ y·x^k, the
// powers by successive multiplication; beside them the distinct x seen, up to five (the most
// any fit here needs), compared exactly.
struct ReturnMapSums {
    std::array<double, 9> S{};
    std::array<double, 5> T{};
    std::array<double, 5> distinct{};
    int distinctCount = 0;
};

void addPair(ReturnMapSums& sums, double x, double y);
// Every sum divided by S[0], S[0] itself last (so it becomes 1); no pairs leave all at 0.
void normaliseSums(ReturnMapSums& sums);
// Entry (i, j) = S[i + j], i, j = 0 ... 4.
Matrix5 momentMatrix(const ReturnMapSums& sums);

enum class FitStatus {
    Fitted,
    TooFewDensities,  // fewer distinct x than coefficients: the fit is not determined
    NearlySingular,   // determined in exact arithmetic, but lost to rounding here
};

// y ≈ c2·x² + c1·x + c0. Nearly singular when the determinant is below 1e-13 of the size of
// its terms, or when a result is not a finite number: past that point the cancellation in the
// determinant shows in the printed digits of the coefficients (measured against fits in
// quadruple precision).
struct QuadraticFit {
    FitStatus status = FitStatus::TooFewDensities;
    double c2 = 0.0, c1 = 0.0, c0 = 0.0;
};
QuadraticFit fitQuadratic(const ReturnMapSums& normalisedSums);

// y ≈ a[0] + a[1]·x + … + a[4]·x⁴ from invert5 of the moment matrix refined by six
// Newton–Schulz steps. Nearly singular when invert5 finds a zero pivot, when the refined
// inverse misses the identity by more than QUARTIC_RESIDUAL_LIMIT in some entry, or when a
// coefficient is not a finite number. Measured against fits in quadruple precision, within
// that limit the expansion about a fixed point is right to a few units of its third printed
// decimal; beyond it the coefficients soon lose every digit. Densities sampled close together
// (a ring near its steady state) usually land beyond it.
constexpr double QUARTIC_RESIDUAL_LIMIT = 1e-9;
constexpr int NEWTON_SCHULZ_STEPS = 6;
struct QuarticFit {
    FitStatus status = FitStatus::TooFewDensities;
    std::array<double, 5> a{};
    double residual = 0.0;  // of the refined inverse, when one was found
};
QuarticFit fitQuartic(const ReturnMapSums& normalisedSums);

// The quartic about h: p(h + u) = (h + ee) + dd·u + cc·u² + bb·u³ + aa·u⁴.
struct QuarticExpansion {
    double aa = 0.0, bb = 0.0, cc = 0.0, dd = 0.0, ee = 0.0;
};
QuarticExpansion expandQuartic(const std::array<double, 5>& a, double h);

// (((a4·x + a3)·x + a2)·x + a1)·x + a0.
double quarticValue(const std::array<double, 5>& a, double x);

}  // namespace kesh
