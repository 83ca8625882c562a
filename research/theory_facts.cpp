#include "research/theory_facts.h"

#include <cmath>

#include "measure/apriori.h"
#include "measure/entropy.h"

namespace kesh::research {

Lambda ruleLambda(const RuleText& ruleText) {
    const AprioriCounts counts = aprioriCounts(ruleText);
    const double p[] = {counts.count[0] / 512.0, counts.count[1] / 512.0};
    // As the workbench prints them: λ = 1 - p0, the entropy of (p0, p1) in bits.
    return {1.0 - p[0], entropyBits(p)};
}

BernsteinCoefficients plainMeanField(const RuleText& ruleText) {
    BernsteinCoefficients ones;
    ones.fill(1.0);
    return meanFieldCoefficients(ruleText, ones);
}

namespace {

double excess(const BernsteinCoefficients& coef, double x) { return meanFieldValue(coef, x, 2) - x; }

double slopeAt(const BernsteinCoefficients& coef, double x) {
    const double h = 1e-6;
    return (meanFieldValue(coef, x + h, 2) - meanFieldValue(coef, x - h, 2)) / (2 * h);
}

}  // namespace

std::vector<FixedPoint> meanFieldFixedPoints(const BernsteinCoefficients& coef) {
    constexpr int STEPS = 1000;
    std::vector<FixedPoint> points;
    double a = 0.0, fa = excess(coef, a);
    if (fa == 0.0) points.push_back({a, slopeAt(coef, a)});
    for (int i = 1; i <= STEPS; ++i) {
        const double b = static_cast<double>(i) / STEPS, fb = excess(coef, b);
        if (fb == 0.0) {
            points.push_back({b, slopeAt(coef, b)});
        } else if (fa != 0.0 && (fa < 0.0) != (fb < 0.0)) {
            double lo = a, hi = b, flo = fa;
            for (int k = 0; k < 80 && lo < hi; ++k) {
                const double mid = 0.5 * (lo + hi);
                if (mid <= lo || mid >= hi) break;
                const double fm = excess(coef, mid);
                if (fm == 0.0) lo = hi = mid;
                else if ((fm < 0.0) == (flo < 0.0)) lo = mid, flo = fm;
                else hi = mid;
            }
            const double x = 0.5 * (lo + hi);
            points.push_back({x, slopeAt(coef, x)});
        }
        a = b;
        fa = fb;
    }
    return points;
}

LocalStructurePoint localStructurePoint(const RuleText& ruleText, int n) {
    const BlockFixedPoint end = settleBlocks(ruleText, n);
    const BlockMarginals m = blockMarginals(n, end.p);
    LocalStructurePoint point{n, m.one[1], n >= 2 ? m.two[3] : m.one[1] * m.one[1], end.iterates, end.settled};
    return point;
}

PairPoint pairAttractor(const RuleText& ruleText) {
    PairState pair = {0.5, 0.25};
    PairPoint point;
    for (int k = 1; k <= 10000; ++k) {
        const PairState before = pair;
        pairStep(ruleText, pair);
        point.iterates = k;
        if (!std::isfinite(pair[0]) || !std::isfinite(pair[1])) break;
        if (std::fabs(pair[0] - before[0]) + std::fabs(pair[1] - before[1]) < 1e-12) {
            point.converged = true;
            break;
        }
    }
    point.density = pair[0];
    point.pair11 = pair[1];
    return point;
}

}  // namespace kesh::research
