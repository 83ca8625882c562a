/*
 * Turns the raw counts of a census into fractions of the ring, keeps running sums of the
 * single-cell fractions over generations, and derives λ and the entropies from one generation's
 * fractions.
 */
#include "measure/density_moments.h"

#include <algorithm>
#include <cmath>

#include "measure/entropy.h"

namespace kesh {

CensusFrequencies censusFrequencies(const RingCensus& census, int length) {
    const double perCell = 1.0 / length;
    CensusFrequencies f;
    for (int c = 0; c < 2; ++c) {
        f.single[c] = census.count[c] * perCell;
        for (int d = 0; d < 2; ++d) f.pair[c][d] = census.pair[c][d] * perCell;
    }
    return f;
}

void DensityMoments::add(const CensusFrequencies& f) {
    for (int c = 0; c < 2; ++c) {
        sum_[c] += f.single[c];
        sumSq_[c] += f.single[c] * f.single[c];
    }
    ++generations_;
}

// Needs at least one add() before it: with generations_ at 0 this divides 0.0 by 0 and gives NaN.
double DensityMoments::mean(int state) const { return sum_[state] / generations_; }

double DensityMoments::deviation(int state) const {
    const double m = mean(state);
    // Rounding can leave a constant density a variance a hair below zero.
    return std::sqrt(std::max(0.0, sumSq_[state] / generations_ - m * m));
}

// A cell in neither state raises λ too, since only the zeros are subtracted.
double measuredLambda(const CensusFrequencies& f) { return 1.0 - f.single[0]; }

double singleEntropyBits(const CensusFrequencies& f) { return entropyBits(f.single); }

// Halved because a pair covers two cells: four equally likely pairs give 2 bits, so 1 bit per
// cell.
double pairEntropyBits(const CensusFrequencies& f) {
    const double pairs[] = {f.pair[0][0], f.pair[0][1], f.pair[1][0], f.pair[1][1]};
    return entropyBits(pairs) / 2.0;
}

}  // namespace kesh
