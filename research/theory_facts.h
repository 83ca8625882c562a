#pragma once
// What the theories of the workbench say of a rule, from its table alone: λ and the rule's
// entropy, the mean-field polynomial with its fixed points, the n-block local-structure
// fixed points, the two-step polynomial and the pair approximation's attracting point. Each
// is computed by the workbench's own kernel; only the exact root finding (mean_field_points.h)
// and the iteration to a limit are added here. Pure: no screen, no keyboard.
#include <array>

#include "research/mean_field_points.h"
#include "state/program_state.h"
#include "theory/block_settling.h"
#include "theory/mean_field.h"

namespace kesh::research {

struct Lambda {
    double lambda = 0.0;       // fraction of the 512 entries that are 1
    double entropyBits = 0.0;  // of that two-state distribution
};
Lambda ruleLambda(const RuleText& ruleText);

// The mean-field polynomial's coefficients with every B factor 1, as the workbench starts.
BernsteinCoefficients plainMeanField(const RuleText& ruleText);

// The n-block local-structure map (n = 1 ... 5) iterated from equal block probabilities
// until a step changes the table by less than SETTLED_STEP (the sum of the changes of its
// blocks) or LOCAL_STRUCTURE_ITERATES steps are made. The workbench's charts stop far sooner,
// at their own thresholds; these are the values to as many digits as the map settles to.
constexpr double SETTLED_STEP = 1e-12;
constexpr int LOCAL_STRUCTURE_ITERATES = 10000;
struct LocalStructurePoint {
    int n = 0;
    BlockMarginals marginals;  // P(0), P(1); for n >= 2 also P(00) ... P(11)
    int iterates = 0;
    double step = 0.0;  // how far the last step moved the table
    bool settled = false;
    double density() const { return marginals.one[1]; }
};
LocalStructurePoint localStructurePoint(const RuleText& ruleText, int n);

// The pair approximation's map of (P(1), P(11)), each window weighed by its Markov estimate
// exactly (no weight dropped), iterated from (0.5, 0.25). Converged when a step moves the
// point by less than SETTLED_STEP (|change of P(1)| + |change of P(11)|); a cycle when the
// point comes back within that of where it was 2 ... PAIR_CYCLE_LIMIT steps before (a mixture
// of all-0 and all-1 lines that the rule swaps is one), or when, unsettled after PAIR_ITERATES
// steps with two-step moves all but stopped, it nears a fixed point of the two-step map that
// is no fixed point of the map (a 2-cycle neared only algebraically, as by rule 1); otherwise
// unsettled, with the size of the last step.
constexpr int PAIR_ITERATES = 10000;
constexpr int PAIR_CYCLE_LIMIT = 8;
struct PairPoint {
    double density = 0.0;
    double pair11 = 0.0;
    int iterates = 0;
    double step = 0.0;
    bool converged = false;
    int cycle = 0;  // the period of the cycle it runs round, 0 when none was found
};
PairPoint pairAttractor(const RuleText& ruleText);

}  // namespace kesh::research
