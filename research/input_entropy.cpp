#include "research/input_entropy.h"

#include <algorithm>
#include <cmath>

#include "measure/cell_bits.h"

namespace kesh::research {

namespace {

struct MeanAndDeviation {
    double mean = 0, deviation = 0;
};

MeanAndDeviation statistics(const std::vector<double>& values) {
    MeanAndDeviation s;
    if (values.empty()) return s;
    for (double v : values) s.mean += v;
    s.mean /= static_cast<double>(values.size());
    double squares = 0;
    for (double v : values) squares += (v - s.mean) * (v - s.mean);
    s.deviation = std::sqrt(squares / static_cast<double>(values.size()));
    return s;
}

// q log2 q of the frequency q = c / cells of a count c, as the sum takes it.
double plogp(uint32_t c, int cells) {
    const double q = static_cast<double>(c) / cells;
    return q * std::log2(q);
}

// The terms of every count of a workbench-sized ring, made once: the same numbers the sum
// would compute, without a logarithm a bin.
const std::vector<double>& workbenchTerms() {
    static const std::vector<double> terms = [] {
        std::vector<double> t(RING_SIZE + 1, 0.0);
        for (uint32_t c = 1; c <= RING_SIZE; ++c) t[c] = plogp(c, RING_SIZE);
        return t;
    }();
    return terms;
}

}  // namespace

double inputEntropyOf(const std::array<uint32_t, RULE_SIZE>& counts, int cells) {
    double bits = 0;
    if (cells == RING_SIZE) {
        const std::vector<double>& terms = workbenchTerms();
        for (uint32_t c : counts)
            if (c != 0) bits -= terms[c];
    } else {
        for (uint32_t c : counts)
            if (c != 0) bits -= plogp(c, cells);
    }
    return bits / 9.0;
}

void InputEntropyMeter::add(const BitRing& ring) {
    std::array<uint32_t, RULE_SIZE> counts{};
    neighbourhoodCounts(ring, counts);
    values_.push_back(inputEntropyOf(counts, ring.length()));
}

InputEntropy InputEntropyMeter::result() const {
    const MeanAndDeviation plain = statistics(values_);
    // The average of each run of INPUT_ENTROPY_SMOOTHING generations (of all of them when fewer).
    const size_t width = std::min<size_t>(INPUT_ENTROPY_SMOOTHING, values_.size());
    std::vector<double> smoothed;
    double sum = 0;
    for (size_t k = 0; k < values_.size(); ++k) {
        sum += values_[k];
        // Drops the value that has left the window: 12 values at width 10 give 3 averages.
        if (k >= width) sum -= values_[k - width];
        if (k + 1 >= width) smoothed.push_back(sum / static_cast<double>(width));
    }
    return {plain.mean, plain.deviation, statistics(smoothed).deviation};
}

}  // namespace kesh::research
