#pragma once
// Polynomials with rational coefficients, computed exactly: the arithmetic that finds the
// mean-field map's fixed points and judges them without rounding. Pure: no screen, no keyboard.
#include <boost/multiprecision/cpp_int.hpp>

#include <cmath>
#include <cstdint>
#include <vector>

namespace kesh::research {

using Rational = boost::multiprecision::cpp_rational;

// -1, 0 or 1.
int signOf(const Rational& r);
// The double nearest to numerator / denominator (denominator > 0, ties to even), for any of
// Boost's integer types.
template <class Int>
double nearestDouble(const Int& numerator, const Int& denominator) {
    if (numerator == 0) return 0.0;
    const Int num = abs(numerator);
    // Scale so that the integer quotient has at least 55 bits: 53 kept, the rest and the
    // remainder decide the rounding.
    const int e = 55 - (static_cast<int>(msb(num)) - static_cast<int>(msb(denominator)));
    Int q, rest;
    divide_qr(e >= 0 ? Int(num << e) : num, e >= 0 ? denominator : Int(denominator << -e), q, rest);
    const int drop = static_cast<int>(msb(q)) + 1 - 53;
    Int mantissa = q >> drop;
    const Int low = q - Int(mantissa << drop), half = Int(1) << (drop - 1);
    if (low > half || (low == half && (rest != 0 || bit_test(mantissa, 0)))) ++mantissa;
    const double value = std::ldexp(static_cast<double>(static_cast<uint64_t>(mantissa)), drop - e);
    return numerator < 0 ? -value : value;
}

// The double nearest to r (ties to even).
double toDouble(const Rational& r);

// Coefficient k is that of x^k. No trailing zero coefficient is kept, so the zero polynomial
// has none and degree -1.
class Polynomial {
public:
    Polynomial() = default;
    explicit Polynomial(std::vector<Rational> coefficients);

    int degree() const { return static_cast<int>(c_.size()) - 1; }
    bool zero() const { return c_.empty(); }
    Rational coefficient(int k) const;  // 0 beyond the degree
    const Rational& leading() const { return c_.back(); }

    Rational operator()(const Rational& x) const;
    Polynomial derivative() const;
    // p(inner(x)).
    Polynomial of(const Polynomial& inner) const;

    friend Polynomial operator+(const Polynomial& a, const Polynomial& b);
    friend Polynomial operator-(const Polynomial& a, const Polynomial& b);
    friend Polynomial operator*(const Polynomial& a, const Polynomial& b);

private:
    void trim();
    std::vector<Rational> c_;
};

// Euclidean division: a = quotient · b + remainder, deg remainder < deg b; b not zero.
struct Division {
    Polynomial quotient, remainder;
};
Division divide(const Polynomial& a, const Polynomial& b);

// The monic greatest common divisor (zero when both are zero).
Polynomial gcd(Polynomial a, Polynomial b);

// The polynomial over its gcd with its derivative: the same roots, each simple.
Polynomial squareFree(const Polynomial& p);

// Sturm's sequence of a non-zero polynomial, for counting its real roots.
class SturmChain {
public:
    explicit SturmChain(const Polynomial& p);
    // The distinct roots in (lo, hi), lo < hi, neither of them a root.
    int rootsBetween(const Rational& lo, const Rational& hi) const;

private:
    int signChanges(const Rational& x) const;
    std::vector<Polynomial> chain_;
};

}  // namespace kesh::research
