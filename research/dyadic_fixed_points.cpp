#include "research/dyadic_fixed_points.h"

#include <boost/multiprecision/cpp_int.hpp>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <numeric>
#include <vector>

#include "research/exact_polynomial.h"

namespace kesh::research {
namespace {

namespace mp = boost::multiprecision;

// Wide enough for every value below: a polynomial of degree at most 9 with coefficients under
// 2^40 at a point j / 2^m with m <= 134 is an integer of at most 9 · 134 + 44 bits once
// multiplied by 2^(9m). Fixed width: no allocation.
using Wide = mp::number<mp::cpp_int_backend<1536, 1536, mp::signed_magnitude, mp::unchecked, void>>;

constexpr int DEGREE = 9;
constexpr int64_t COEFFICIENT_LIMIT = int64_t(1) << 40;
// Each irrational root is kept 2^-33 from every other root and from 0 and 1 ...
constexpr int SEPARATOR_BITS = 32;
// ... and 2^-40 from every root of p'(x) - 1 and p'(x) + 1.
constexpr int SLOPE_CLEARANCE_BITS = 40;
// The multiprecision path narrows an irrational root until its interval is 2^-100 of its
// lower end: the cell of width 2^-(100 - e) where 2^e <= root < 2^(e + 1).
constexpr int NARROWED_BITS = 100;

// Whole coefficients, c[k] that of x^k.
struct Whole {
    int degree = -1;
    std::array<int64_t, DEGREE + 1> c{};

