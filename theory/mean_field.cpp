#include "theory/mean_field.h"

#include <bit>

#include "evolve/generation.h"

namespace kesh {

void buildMeanFieldCoef(ProgramState& s, const std::array<double, B_FACTOR_COUNT>& weights) {
    s.bernsteinCoef.fill(0.0);
    for (unsigned index = 0; index < RULE_SIZE; ++index)
        if (s.ruleText[index] == '1') s.bernsteinCoef[std::popcount(index)] += 1.0;
    for (int k = 0; k < B_FACTOR_COUNT; ++k) s.bernsteinCoef[k] *= weights[k];
}

void buildTwoStepCoef(ProgramState& s) {
    buildRuleTable(s);
    s.bernsteinCoef.fill(0.0);
    // Window bit 16 is the leftmost cell s0; the nine cells s_j ... s_j+8 are bits 16-j ... 8-j.
    for (unsigned window = 0; window < (1u << 17); ++window) {
        unsigned next = 0;
        for (int j = 0; j < 9; ++j) next = 2 * next + (s.ruleTable[(window >> (8 - j)) & 511] != 0);
        if (s.ruleText[next] == '1') s.bernsteinCoef[std::popcount(window)] += 1.0;
    }
}

double meanFieldValue(const ProgramState& s, double x, int blockCode) {
    const int n = meanFieldDegree(blockCode);
    if (n < 0 || n >= B_FACTOR_COUNT) return 0.0;
    const double q = 1.0 - x;
    // Term k is built as in the textbook loop: at step i = 1 ... n every term below i takes a
    // factor q and every other an x, so term k is x multiplied in k times, then q n - k times.
    // The weighted terms are summed for k = 0 ... n in that order.
    double sum = 0.0;
    for (int k = 0; k <= n; ++k) {
        double term = 1.0;
        for (int i = 1; i <= k; ++i) term *= x;
        for (int i = k + 1; i <= n; ++i) term *= q;
        sum += s.bernsteinCoef[k] * term;
    }
    return sum;
}

}  // namespace kesh
