#include "research/theory_facts.h"

#include <cmath>

#include "measure/apriori.h"
#include "measure/entropy.h"
#include "theory/pair_step.h"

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

// The map keeps the sum of a table at 1, but rounding does not: under the 1-block map a sum s
// becomes s^9, so an error of one unit in the last place would grow to swamp the table within
// some twenty steps.
BlockTable normalized(int n, BlockTable p) {
    double sum = 0.0;
    for (int b = 0; b < blockCount(n); ++b) sum += p[b];
    for (int b = 0; b < blockCount(n); ++b) p[b] /= sum;
    return p;
}

double distance(int n, const BlockTable& p, const BlockTable& q) {
    double sum = 0.0;
    for (int b = 0; b < blockCount(n); ++b) sum += std::fabs(p[b] - q[b]);
    return sum;
}

PairState exactPairStep(const RuleText& ruleText, const PairState& pair) {
    const double g = pair[0], e = pair[1];
    const BlockTable next = normalized(2, blockMap(ruleText, 2, BlockTable{1.0 - 2.0 * g + e, g - e, g - e, e}));
    return {next[2] + next[3], next[3]};
}

double distance(const PairState& a, const PairState& b) { return std::fabs(a[0] - b[0]) + std::fabs(a[1] - b[1]); }

}  // namespace

LocalStructurePoint localStructurePoint(const RuleText& ruleText, int n) {
    LocalStructurePoint point;
    point.n = n;
    if (n < 1 || n > MAX_BLOCK_LENGTH) return point;
    BlockTable p = equalBlocks(n);
    while (point.iterates < LOCAL_STRUCTURE_ITERATES && !point.settled) {
        const BlockTable q = normalized(n, blockMap(ruleText, n, p));
        point.step = distance(n, p, q);
        point.settled = point.step < SETTLED_STEP;
        p = q;
        ++point.iterates;
    }
    point.marginals = blockMarginals(n, p);
    return point;
}

PairPoint pairAttractor(const RuleText& ruleText) {
    std::vector<PairState> path = {{0.5, 0.25}};
    PairPoint point;
    while (point.iterates < PAIR_ITERATES) {
        const PairState next = exactPairStep(ruleText, path.back());
        point.step = distance(next, path.back());
        ++point.iterates;
        path.push_back(next);
        if (!std::isfinite(next[0]) || !std::isfinite(next[1])) break;
        if (point.step < SETTLED_STEP) {
            point.converged = true;
            break;
        }
        for (int period = 2; period <= PAIR_CYCLE_LIMIT && point.cycle == 0; ++period)
            if (path.size() > static_cast<size_t>(period) && distance(next, path[path.size() - 1 - period]) < SETTLED_STEP)
                point.cycle = period;
        if (point.cycle) break;
    }
    point.density = path.back()[0];
    point.pair11 = path.back()[1];
    return point;
}

}  // namespace kesh::research
