#pragma once
#include <array>
#include <optional>

namespace kesh {

// The map q(x) = aa·x² + bb·x + cc.
struct Quadratic {
    double aa = 0.0, bb = 0.0, cc = 0.0;
    double operator()(double x) const { return (aa * x + bb) * x + cc; }
};

// The Lagrange quadratic through (x[k], y[k]); none when two abscissae are equal.
std::optional<Quadratic> lagrangeQuadratic(const std::array<double, 3>& x, const std::array<double, 3>& y);

// The fixed points of q (the roots of q(x) = x) and what follows from them.
struct QuadraticFixedPoints {
    enum class Kind {
        Found,      // two real fixed points (possibly equal)
        NotFinite,  // a coefficient, or a result, is not a finite number
        Linear,     // aa = 0: a line, no pair of fixed points
        Complex,    // no real fixed points
    };
    Kind kind = Kind::NotFinite;
    double low = 0.0;       // the smaller fixed point
    double high = 0.0;      // the larger fixed point
    double slopeLow = 0.0;  // q'(low); q'(high) = 2 − q'(low)
    double preimage = 0.0;  // high − 1/aa: the other point that q maps onto low
};

QuadraticFixedPoints quadraticFixedPoints(const Quadratic& q);

}  // namespace kesh
