#pragma once
// What the Monte Carlo measurement makes of the censuses of successive generations: the
// frequencies of the last one, and the mean and spread of the single-cell frequencies over
// all of them. Pure: no screen, no keyboard.
#include <array>

#include "measure/ring_census.h"

namespace kesh {

// A census as fractions of the ring: counts × 1/length.
struct CensusFrequencies {
    std::array<double, 2> single{};
    std::array<std::array<double, 2>, 2> pair{};
};
CensusFrequencies censusFrequencies(const RingCensus& census, int length = RING_SIZE);

// Running sums of the single-cell frequencies and their squares, one generation at a time.
class DensityMoments {
public:
    void add(const CensusFrequencies& f);
    int generations() const { return generations_; }
    // sum / generations, and √(mean of squares − mean²) (a rounding hair below 0 taken as 0).
    double mean(int state) const;
    double deviation(int state) const;

private:
    std::array<double, 2> sum_{};
    std::array<double, 2> sumSq_{};
    int generations_ = 0;
};

// λ of a measured generation, 1 − freq(0); the entropies of its cells and of its pairs in
// bits per cell (the pair entropy halved).
double measuredLambda(const CensusFrequencies& f);
double singleEntropyBits(const CensusFrequencies& f);
double pairEntropyBits(const CensusFrequencies& f);

}  // namespace kesh