    void trim() {
        while (degree >= 0 && c[degree] == 0) --degree;
    }
    bool small() const {
        return std::all_of(c.begin(), c.end(), [](int64_t v) { return std::llabs(v) < COEFFICIENT_LIMIT; });
    }
    Whole derivative() const {
        Whole d;
        for (int k = 1; k <= degree; ++k) d.c[k - 1] = c[k] * k;
        d.degree = std::max(-1, degree - 1);
        d.trim();
        return d;
    }
    double operator()(double x) const {
        double v = 0.0;
        for (int k = degree; k >= 0; --k) v = v * x + static_cast<double>(c[k]);
        return v;
    }
    // 2^(m · degree) times the value at j / 2^m.
    Wide scaled(const Wide& j, int m) const {
        if (degree < 0) return 0;
        Wide v = c[degree];
        for (int k = degree - 1; k >= 0; --k) v = v * j + (Wide(c[k]) << (m * (degree - k)));
        return v;
    }
    // t^degree times the value at s / t.
    Wide scaled(int64_t s, int64_t t) const {
        if (degree < 0) return 0;
        Wide v = c[degree], power = 1;
        for (int k = degree - 1; k >= 0; --k) {
            power *= t;
            v = v * s + Wide(c[k]) * power;
        }
        return v;
    }
};

int signOf(const Wide& v) { return v.sign(); }

// p(x) = sum over k of counts[k] x^k (1 - x)^(9 - k), minus x.
Whole excessOf(const NeighbourhoodCounts& counts) {
    Whole q;
    for (int k = 0; k <= DEGREE; ++k) {
        int64_t binomial = 1;  // C(9 - k, i), signed by (-1)^i
        for (int i = 0; k + i <= DEGREE; ++i) {
            q.c[k + i] += counts[k] * binomial;
            binomial = -binomial * (DEGREE - k - i) / (i + 1);
        }
    }
    q.c[1] -= 1;
    q.degree = DEGREE;
    q.trim();
    return q;
}

// q = (t x - s) · quotient with whole coefficients, or false. With 0 <= s <= t every
// coefficient met is at most the sum of q's.
bool divideExactly(const Whole& q, int64_t s, int64_t t, Whole& quotient) {
    quotient = Whole();
    int64_t u = 0;
    for (int k = q.degree; k >= 1; --k) {
        const int64_t top = q.c[k] + s * u;
        if (top % t != 0) return false;
        u = top / t;
        quotient.c[k - 1] = u;
    }
    if (q.c[0] + s * u != 0) return false;
    quotient.degree = q.degree - 1;
    return true;
}

std::vector<int64_t> divisors(int64_t n) {
    std::vector<int64_t> low, high;
    n = std::llabs(n);
    for (int64_t d = 1; d * d <= n; ++d)
        if (n % d == 0) {
            low.push_back(d);
            if (d * d != n) high.push_back(n / d);
        }
    low.insert(low.end(), high.rbegin(), high.rend());
    return low;
}

// A root s / t in [0, 1] in lowest terms, a root of q of the given multiplicity, q being
// (t x - s)^multiplicity · cofactor.
struct Fraction {
    int64_t s = 0, t = 1;
    int multiplicity = 0;
    Whole cofactor;
};

// The fractional roots of q in [0, 1] (by the rational root theorem) and q without them.
bool fractionalRoots(const Whole& q, std::vector<Fraction>& found, Whole& rest) {
    int low = 0;
    while (q.c[low] == 0) ++low;
    Whole shifted;
    shifted.degree = q.degree - low;
    for (int k = 0; k <= shifted.degree; ++k) shifted.c[k] = q.c[k + low];
    if (low > 0) found.push_back({0, 1, low, shifted});
    rest = shifted;
    for (int64_t t : divisors(shifted.c[shifted.degree]))
        for (int64_t s : divisors(shifted.c[0])) {
            if (s > t) break;
            if (std::gcd(s, t) != 1) continue;
            Fraction root{s, t, 0, q};
            Whole quotient;
            while (divideExactly(root.cofactor, s, t, quotient)) {
                root.cofactor = quotient;
                ++root.multiplicity;
            }
            if (root.multiplicity == 0) continue;
            for (int k = 0; k < root.multiplicity; ++k) {
                if (!divideExactly(rest, s, t, quotient)) return false;
                rest = quotient;
            }
            if (!root.cofactor.small() || !rest.small()) return false;
            found.push_back(root);
        }
    return true;
}

// c(x + 1) in place.
void shiftByOne(std::array<Wide, DEGREE + 1>& c, int degree) {
    for (int i = 0; i < degree; ++i)
        for (int j = degree - 1; j >= i; --j) c[j] += c[j + 1];
}

// Descartes' bound for the roots of r between a / 2^level and b / 2^level: the sign changes of
// the coefficients of (1 + x)^n r((b + a x) / ((1 + x) 2^level)), at least the roots there
// counted with their multiplicities, and of the same parity.
int descartesBound(const Whole& r, int64_t a, int64_t b, int level) {
    const int n = r.degree;
    // r((a + (b - a) y) / 2^level) · 2^(level · n), as a polynomial in y ...
    std::array<Wide, DEGREE + 1> c{};
    for (int i = 0; i <= n; ++i) c[i] = Wide(r.c[i]) << (level * (n - i));
    for (int i = 0; i < n; ++i)
        for (int j = n - 1; j >= i; --j) c[j] += a * c[j + 1];
    Wide width = 1;
    for (int i = 1; i <= n; ++i) c[i] *= (width *= (b - a));
    // ... then y = 1 / (1 + x).
    std::reverse(c.begin(), c.begin() + n + 1);
    shiftByOne(c, n);
    int changes = 0, last = 0;
    for (int j = 0; j <= n; ++j) {
        const int s = signOf(c[j]);
        if (s == 0) continue;
        if (last != 0 && s != last) ++changes;
        last = s;
    }
    return changes;
}

// Whether r has no root between a / 2^level and b / 2^level, halving that interval while
// Descartes' bound is above 0.
bool rootFree(const Whole& r, int64_t a, int64_t b, int level) {
    if (a >= b) return true;
    if (descartesBound(r, a, b, level) == 0) return true;
    if (level >= SEPARATOR_BITS + 20) return false;
    return rootFree(r, 2 * a, a + b, level + 1) && rootFree(r, a + b, 2 * b, level + 1);
}

// A root of f between a and b where f changes sign, by Newton's steps kept inside the bracket.
double refinedRoot(const Whole& f, const Whole& slope, double a, double b) {
    const bool negativeAtA = f(a) < 0;
    double x = 0.5 * (a + b);
    for (int step = 0; step < 200; ++step) {
        const double fx = f(x);
        if (fx == 0) return x;
        if ((fx < 0) == negativeAtA) a = x;
        else b = x;
        double next = x - fx / slope(x);
        if (!(next > a && next < b)) next = 0.5 * (a + b);
        if (next == x) return x;
        x = next;
    }
    return x;
}

// Approximately, the roots of f in (lo, hi) where f changes sign, found between the roots of
// its derivative. What this misses or invents, the proof that follows rejects.
std::vector<double> approximateRoots(const Whole& f, double lo, double hi) {
    if (f.degree <= 0) return {};
    const Whole slope = f.derivative();
    std::vector<double> ends{lo};
    for (double x : approximateRoots(slope, lo, hi)) ends.push_back(x);
    ends.push_back(hi);
    std::vector<double> roots;
    for (size_t k = 0; k + 1 < ends.size(); ++k) {
        const double fa = f(ends[k]), fb = f(ends[k + 1]);
        if ((fa < 0 && fb > 0) || (fa > 0 && fb < 0)) roots.push_back(refinedRoot(f, slope, ends[k], ends[k + 1]));
    }
    return roots;
}

// The sign of f at k / 2^SEPARATOR_BITS.
int signAtSeparator(const Whole& f, int64_t k) { return signOf(f.scaled(Wide(k), SEPARATOR_BITS)); }

// An irrational root as the multiprecision path leaves it: in the cell (j / 2^m, (j + 1) / 2^m).
struct Cell {
    Wide j;
    int m = 0;
};

// The cell of the root of r near the double estimate, its separator at k / 2^SEPARATOR_BITS
// (the root lies between (k - 1) and (k + 2) over 2^SEPARATOR_BITS, the only one there),
// proved by the signs of r at the cell's ends; false where it is not found or lies within
// 2^-33 of that interval's ends.
bool narrowedCell(const Whole& r, double estimate, int64_t k, Cell& cell) {
    const int e = std::ilogb(estimate);
    cell.m = NARROWED_BITS - e;
    const Whole slope = r.derivative();
    int exponent = 0;
    const double mantissa = std::frexp(estimate, &exponent);  // estimate = mantissa · 2^exponent
    cell.j = Wide(static_cast<int64_t>(std::ldexp(mantissa, 53))) << (cell.m + exponent - 53);
    for (int step = 0; step < 8; ++step) {
        const Wide steepness = slope.scaled(cell.j, cell.m);
        if (steepness == 0) return false;
        const Wide correction = r.scaled(cell.j, cell.m) / steepness;
        if (correction == 0) break;
        cell.j -= correction;
        // Within (0, 1), which bounds every value computed at the point.
        if (cell.j <= 1 || cell.j >= (Wide(1) << cell.m) - 1) return false;
    }
    const int below = signOf(r.scaled(cell.j, cell.m));
    if (signOf(r.scaled(Wide(cell.j + 1), cell.m)) == below) {
        if (signOf(r.scaled(Wide(cell.j - 1), cell.m)) == below) return false;
        cell.j -= 1;
    }
    const Wide one = 1;
    if (cell.j < (one << NARROWED_BITS) || cell.j + 1 > (one << (NARROWED_BITS + 1))) return false;
    const int shift = cell.m - SEPARATOR_BITS - 1;
    return cell.j >= Wide(2 * k - 1) << shift && cell.j + 1 <= Wide(2 * k + 3) << shift;
}

// The kinds of a point from the signs of p'(x) - 1 and p'(x) + 1 there.
FixedPointKind kindOfSlope(int aboveOne, int belowMinusOne) {
    return aboveOne < 0 && belowMinusOne < 0 ? FixedPointKind::stable : FixedPointKind::unstable;
}

// A fraction s / t: its slope, and at slope 1 the kind from its multiplicity and the sign of
// its cofactor there (the first non-zero term of p(x) - x); false at slope -1.
bool judgedFraction(const Fraction& root, const Whole& slope, FixedPoint& point) {
    point.rational = true;
    point.x = static_cast<double>(root.s) / static_cast<double>(root.t);
    const Wide value = slope.scaled(root.s, root.t);
    Wide scale = 1;
    for (int k = 0; k < slope.degree; ++k) scale *= root.t;
    const int aboveOne = signOf(Wide(value - scale)), belowMinusOne = -signOf(Wide(value + scale));
    if (belowMinusOne == 0) return false;
    if (aboveOne == 0) {
        if (root.multiplicity < 2) return false;
        point.slope = 1.0;
        const int c = signOf(root.cofactor.scaled(root.s, root.t));
        const bool fromRight = c < 0, fromLeft = (root.multiplicity % 2 == 1 ? -c : c) > 0;
        const bool attracts = root.s == 0 ? fromRight : root.s == root.t ? fromLeft : fromRight && fromLeft;
        point.kind = attracts ? FixedPointKind::stable : FixedPointKind::unstable;
        return true;
    }
    point.kind = kindOfSlope(aboveOne, belowMinusOne);
    point.slope = nearestDouble(value, scale);
    return true;
}

// An irrational root in its cell: x and the slope at the cell's middle, as the multiprecision
// path computes them; false where p'(x) - 1 or p'(x) + 1 has a root within 2^-40 of it.
bool judgedIrrational(const Cell& cell, const Whole& slope, FixedPoint& point) {
    const Wide middle = 2 * cell.j + 1, one = 1;
    const int level = cell.m + 1, scale = level * slope.degree;
    const Wide value = slope.scaled(middle, level);
    int64_t lipschitz = 0;  // at least |p''| on [-1, 1]
    for (int k = 1; k <= slope.degree; ++k) lipschitz += k * std::llabs(slope.c[k]);
    const Wide clearance = Wide(lipschitz) << (scale - SLOPE_CLEARANCE_BITS);
    const Wide aboveOne = value - (one << scale), belowMinusOne = -(value + (one << scale));
    if (abs(aboveOne) <= clearance || abs(belowMinusOne) <= clearance) return false;
    point.rational = false;
    point.kind = kindOfSlope(signOf(aboveOne), signOf(belowMinusOne));
    point.x = nearestDouble(middle, Wide(one << level));
    point.slope = nearestDouble(value, Wide(one << scale));
    return true;
}

// The roots of r in (0, 1), each proved alone in its interval and narrowed to its cell.
bool irrationalRoots(const Whole& r, std::vector<Cell>& cells) {
    if (r.degree < 1) return true;
    const int bound = descartesBound(r, 0, 1, 0);
    if (bound == 0) return true;
    const std::vector<double> estimates = approximateRoots(r, 0.0, 1.0);
    if (static_cast<int>(estimates.size()) > bound) return false;
    // Separators around each estimate, where r must change sign, and none between them.
    const int64_t end = int64_t(1) << SEPARATOR_BITS;
    std::vector<int64_t> separators{0};
    int sign = (r.c[0] > 0) - (r.c[0] < 0);
    for (double estimate : estimates) {
        const int64_t k = static_cast<int64_t>(std::ldexp(estimate, SEPARATOR_BITS));
        if (k - 1 < std::max<int64_t>(separators.back(), 1) || k + 2 >= end) return false;
        if (signAtSeparator(r, k - 1) != sign) return false;
        sign = -sign;
        if (signAtSeparator(r, k + 2) != sign) return false;
        separators.push_back(k - 1);
        separators.push_back(k + 2);
    }
    int64_t atOne = 0;
    for (int k = 0; k <= r.degree; ++k) atOne += r.c[k];
    if ((atOne > 0) - (atOne < 0) != sign) return false;
    separators.push_back(end);
    // Each interval holds an odd number of roots: one each when the bound allows no more,
    // else when Descartes' bound proves it interval by interval.
    if (static_cast<int>(estimates.size()) != bound) {
        for (size_t k = 0; k + 1 < separators.size(); k += 2)
            if (!rootFree(r, separators[k], separators[k + 1], SEPARATOR_BITS)) return false;
        for (size_t k = 1; k + 1 < separators.size(); k += 2)
            if (descartesBound(r, separators[k], separators[k + 1], SEPARATOR_BITS) != 1) return false;
    }
    for (size_t k = 0; k < estimates.size(); ++k) {
        Cell cell;
        if (!narrowedCell(r, estimates[k], separators[2 * k + 1] + 1, cell)) return false;
        cells.push_back(cell);
    }
    return true;
}

}  // namespace

std::optional<MeanFieldPoints> dyadicFixedPoints(const NeighbourhoodCounts& counts) {
    MeanFieldPoints result;
    const Whole q = excessOf(counts);
    if (q.degree < 0) {
        result.identity = true;
        return result;
    }
    Whole slope = q.derivative();
    slope.c[0] += 1;
    slope.degree = std::max(slope.degree, 0);
    slope.trim();
    std::vector<Fraction> fractions;
    Whole rest;
    if (!fractionalRoots(q, fractions, rest)) return std::nullopt;
    std::vector<Cell> cells;
    if (!irrationalRoots(rest, cells)) return std::nullopt;
    for (const Fraction& root : fractions) {
        FixedPoint point;
        if (!judgedFraction(root, slope, point)) return std::nullopt;
        result.points.push_back(point);
    }
    for (const Cell& cell : cells) {
        FixedPoint point;
        if (!judgedIrrational(cell, slope, point)) return std::nullopt;
        result.points.push_back(point);
    }
    std::sort(result.points.begin(), result.points.end(), [](const FixedPoint& a, const FixedPoint& b) { return a.x < b.x; });
    for (size_t k = 1; k < result.points.size(); ++k)
        if (result.points[k - 1].x == result.points[k].x) return std::nullopt;
    return result;
}

}  // namespace kesh::research
