#include "theory/mean_field.h"

#include <bit>

#include "evolve/generation.h"
#include "evolve/kernel_choice.h"
#include "rules/rule_conversions.h"

namespace kesh {

BernsteinCoefficients meanFieldCoefficients(const RuleText& ruleText, const BernsteinCoefficients& weights) {
    BernsteinCoefficients coef{};
    for (int index = 0; index < RULE_SIZE; ++index)
        if (ruleText[index] == '1') coef[cellOnes(index)] += 1.0;
    for (int k = 0; k < B_FACTOR_COUNT; ++k) coef[k] *= weights[k];
    return coef;
}

void buildMeanFieldCoef(ProgramState& s, const std::array<double, B_FACTOR_COUNT>& weights) {
    s.bernsteinCoef = meanFieldCoefficients(s.ruleText, weights);
}

KESH_POPCOUNT_CLONES BernsteinCoefficients twoStepCoefficients(const RuleText& ruleText) {
    // The first generation reads the numeric table, as the step does (ruleText - '0').
    const RuleEntries table = ruleEntriesOf(ruleText);
    BernsteinCoefficients coef{};
    // Window bit 16 is the leftmost cell s0; the nine cells s_j ... s_j+8 are bits 16-j ... 8-j.
    for (unsigned window = 0; window < (1u << 17); ++window) {
        unsigned next = 0;
        for (int j = 0; j < 9; ++j) next = 2 * next + (table[(window >> (8 - j)) & 511] != 0);
        if (ruleText[next] == '1') coef[std::popcount(window)] += 1.0;
    }
    return coef;
}

void buildTwoStepCoef(ProgramState& s) {
    buildRuleTable(s);
    s.bernsteinCoef = twoStepCoefficients(s.ruleText);
}

double meanFieldValue(const BernsteinCoefficients& coef, double x, int blockCode) {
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
        sum += coef[k] * term;
    }
    return sum;
}

double meanFieldValue(const ProgramState& s, double x, int blockCode) { return meanFieldValue(s.bernsteinCoef, x, blockCode); }

}  // namespace kesh
