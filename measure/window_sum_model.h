#pragma once
#include <array>
#include <optional>

#include "measure/window_sums.h"
#include "state/program_state.h"

namespace kesh {

using WindowSumDistribution = std::array<double, WINDOW_SUM_BINS>;

// The two-parameter model of the nine-cell window sums, before normalisation: a is the
// density of 1s; b = 0 gives the binomial distribution of nine independent cells, b = 1 the
// uniform one. None when a divisor of the recurrence is zero (a = 1, or a = 0 with b = 1, and
// some b outside 0 ... 1) or a term is not finite.
std::optional<WindowSumDistribution> windowSumModelTerms(double a, double b);

// Fills s.modelWindowSums with the normalised model. When the model is undefined (no terms,
// or terms that add up to zero or to no finite number) every entry is NaN, which prints as
// "nan" and is drawn as nothing; returns false then.
bool computeWindowSumModel(ProgramState& s, double a, double b);

// √Σ (measured − model)² over the ten sums.
double windowModelDistance(const WindowSumDistribution& measured, const WindowSumDistribution& model);

// The colour of the fit map for a distance; a dithered band takes its first colour when
// i + j is even. NaN falls in the last band.
int fitBandColour(double distance, int i, int j);

// The distance of the model from s.measuredWindowSums over the parameter square: entry
// [i−1][j−1] for a = 0.01·i and b = 0.01·j, i, j = 1 ... 99, both stepped as running sums.
// Leaves s.modelWindowSums at the model of the last point.
constexpr int MODEL_MAP_SIDE = 99;
using ModelDistanceMap = std::array<std::array<double, MODEL_MAP_SIDE>, MODEL_MAP_SIDE>;
void modelDistanceMap(ProgramState& s, ModelDistanceMap& map);

}  // namespace kesh
