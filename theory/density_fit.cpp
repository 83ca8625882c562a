/*
 * Fits polynomials to (x, y) pairs without storing the pairs: addPair gathers power sums,
 * normaliseSums turns them into means, and both fits work from those. The quartic needs S up to
 * x^8 and T up to y·x^4; the quadratic uses the lower entries of the same sums. A fit starts as
 * TooFewDensities, becomes NearlySingular before the numerical work and Fitted at the very end, so
 * each early return already carries its reason.
 */
#include "theory/density_fit.h"

#include <algorithm>
#include <cmath>

namespace kesh {

void addPair(ReturnMapSums& sums, double x, double y) {
    sums.S[0] += 1.0;
    sums.T[0] += y;
    double power = 1.0;
    for (int k = 1; k <= 8; ++k) {
        power *= x;
        sums.S[k] += power;
        if (k <= 4) sums.T[k] += y * power;
    }
    // The array keeps at most five values, so a distinctCount of 5 means five or more. The size
    // test stands first and spares the search once the array is full.
    const auto seen = sums.distinct.begin() + sums.distinctCount;
    if (sums.distinctCount < static_cast<int>(sums.distinct.size()) && std::find(sums.distinct.begin(), seen, x) == seen)
        sums.distinct[sums.distinctCount++] = x;
}

void normaliseSums(ReturnMapSums& sums) {
    const double count = sums.S[0];
    if (count == 0.0) return;  // no pairs: nothing to divide, and no fit will be made
    // S and T are divided by the same count, so the solution of the normal equations is unchanged,
    // while for x between 0 and 1 the entries stay in that range however many pairs were added. A
    // second call divides by 1 and changes nothing.
    for (int k = 1; k <= 8; ++k) sums.S[k] /= count;
    for (double& t : sums.T) t /= count;
    sums.S[0] /= count;
}

Matrix5 momentMatrix(const ReturnMapSums& sums) {
    Matrix5 m{};
    for (int i = 0; i < 5; ++i)
        for (int j = 0; j < 5; ++j) at(m, i, j) = sums.S[i + j];
    return m;
}

QuadraticFit fitQuadratic(const ReturnMapSums& sums) {
    QuadraticFit fit;
    if (sums.distinctCount < 3) return fit;
    const auto& S = sums.S;
    const auto& T = sums.T;
    fit.status = FitStatus::NearlySingular;
    const double d = det3(S[0], S[1], S[2], S[1], S[2], S[3], S[2], S[3], S[4]);
    const double size = det3Magnitude(S[0], S[1], S[2], S[1], S[2], S[3], S[2], S[3], S[4]);
    // The negated >= also rejects a NaN determinant. The separate test for 0 is needed when all
    // six products vanish, since 0 >= 0 would pass and the divisions below would be by zero.
    if (!(std::fabs(d) >= 1e-13 * size) || d == 0.0) return fit;
    // Cramer's rule; the matrix is symmetric, so replacing a row serves as replacing a column.
    fit.c2 = det3(S[0], S[1], S[2], S[1], S[2], S[3], T[0], T[1], T[2]) / d;
    fit.c1 = det3(S[0], S[1], S[2], T[0], T[1], T[2], S[2], S[3], S[4]) / d;
    fit.c0 = det3(T[0], T[1], T[2], S[1], S[2], S[3], S[2], S[3], S[4]) / d;
    if (std::isfinite(fit.c2) && std::isfinite(fit.c1) && std::isfinite(fit.c0)) fit.status = FitStatus::Fitted;
    return fit;
}

QuarticFit fitQuartic(const ReturnMapSums& sums) {
    QuarticFit fit;
    if (sums.distinctCount < 5) return fit;
    fit.status = FitStatus::NearlySingular;
    const Matrix5 m = momentMatrix(sums);
    const std::optional<Matrix5> inverse = invert5(m);
    if (!inverse) return fit;
    const Matrix5 b = refineInverse(m, *inverse, NEWTON_SCHULZ_STEPS);
    fit.residual = inverseResidual(m, b);
    for (int i = 0; i < 5; ++i) {
        double sum = 0.0;
        for (int j = 0; j < 5; ++j) sum += at(b, i, j) * sums.T[j];
        fit.a[i] = sum;
    }
    const bool finite = std::all_of(fit.a.begin(), fit.a.end(), [](double v) { return std::isfinite(v); });
    // A NaN residual fails this comparison too, so the status stays NearlySingular; the
    // coefficients are filled in all the same, and callers must look at the status first.
    if (finite && fit.residual <= QUARTIC_RESIDUAL_LIMIT) fit.status = FitStatus::Fitted;
    return fit;
}

// The last term of ee subtracts h, so ee is p(h) - h and vanishes when h is a fixed point of the
// quartic itself; dd is the slope there. For p = x² and h = 0.5: cc = 1, dd = 1 and ee = 0.25 -
// 0.5 = -0.25.
QuarticExpansion expandQuartic(const std::array<double, 5>& a, double h) {
    QuarticExpansion e;
    e.aa = a[4];
    e.bb = a[3] + 4.0 * a[4] * h;
    e.cc = a[2] + 3.0 * a[3] * h + 6.0 * a[4] * h * h;
    e.dd = a[1] + 2.0 * a[2] * h + 3.0 * a[3] * h * h + 4.0 * a[4] * h * h * h;
    e.ee = a[0] + a[1] * h + a[2] * h * h + a[3] * h * h * h + a[4] * h * h * h * h - h;
    return e;
}

double quarticValue(const std::array<double, 5>& a, double x) {
    return (((a[4] * x + a[3]) * x + a[2]) * x + a[1]) * x + a[0];
}

}  // namespace kesh
