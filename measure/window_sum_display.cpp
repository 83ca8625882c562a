/*
 * Measures how often each window sum occurs while the ring evolves, and compares the result with
 * the two-parameter model. The measuring displays use measuredWindowSums as their accumulator and
 * turn it into fractions at the end. The comparison reads those fractions, so it means something
 * only after a measurement.
 */
#include "measure/window_sum_display.h"

#include "evolve/generation.h"
#include "measure/bar_row.h"
#include "measure/key_stop.h"
#include "measure/window_sum_model.h"
#include "plots/value_rows.h"
#include "plots/windows.h"

namespace kesh {

namespace {

// Ten values "k:v.vvv " on text row `row` (k = 0 ... 4) and the row below (k = 5 ... 9); a
// difference with negative values takes a third row rather than lose any.
void printWindowSums(Screen& screen, int row, const WindowSumDistribution& values) {
    printIndexedValues(screen, row, values);
}

// Sums of window counts into fractions of the windows seen; none seen leaves zeros.
void storeFractions(ProgramState& state, double windowsSeen) {
    for (double& v : state.measuredWindowSums) v = windowsSeen > 0.0 ? v / windowsSeen : 0.0;
}

}  // namespace

void measureWindowSums(Session& s, int16_t row0, int16_t length, int16_t generations) {
    ProgramState& state = s.state;
    buildRuleTable(state);
    state.measuredWindowSums.fill(0.0);
    int done = 0;
    // Each count is at most the 16384 windows of a full ring, which fits 16 bits.
    uint16_t hist[WINDOW_SUM_BINS];
    for (int g = 0; g < generations; ++g) {
        generationStep(state, length);
        countWindowSums(state.cells, length, WINDOW_SUM_BINS, hist);
        WindowSumDistribution counts{};
        for (int k = 0; k < WINDOW_SUM_BINS; ++k) {
            state.measuredWindowSums[k] += hist[k];
            counts[k] = hist[k];
        }
        drawBarRow(s.screen, row0 + g, barLengths(counts, COUNT_BAR_SCALE), 0);
        ++done;
        // The key is polled after the generation has been added and counted in done, so an
        // interrupted run still averages whole generations.
        if (keyStopsDisplay(s)) break;
    }
    WindowSumDistribution average{};
    // This needs the raw totals and must come before storeFractions, which overwrites them.
    for (int k = 0; k < WINDOW_SUM_BINS; ++k) average[k] = done > 0 ? state.measuredWindowSums[k] / done : 0.0;
    drawBarRow(s.screen, row0 + generations, barLengths(average, COUNT_BAR_SCALE), 1);
    // Every cell is the centre of one window, so 25 generations of 16384 cells divide the totals
    // by 409600.
    storeFractions(state, static_cast<double>(done) * length);
    printWindowSums(s.screen, 10, state.measuredWindowSums);
}

void measureWindowSumsAveraged(Session& s, int16_t row0, int16_t length, int16_t rowCount) {
    ProgramState& state = s.state;
    buildRuleTable(state);
    state.measuredWindowSums.fill(0.0);
    int done = 0;
    uint16_t hist[WINDOW_SUM_BINS];
    for (int r = 0; r < rowCount; ++r) {
        // acc starts afresh for each bar row while the ring carries on from the row before: a
        // rowCount of 10 covers 100 successive generations.
        WindowSumDistribution acc{};
        for (int g = 0; g < rowCount; ++g) {
            generationStep(state, length);
            countWindowSums(state.cells, length, WINDOW_SUM_BINS, hist);
            for (int k = 0; k < WINDOW_SUM_BINS; ++k) acc[k] += hist[k];
        }
        WindowSumDistribution mean{};
        for (int k = 0; k < WINDOW_SUM_BINS; ++k) mean[k] = acc[k] / rowCount;
        drawBarRow(s.screen, row0 + r, barLengths(mean, COUNT_BAR_SCALE), 1);
        // The totals take the sums rather than the row means, which is why the divisor below
        // includes rowCount as well as done.
        for (int k = 0; k < WINDOW_SUM_BINS; ++k) state.measuredWindowSums[k] += acc[k];
        ++done;
        if (keyStopsDisplay(s)) break;
    }
    storeFractions(state, static_cast<double>(done) * rowCount * length);
    printWindowSums(s.screen, 10, state.measuredWindowSums);
}

void compareWindowSums(Session& s, int16_t row0) {
    ProgramState& state = s.state;
    const double a = readMils(s);
    const double b = readMils(s);
    // The result can be ignored: an undefined model is all NaN, and the subtraction below carries
    // that into every printed difference.
    computeWindowSumModel(state, a, b);
    drawBarRow(s.screen, row0 + 5, barLengths(state.modelWindowSums, FRACTION_BAR_SCALE), 1);
    drawBarRow(s.screen, row0 + 10, barLengths(state.measuredWindowSums, FRACTION_BAR_SCALE), 1);
    WindowSumDistribution difference{};
    // Positive means the ring has more such windows than the model: 0.250 measured against 0.200
    // gives 0.050.
    for (int k = 0; k < WINDOW_SUM_BINS; ++k) difference[k] = state.measuredWindowSums[k] - state.modelWindowSums[k];
    printWindowSums(s.screen, 9, difference);
}

}  // namespace kesh
