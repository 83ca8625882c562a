#pragma once
// What the theories of the workbench say of a rule, from its table alone: λ and the rule's
// entropy, the mean-field polynomial with its fixed points, the n-block local-structure
// fixed points, the two-step polynomial and the pair approximation's attracting point. Each
// is computed by the workbench's own kernel; only the root finding and the iteration to a
// limit are added here. Pure: no screen, no keyboard.
#include <array>
#include <vector>

#include "state/program_state.h"
#include "theory/block_settling.h"
#include "theory/mean_field.h"
#include "theory/pair_step.h"

namespace kesh::research {

struct Lambda {
    double lambda = 0.0;       // fraction of the 512 entries that are 1
    double entropyBits = 0.0;  // of that two-state distribution
};
Lambda ruleLambda(const RuleText& ruleText);

// The mean-field polynomial's coefficients with every B factor 1, as the workbench starts.
BernsteinCoefficients plainMeanField(const RuleText& ruleText);

// A fixed point x = p(x) in 0 ... 1 of the mean-field map, with the slope p'(x) there.
struct FixedPoint {
    double x = 0.0;
    double slope = 0.0;
    bool stable() const { return slope > -1.0 && slope < 1.0; }
};
// The roots of p(x) - x found by a sign change (or an exact zero) on 1000 equal steps of
// 0 ... 1, each narrowed by bisection to the last bit. A root where p(x) - x touches zero
// without changing sign is found only when it lies on a step.
std::vector<FixedPoint> meanFieldFixedPoints(const BernsteinCoefficients& coef);

// The n-block chart's end (n = 1 ... 5): P(1), P(11) and the iterates needed.
struct LocalStructurePoint {
    int n = 0;
    double density = 0.0;
    double pair11 = 0.0;
    int iterates = 0;
    bool settled = false;
};
LocalStructurePoint localStructurePoint(const RuleText& ruleText, int n);

// The pair approximation iterated from (P(1), P(11)) = (0.5, 0.25) until a step moves it by
// less than 1e-12 (or 10000 steps): the point it is drawn to.
struct PairPoint {
    double density = 0.0;
    double pair11 = 0.0;
    int iterates = 0;
    bool converged = false;
};
PairPoint pairAttractor(const RuleText& ruleText);

}  // namespace kesh::research
