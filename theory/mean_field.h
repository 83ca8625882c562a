#pragma once
// The mean-field polynomial of the rule: cells independent, each 1 with probability x.
// bernsteinCoef[k] weighs x^k (1 - x)^(n - k); the coefficients are counts, not divided by
// binomial coefficients. Pure: no screen, no keyboard.
#include <array>

#include "state/program_state.h"

namespace kesh {

using BernsteinCoefficients = std::array<double, B_FACTOR_COUNT>;

// Degree of the polynomial of a block code: 2 gives 9 (one step), 3 gives 17 (two steps).
constexpr int meanFieldDegree(int blockCode) { return 8 * blockCode - 7; }

// Entry k = weights[k] × the number of neighbourhoods with k ones that the rule maps to '1';
// every other entry 0.
BernsteinCoefficients meanFieldCoefficients(const RuleText& ruleText, const BernsteinCoefficients& weights);
// bernsteinCoef from the state's ruleText.
void buildMeanFieldCoef(ProgramState& s, const std::array<double, B_FACTOR_COUNT>& weights);

// Entry k = the number of the 2^17 windows of seventeen cells with k ones whose centre is 1
// two generations later under the plain one-dimensional rule (dn, co and the b factors play
// no part).
BernsteinCoefficients twoStepCoefficients(const RuleText& ruleText);
// bernsteinCoef from the state's ruleText; refreshes ruleTable first.
void buildTwoStepCoef(ProgramState& s);

// The polynomial of degree meanFieldDegree(blockCode) at x. Only block codes 2 and 3 occur;
// a code whose degree leaves 0 ... 24 gives 0.
double meanFieldValue(const BernsteinCoefficients& coef, double x, int blockCode);
// The same from the state's bernsteinCoef.
double meanFieldValue(const ProgramState& s, double x, int blockCode);

}  // namespace kesh
