#include "theory/pair_step.h"

#include <bit>

namespace kesh {

void pairStep(const ProgramState& s, PairState& pair) { pairStep(s.ruleText, pair); }

void pairStep(const RuleText& ruleText, PairState& pair) {
    const double g = pair[0];
    const double e = pair[1];
    const double twoBlock[2][2] = {{1.0 - 2.0 * g + e, g - e}, {g - e, e}};
    const double oneBlock[2] = {1.0 - g, g};
    double next[2][2] = {{0.0, 0.0}, {0.0, 0.0}};

    // Windows in ascending order share their leading cells, so the running products of pairs
    // (w[k] up to cell k) and interior cells (v[k], cells 1 ... k) are kept per prefix and only
    // redone from the first cell that changed. Each is still the left-to-right product.
    double w[10] = {};
    double v[9] = {};
    int cell[10] = {};
    for (unsigned window = 0; window < 1024; ++window) {
        // The first cell that differs from the previous window (cell k is bit 9 - k).
        const int first = window == 0 ? 0 : 10 - std::bit_width(window ^ (window - 1));
        for (int k = first; k < 10; ++k) {
            cell[k] = (window >> (9 - k)) & 1;
            if (k == 1) {
                w[1] = twoBlock[cell[0]][cell[1]];
                v[1] = oneBlock[cell[1]];
            } else if (k >= 2) {
                w[k] = w[k - 1] * twoBlock[cell[k - 1]][cell[k]];
                if (k <= 8) v[k] = v[k - 1] * oneBlock[cell[k]];
            }
        }
        const double probability = v[8] > 0.0001 ? w[9] / v[8] : 0.0;
        const int a = ruleText[window >> 1] == '1';
        const int b = ruleText[window & 511] == '1';
        next[a][b] += probability;
    }
    pair[0] = next[1][0] + next[1][1];
    pair[1] = next[1][1];
}

}  // namespace kesh
