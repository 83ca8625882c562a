#include "research/theory_facts.h"

#include <cmath>
#include <optional>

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

PairState twoSteps(const RuleText& ruleText, const PairState& pair) {
    return exactPairStep(ruleText, exactPairStep(ruleText, pair));
}

// A fixed point of the two-step map near `from`, by Newton's method (the Jacobian by forward
// differences; where it is nearly singular, as along a line of 2-cycles, the least-norm step),
// or nothing when none is found within the step limit. An orbit that nears a 2-cycle only
// algebraically, its two-step moves shrinking like 1/n^2, comes back within SETTLED_STEP of
// itself in no number of plain steps; this finds the point it approaches.
std::optional<PairState> twoStepFixedPoint(const RuleText& ruleText, PairState q) {
    constexpr int NEWTON_STEPS = 100;
    constexpr double H = 1e-7;
    for (int k = 0; k < NEWTON_STEPS; ++k) {
        const PairState g = twoSteps(ruleText, q);
        const double r[2] = {g[0] - q[0], g[1] - q[1]};
        if (std::fabs(r[0]) + std::fabs(r[1]) < SETTLED_STEP) return q;
        double j[2][2];
        for (int c = 0; c < 2; ++c) {
            PairState moved = q;
            moved[c] += H;
            const PairState gm = twoSteps(ruleText, moved);
            j[0][c] = (gm[0] - moved[0] - r[0]) / H;
            j[1][c] = (gm[1] - moved[1] - r[1]) / H;
        }
        const double det = j[0][0] * j[1][1] - j[0][1] * j[1][0];
        const double norm2 = j[0][0] * j[0][0] + j[0][1] * j[0][1] + j[1][0] * j[1][0] + j[1][1] * j[1][1];
        if (!(norm2 > 0.0)) return std::nullopt;
        PairState step;
        if (std::fabs(det) > 1e-6 * norm2) {
            step = {-(j[1][1] * r[0] - j[0][1] * r[1]) / det, -(j[0][0] * r[1] - j[1][0] * r[0]) / det};
        } else {
            step = {-(j[0][0] * r[0] + j[1][0] * r[1]) / norm2, -(j[0][1] * r[0] + j[1][1] * r[1]) / norm2};
        }
        q = {q[0] + step[0], q[1] + step[1]};
        if (!std::isfinite(q[0]) || !std::isfinite(q[1])) return std::nullopt;
    }
    return std::nullopt;
}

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
    // Unsettled, but with two-step moves that have all but stopped: the orbit nears a 2-cycle
    // (or a line of them) too slowly to come back within SETTLED_STEP; the two-step map's fixed
    // point close by names it.
    constexpr double NEARING = 1e-6, CLOSE_BY = 1e-2;
    if (!point.converged && point.cycle == 0 && path.size() > 3 && std::isfinite(path.back()[0]) &&
        std::isfinite(path.back()[1]) && distance(path.back(), path[path.size() - 3]) < NEARING)
        if (const auto q = twoStepFixedPoint(ruleText, path.back());
            q && distance(*q, path.back()) < CLOSE_BY && distance(exactPairStep(ruleText, *q), *q) >= SETTLED_STEP)
            point.cycle = 2;
    point.density = path.back()[0];
    point.pair11 = path.back()[1];
    return point;
}

}  // namespace kesh::research
