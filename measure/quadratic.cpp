/*
 * Fits a quadratic through three points and finds where a quadratic meets the line y = x. Failures
 * come back as an empty optional or a Kind, so callers must check those before using any numbers.
 */
#include "measure/quadratic.h"

#include <cmath>

namespace kesh {

std::optional<Quadratic> lagrangeQuadratic(const std::array<double, 3>& x, const std::array<double, 3>& y) {
    const double d1 = (x[0] - x[1]) * (x[0] - x[2]);
    const double d2 = (x[1] - x[0]) * (x[1] - x[2]);
    const double d3 = (x[2] - x[0]) * (x[2] - x[1]);
    if (d1 == 0.0 || d2 == 0.0 || d3 == 0.0) return std::nullopt;
    Quadratic q;
    q.aa = y[0] / d1 + y[1] / d2 + y[2] / d3;
    q.bb = -(y[0] * (x[1] + x[2]) / d1 + y[1] * (x[0] + x[2]) / d2 + y[2] * (x[0] + x[1]) / d3);
    q.cc = y[0] * x[1] * x[2] / d1 + y[1] * x[0] * x[2] / d2 + y[2] * x[0] * x[1] / d3;
    return q;
}

QuadraticFixedPoints quadraticFixedPoints(const Quadratic& q) {
    using Kind = QuadraticFixedPoints::Kind;
    QuadraticFixedPoints f;
    if (!std::isfinite(q.aa) || !std::isfinite(q.bb) || !std::isfinite(q.cc)) return f;
    if (q.aa == 0.0) {
        f.kind = Kind::Linear;
        return f;
    }
    const double b1 = q.bb - 1.0;
    // q(x) = x rearranged is aa·x² + (bb − 1)·x + cc = 0, hence b1.
    const double discriminant = b1 * b1 - 4.0 * q.aa * q.cc;
    if (discriminant < 0.0) {
        f.kind = Kind::Complex;
        return f;
    }
    const double s = std::sqrt(discriminant);
    const double r1 = (-b1 + s) / (2.0 * q.aa);
    const double r2 = (-b1 - s) / (2.0 * q.aa);
    // A negative aa swaps the order of the roots: −4x² + 4x gives r1 = 0 and r2 = 0.75.
    f.low = r1 > r2 ? r2 : r1;
    f.high = r1 > r2 ? r1 : r2;
    f.slopeLow = 2.0 * q.aa * f.low + q.bb;
    // For −4x² + 4x this is 0.75 + 0.25 = 1, and q(1) = 0 = low.
    f.preimage = f.high - 1.0 / q.aa;
    const bool finite = std::isfinite(f.low) && std::isfinite(f.high) && std::isfinite(f.slopeLow) &&
                        std::isfinite(f.preimage);
    f.kind = finite ? Kind::Found : Kind::NotFinite;
    return f;
}

}  // namespace kesh
