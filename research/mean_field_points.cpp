#include "research/mean_field_points.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <optional>
#include <set>

#include "research/dyadic_fixed_points.h"
#include "research/exact_polynomial.h"
#include "research/theory_facts.h"

namespace kesh::research {

namespace {

NeighbourhoodCounts neighbourhoodCounts(const RuleText& ruleText) {
    const BernsteinCoefficients plain = plainMeanField(ruleText);
    NeighbourhoodCounts counts{};
    for (int k = 0; k <= meanFieldDegree(2); ++k) counts[k] = std::llround(plain[k]);
    return counts;
}

// p(x) = sum over k of c_k x^k (1 - x)^(9 - k), c_k the neighbourhoods with k ones that the
// rule maps to 1.
Polynomial meanFieldPolynomial(const NeighbourhoodCounts& counts) {
    const int n = meanFieldDegree(2);
    const Polynomial x({0, 1}), rest({1, -1});
    Polynomial p;
    for (int k = 0; k <= n; ++k) {
        Polynomial term({Rational(counts[k])});
        for (int j = 0; j < k; ++j) term = term * x;
        for (int j = k; j < n; ++j) term = term * rest;
        p = p + term;
    }
    return p;
}

std::vector<long long> divisors(long long n) {
    std::vector<long long> found;
    for (long long d = 1; d <= std::llabs(n); ++d)
        if (n % d == 0) found.push_back(d);
    return found;
}

// The roots of q in [0, 1] that are fractions, by the rational root theorem: s / t with s
// dividing the lowest non-zero coefficient and t the leading one (q has whole coefficients).
std::set<Rational> rationalRoots(const Polynomial& q) {
    std::set<Rational> roots;
    int low = 0;
    while (q.coefficient(low) == 0) ++low;
    if (low > 0) roots.insert(0);
    const auto whole = [](const Rational& r) { return static_cast<long long>(boost::multiprecision::numerator(r)); };
    for (long long s : divisors(whole(q.coefficient(low))))
        for (long long t : divisors(whole(q.leading())))
            if (s <= t) {
                const Rational r = Rational(s) / t;
                if (q(r) == 0) roots.insert(r);
            }
    return roots;
}

// A root of p(x) - x: a fraction, or the one root of an irrational factor between lo and hi
// (neither a root), narrowed on demand.
struct Root {
    bool rational = false;
    Rational value;
    Polynomial factor;
    Rational lo, hi;

