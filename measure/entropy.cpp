#include "measure/entropy.h"

#include <cmath>
#include <numbers>

namespace kesh {

double pLogP(double p) { return p == 0.0 ? 0.0 : p * std::log(p); }

double entropyNats(std::span<const double> probabilities) {
    double sum = 0.0;
    for (double p : probabilities) sum += pLogP(p);
    return 0.0 - sum;  // +0 for a certain outcome, so that it never prints as -0.000
}

double entropyBits(std::span<const double> probabilities) {
    return entropyNats(probabilities) / std::numbers::ln2;
}

}  // namespace kesh
