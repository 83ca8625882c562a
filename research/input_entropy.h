#pragma once
// Input entropy (Wuensche's measure of how a rule's table is used): at each generation, the
// Shannon entropy of the frequencies with which the ring looks up the 512 neighbourhoods,
// in bits and divided by 9, so 0 ... 1. Ordered rules come to look up few entries (low),
// chaotic ones many and steadily (high, little spread), complex ones swing between the two
// (a large spread). Pure.
#include <array>
#include <cstdint>
#include <vector>

#include "evolve/bit_ring.h"
#include "state/program_state.h"

namespace kesh::research {

// The moving average of the entropy over so many generations, as Wuensche smooths it.
constexpr int INPUT_ENTROPY_SMOOTHING = 10;

struct InputEntropy {
    double mean = 0;               // over the measured generations
    double deviation = 0;          // of the per-generation values about that mean
    double smoothedDeviation = 0;  // of the moving average over INPUT_ENTROPY_SMOOTHING generations
};

// The normalised entropy of neighbourhood counts over `cells` lookups.
double inputEntropyOf(const std::array<uint32_t, RULE_SIZE>& counts, int cells);

// One entropy a measured generation, then their statistics.
class InputEntropyMeter {
public:
    void add(const BitRing& ring);
    InputEntropy result() const;

private:
    std::vector<double> values_;
};

}  // namespace kesh::research
