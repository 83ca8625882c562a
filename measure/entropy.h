#pragma once
#include <span>

namespace kesh {

// p·ln p, taking 0·ln 0 as 0 so that an impossible outcome adds nothing.
double pLogP(double p);

// −Σ p·ln p over a distribution, in nats.
double entropyNats(std::span<const double> probabilities);

// The same in bits (divided by ln 2).
double entropyBits(std::span<const double> probabilities);

}  // namespace kesh
