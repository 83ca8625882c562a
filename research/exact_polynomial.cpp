#include "research/exact_polynomial.h"

#include <cmath>
#include <cstdint>
#include <utility>

namespace kesh::research {

using boost::multiprecision::cpp_int;

int signOf(const Rational& r) { return r.sign(); }

double toDouble(const Rational& r) {
    return nearestDouble(cpp_int(boost::multiprecision::numerator(r)), cpp_int(boost::multiprecision::denominator(r)));
}

Polynomial::Polynomial(std::vector<Rational> coefficients) : c_(std::move(coefficients)) { trim(); }

// Cancelled leading terms must go, since degree() is read from the size and leading() from the
// last entry.
void Polynomial::trim() {
    while (!c_.empty() && c_.back() == 0) c_.pop_back();
}

Rational Polynomial::coefficient(int k) const { return k >= 0 && k <= degree() ? c_[k] : Rational(0); }

Rational Polynomial::operator()(const Rational& x) const {
    Rational value = 0;
    for (auto it = c_.rbegin(); it != c_.rend(); ++it) value = value * x + *it;
    return value;
}

Polynomial Polynomial::derivative() const {
    std::vector<Rational> d;
    for (int k = 1; k <= degree(); ++k) d.push_back(c_[k] * k);
    return Polynomial(std::move(d));
}

// Horner's rule with a polynomial in place of the number: each pass multiplies by inner and adds
// the next lower coefficient.
Polynomial Polynomial::of(const Polynomial& inner) const {
    Polynomial value;
    for (auto it = c_.rbegin(); it != c_.rend(); ++it) value = value * inner + Polynomial({*it});
    return value;
}

Polynomial operator+(const Polynomial& a, const Polynomial& b) {
    std::vector<Rational> sum(std::max(a.c_.size(), b.c_.size()));
    for (size_t k = 0; k < sum.size(); ++k) sum[k] = a.coefficient(static_cast<int>(k)) + b.coefficient(static_cast<int>(k));
    return Polynomial(std::move(sum));
}

Polynomial operator-(const Polynomial& a, const Polynomial& b) {
    std::vector<Rational> difference(std::max(a.c_.size(), b.c_.size()));
    for (size_t k = 0; k < difference.size(); ++k)
        difference[k] = a.coefficient(static_cast<int>(k)) - b.coefficient(static_cast<int>(k));
    return Polynomial(std::move(difference));
}

Polynomial operator*(const Polynomial& a, const Polynomial& b) {
    // Two empty lists would give a size of 0 + 0 - 1 below, which wraps.
    if (a.zero() || b.zero()) return {};
    std::vector<Rational> product(a.c_.size() + b.c_.size() - 1);
    for (size_t i = 0; i < a.c_.size(); ++i)
        for (size_t j = 0; j < b.c_.size(); ++j) product[i + j] += a.c_[i] * b.c_[j];
    return Polynomial(std::move(product));
}

Division divide(const Polynomial& a, const Polynomial& b) {
    std::vector<Rational> quotient(std::max(0, a.degree() - b.degree() + 1));
    Polynomial remainder = a;
    while (!remainder.zero() && remainder.degree() >= b.degree()) {
        const int shift = remainder.degree() - b.degree();
        const Rational factor = remainder.leading() / b.leading();
        quotient[shift] = factor;
        std::vector<Rational> term(shift + 1);
        term[shift] = factor;
        // Rational arithmetic cancels the leading term exactly, so the degree falls on every pass
        // and the loop ends. For x^2 - 1 over x - 1 the factors are 1 at shift 1, then 1 at shift
        // 0: quotient x + 1, remainder zero.
        remainder = remainder - Polynomial(std::move(term)) * b;
    }
    return {Polynomial(std::move(quotient)), remainder};
}

namespace {

Polynomial monic(const Polynomial& p) { return p.zero() ? p : divide(p, Polynomial({p.leading()})).quotient; }

}  // namespace

Polynomial gcd(Polynomial a, Polynomial b) {
    while (!b.zero()) {
        // A non-zero constant factor does not change the common divisors, and a leading
        // coefficient of 1 curbs the growth of the rationals.
        Polynomial r = monic(divide(a, b).remainder);
        a = std::move(b);
        b = std::move(r);
    }
    return monic(a);
}

Polynomial squareFree(const Polynomial& p) {
    // For x^2 - 2x + 1 the gcd with 2x - 2 is x - 1, and the quotient x - 1 has the root once.
    const Polynomial common = gcd(p, p.derivative());
    return common.degree() <= 0 ? p : divide(p, common).quotient;
}

// Each member may be scaled by a positive number without changing a sign, which keeps the
// rationals small.
SturmChain::SturmChain(const Polynomial& p) {
    chain_.push_back(p);
    if (p.degree() >= 1) chain_.push_back(p.derivative());
    while (chain_.back().degree() >= 1) {
        const Polynomial r = divide(chain_[chain_.size() - 2], chain_.back()).remainder;
        if (r.zero()) break;
        // Divided by the absolute value, since a negative divisor would flip the signs being
        // counted. For x^2 - 1 the chain is x^2 - 1, 2x, 1: two changes at -2, none at 2, hence
        // two roots.
        chain_.push_back(Polynomial() - divide(r, Polynomial({abs(r.leading())})).quotient);
    }
}

int SturmChain::signChanges(const Rational& x) const {
    int changes = 0, last = 0;
    for (const Polynomial& p : chain_) {
        const int s = signOf(p(x));
        if (s == 0) continue;
        if (last != 0 && s != last) ++changes;
        last = s;
    }
    return changes;
}

int SturmChain::rootsBetween(const Rational& lo, const Rational& hi) const { return signChanges(lo) - signChanges(hi); }

}  // namespace kesh::research