    void halve() {
        const Rational mid = (lo + hi) / 2;
        if (signOf(factor(mid)) == signOf(factor(lo))) lo = mid;
        else hi = mid;
    }
    Rational middle() const { return rational ? value : (lo + hi) / 2; }
};

// The sign of g at the root, exactly: 0 when the root is one of g's.
int signAt(const Polynomial& g, Root& root) {
    if (root.rational) return signOf(g(root.value));
    if (g.zero()) return 0;
    const Polynomial common = gcd(root.factor, g);
    if (common.degree() >= 1 && SturmChain(common).rootsBetween(root.lo, root.hi) > 0) return 0;
    const SturmChain chain(g);
    while (g(root.lo) == 0 || g(root.hi) == 0 || chain.rootsBetween(root.lo, root.hi) > 0) root.halve();
    return signOf(g(root.hi));
}

// Where the slope is 1 (g = p - x) or -1 (g = p(p(x)) - x), the first non-zero term c h^k of
// g(x + h) decides: the point attracts from the side h where c h^k has the sign opposite to h.
// Inside 0 ... 1 it must attract from both sides (k odd, c < 0); at 0 and at 1 only the side
// within 0 ... 1 counts, since the map keeps every density there.
FixedPointKind byFirstTerm(const Polynomial& g, Root& root) {
    if (g.zero()) return FixedPointKind::neutral;
    // g(x) = g'(x) = 0 here.
    Polynomial d = g.derivative().derivative();
    for (int k = 2;; ++k, d = d.derivative()) {
        const int c = signAt(d, root);
        if (c == 0) continue;
        const bool fromRight = c < 0, fromLeft = (k % 2 == 1 ? -c : c) > 0;
        const bool attracts = root.rational && root.value == 0   ? fromRight
                              : root.rational && root.value == 1 ? fromLeft
                                                                 : fromRight && fromLeft;
        return attracts ? FixedPointKind::stable : FixedPointKind::unstable;
    }
}

// Isolates each root of f in (lo, hi) (f has no rational root) by halving at fractions.
void isolate(const Polynomial& f, const SturmChain& chain, const Rational& lo, const Rational& hi,
             std::vector<Root>& roots) {
    const int count = chain.rootsBetween(lo, hi);
    if (count == 0) return;
    if (count == 1) {
        roots.push_back({false, 0, f, lo, hi});
        return;
    }
    const Rational mid = (lo + hi) / 2;
    isolate(f, chain, lo, mid, roots);
    isolate(f, chain, mid, hi, roots);
}

FixedPoint judged(Root& root, const Polynomial& p) {
    const Polynomial excess = p - Polynomial({0, 1});
    const Polynomial slope = p.derivative();
    FixedPoint point;
    point.rational = root.rational;
    const int aboveOne = signAt(slope - Polynomial({1}), root);
    const int belowMinusOne = -signAt(slope + Polynomial({1}), root);
    if (aboveOne == 0) {
        point.slope = 1.0;
        point.kind = byFirstTerm(excess, root);
    } else if (belowMinusOne == 0) {
        point.slope = -1.0;
        point.kind = byFirstTerm(p.of(p) - Polynomial({0, 1}), root);
    } else {
        point.kind = aboveOne < 0 && belowMinusOne < 0 ? FixedPointKind::stable : FixedPointKind::unstable;
    }
    if (!root.rational) {
        // Narrow until the interval is far below a unit in the last place of x and of p'(x).
        const Rational width(boost::multiprecision::cpp_int(1), boost::multiprecision::cpp_int(1) << 100);
        while (root.hi - root.lo > root.lo * width) root.halve();
    }
    point.x = toDouble(root.middle());
    if (aboveOne != 0 && belowMinusOne != 0) point.slope = toDouble(slope(root.middle()));
    return point;
}

// Every case, in multiprecision rationals.
MeanFieldPoints multiprecisionFixedPoints(const NeighbourhoodCounts& counts) {
    MeanFieldPoints result;
    const Polynomial p = meanFieldPolynomial(counts);
    const Polynomial excess = p - Polynomial({0, 1});
    if (excess.zero()) {
        result.identity = true;
        return result;
    }
    std::vector<Root> roots;
    Polynomial irrational = squareFree(excess);
    for (const Rational& r : rationalRoots(excess)) {
        roots.push_back({true, r, {}, r, r});
        irrational = divide(irrational, Polynomial({-r, 1})).quotient;
    }
    if (irrational.degree() >= 1) isolate(irrational, SturmChain(irrational), 0, 1, roots);
    for (Root& root : roots) result.points.push_back(judged(root, p));
    std::sort(result.points.begin(), result.points.end(), [](const FixedPoint& a, const FixedPoint& b) { return a.x < b.x; });
    return result;
}

}  // namespace

const char* kindName(FixedPointKind kind) {
    switch (kind) {
    case FixedPointKind::stable: return "stable";
    case FixedPointKind::unstable: return "unstable";
    case FixedPointKind::neutral: return "neutral";
    }
    return "";
}

MeanFieldPoints meanFieldFixedPoints(const RuleText& ruleText) {
    const NeighbourhoodCounts counts = neighbourhoodCounts(ruleText);
    if (std::optional<MeanFieldPoints> quick = dyadicFixedPoints(counts)) return *quick;
    return multiprecisionFixedPoints(counts);
}

MeanFieldPoints exactMeanFieldFixedPoints(const RuleText& ruleText) { return multiprecisionFixedPoints(neighbourhoodCounts(ruleText)); }

}  // namespace kesh::research
