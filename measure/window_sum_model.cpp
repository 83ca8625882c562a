/*
 * Computes the model's ten terms by recurrence, scales them to add up to 1, and measures their
 * distance from the measured sums. The map repeats this over a grid of parameters, using the
 * session's modelWindowSums as its work area, so any earlier model there is lost.
 */
#include "measure/window_sum_model.h"

#include <cmath>
#include <limits>

namespace kesh {

std::optional<WindowSumDistribution> windowSumModelTerms(double a, double b) {
    const double abar = 1.0 - a;
    const double bbar = 1.0 - b;
    const double n = 9.0;
    WindowSumDistribution m{};
    // The recurrence fixes only the ratios between terms, so the first may be any nonzero value.
    m[0] = 1.0;
    const double d1 = abar * (a * b + bbar / n);
    if (d1 == 0.0) return std::nullopt;
    // Sum 0 has no lower neighbour, so its balance gives m[1] directly. With a = 0.5 and b = 0
    // this is 0.5 / (0.5/9) = 9.
    m[1] = (1.0 - b * (1.0 - a * abar) - bbar * abar) / d1;
    for (int k = 1; k <= 8; ++k) {
        const double j = k;
        const double divisor = abar * (a * b + bbar * (j + 1.0) / n);
        if (divisor == 0.0) return std::nullopt;
        const double stay = 1.0 - b * (a * a + abar * abar) - bbar * ((j / n) * a + (1.0 - j / n) * abar);
        const double back = a * (b * abar + bbar * (1.0 - (j - 1.0) / n));
        // Each term follows from the two before it. Continuing with a = 0.5 and b = 0, k = 1 gives
        // (0.5·9 − 0.5·1) / (1/9) = 36, the binomial 1, 9, 36.
        m[k + 1] = (stay * m[k] - back * m[k - 1]) / divisor;
    }
    for (double v : m)
        if (!std::isfinite(v)) return std::nullopt;
    return m;
}

bool computeWindowSumModel(ProgramState& s, double a, double b) {
    const auto terms = windowSumModelTerms(a, b);
    double total = 0.0;
    if (terms)
        for (double v : *terms) total += v;
    if (!terms || total == 0.0 || !std::isfinite(total)) {
        s.modelWindowSums.fill(std::numeric_limits<double>::quiet_NaN());
        return false;
    }
    for (int k = 0; k < WINDOW_SUM_BINS; ++k) s.modelWindowSums[k] = (*terms)[k] / total;
    return true;
}

double windowModelDistance(const WindowSumDistribution& measured, const WindowSumDistribution& model) {
    double sum = 0.0;
    for (int k = 0; k < WINDOW_SUM_BINS; ++k) {
        const double d = measured[k] - model[k];
        sum += d * d;
    }
    return std::sqrt(sum);
}

// The limits must be tested in ascending order. Distance 0.1 gives colour 3 at (1, 1) and 0 at (1,
// 2), a mix of the bands on either side.
int fitBandColour(double distance, int i, int j) {
    const bool even = (i + j) % 2 == 0;
    auto dithered = [even](int x, int y) { return even ? x : y; };
    if (distance < 0.09) return 0;
    if (distance < 0.111) return dithered(3, 0);
    if (distance < 0.155) return 3;
    if (distance < 0.222) return dithered(2, 3);
    if (distance < 0.333) return 2;
    if (distance < 0.55) return dithered(1, 2);
    if (distance < 0.8) return 1;
    return dithered(0, 1);
}

void modelDistanceMap(ProgramState& s, ModelDistanceMap& map) {
    double a = 0.01;
    for (int i = 1; i <= MODEL_MAP_SIDE; ++i) {
        // b restarts for every a; both end near 0.99, short of the a = 1 where the model is
        // undefined.
        double b = 0.01;
        for (int j = 1; j <= MODEL_MAP_SIDE; ++j) {
            computeWindowSumModel(s, a, b);
            map[i - 1][j - 1] = windowModelDistance(s.measuredWindowSums, s.modelWindowSums);
            b += 0.01;
        }
        a += 0.01;
    }
}

}  // namespace kesh
