/*
 * Turns one key into one action on the shared session. The loop echoes the key, calls in here and
 * then redraws the status row, so a command that changes ruleText needs no redraw of its own. What
 * a command leaves in the program state is what later ones use: a rule made by 'f' is the one 'x'
 * then draws. For 'z', '&', 'c', 'C', 'd' and 'D' further input is read as an argument, before the
 * called function starts.
 */
#include "workbench/command_table.h"

#include "line/line.h"
#include "measure/apriori_display.h"
#include "measure/density_plots.h"
#include "measure/monte_carlo.h"
#include "measure/quadratic_map.h"
#include "measure/sample_evolutions.h"
#include "measure/window_model_plots.h"
#include "measure/window_sum_display.h"
#include "plots/plot.h"
#include "plots/windows.h"
#include "rules/rule_tables.h"
#include "theory/block_bar_chart.h"
#include "theory/density_return_map.h"
#include "theory/mean_field_curves.h"
#include "theory/mean_field_iterates.h"
#include "theory/pair_flow_graph.h"
#include "workbench/parameter_keys.h"
#include "workbench/workbench.h"

namespace kesh {

namespace {

// '/': a fresh graphics screen; the sheet is not written again.
void clearScreen(Session& s) {
    // The same mode and palette, in the same order, as the loop sets on a fresh entry. The program
    // state is untouched, so '!' can bring the sheet back with its values.
    s.screen.setVideoMode(4);
    s.screen.setPalette(2);
}

}  // namespace

// One line per key; a key without a line does nothing but its echo.
void runWorkbenchCommand(Session& s, int key) {
    ProgramState& state = s.state;
    switch (key) {
        // The screen.
        case '?': showWorkbenchHelp(s); break;
        case '!': showParameterSheet(s); break;
        case '/': clearScreen(s); break;
        // The second key is handed on as the window letter, like the 'm' that other commands pass.
        case 'z': clearWorkbenchWindow(s, s.keyboard.readKey()); break;
        case '+': s.screen.setPalette(1); break;
        case '-': s.screen.setPalette(2); break;

        // The parameters.
        case 'B': typeParameter(s, state.pl); break;
        case 'F': typeParameter(s, state.pr); break;
        case 'o': typeParameter(s, state.co); break;
        case 'O': typeParameter(s, state.dn); break;
        // Stored without a range check: after 30, currentBFactor returns nullptr and 'X', Right
        // and Left change nothing until bi is back in range.
        case 'I': typeParameter(s, state.bi); break;
        case 'X': typeBFactor(s); break;
        case keys::RIGHT: stepBFactor(s, +1); break;
        case keys::LEFT: stepBFactor(s, -1); break;
        // If bi was typed as 30, Up leaves it there, while Down counts 29, 28 and so on.
        case keys::UP: stepBernsteinIndex(s, +1); break;
        case keys::DOWN: stepBernsteinIndex(s, -1); break;
        // Halving and doubling undo each other: 0.05 becomes 0.025 and then 0.05 again.
        case keys::CTRL_LEFT: scaleIncrement(s, 0.5); break;
        case keys::CTRL_RIGHT: scaleIncrement(s, 2.0); break;
        case keys::ESC: resetIncrementAndBFactors(s); break;

        // The line and the rule; nothing is redrawn (the status row shows the rule next).
        case 'b': randomLine(state, s.random, state.pl); break;
        // Only ruleText is handed over to be filled; code that works from ruleTable has to refresh
        // it first, as buildTwoStepCoef does.
        case 'f': randomDigits(s.random, state.ruleText.data(), state.pr, RULE_SIZE); break;

        // A priori estimates, entropy and the quadratic map.
        case 'a': showAprioriEstimates(s, 3); break;
        case 'h': plotEntropyCurve(s, 219, 0, 100); break;
        case '*': showBernsteinCoeffs(s); break;
        case '#': fitQuadraticMap(s); break;

        // Monte Carlo measurements and sample evolutions.
        case 'm': runMonteCarlo(s, 1, 2); break;
        case 'M': runMonteCarlo(s, 50, 1); break;
        case 'g': plotDensityPairs(s, 50, 1, 2); break;
        case 'G': plotDensityPairs(s, 200, 1, 1); break;
        case '.': plotDensityPairs(s, 1, 1, 2); break;
        case 'S': plotDensityPairs(s, 50, 2, 2); break;
        case 's': plotDensityPairs(s, 50, 3, 2); break;
        case 'p': drawPlotFrame(s.screen, 109, 0, 100, 3); plotDensityTrace(s, 100, 0); break;
        case 'P': drawPlotFrame(s.screen, 0, 0, 100, 3); plotDensityHistogram(s, 1000, 0); break;
        case 'e': showEvolutionStrip(s); break;
        case 'E': showSectionSnapshots(s); break;

        // Window sums and their two-parameter model.
        case 'n': clearWorkbenchWindow(s, 'm'); measureWindowSums(s, 24, RING_SIZE, 25); break;
        case 'N': clearWorkbenchWindow(s, 'm'); measureWindowSumsAveraged(s, 24, RING_SIZE, 10); break;
        case '&': plotWindowModelCurve(s, 100, readMils(s)); break;
        // Eleven curves in one go, with parameters 0, 0.0999, 0.1998 and so on; the last is 0.999,
        // so 1 itself is never passed.
        case '$': for (int k = 0; k <= 10; ++k) plotWindowModelCurve(s, 100, k * 0.0999); break;
        case '%': clearWorkbenchWindow(s, 'm'); compareWindowSums(s, 24); break;
        case 'K': plotWindowModelFit(s); break;

        // Mean-field maps, their iterates and orbits.
        case 'x': selfConsistentCurve(s, 100); break;
        case 'y': twoStepCurve(s, 100); break;
        // The typed number is in thousandths: 300 starts at density 0.3, and the count of 8 plots
        // nine points.
        case 'c': meanFieldOrbit(s, s.keyboard.readNumber(0), 8, 3); break;
        case 'C': meanFieldSeries(s, s.keyboard.readNumber(0), 0); break;
        case 'd': meanFieldSeries(s, s.keyboard.readNumber(0), 2500); break;
        // 50000 is beyond the int16_t limit of 32767, which is why the transient parameter is
        // uint16_t.
        case 'D': meanFieldSeries(s, s.keyboard.readNumber(0), 50000); break;
        // The four keys 'i' to 'l' draw two to five compositions. They do not clear the box, so
        // curves from successive keys lie over each other.
        case 'i': iteratedCurve(s, 100, 2, 3); break;
        case 'j': iteratedCurve(s, 100, 3, 2); break;
        case 'k': iteratedCurve(s, 100, 4, 3); break;
        case 'l': iteratedCurve(s, 100, 5, 3); break;

        // Return-map fits, the two-block graph and the n-block bar charts.
        case 'L': densityReturnMap(s, 50, 2); break;
        case 'H': densityReturnMap(s, 3, 2); break;
        // A spacing of 1/100 gives 99 × 99 = 9801 points, each followed by a keyboard poll.
        case 't': pairFlowGraph(s, 100); break;
        case '1': clearWorkbenchWindow(s, 'm'); blockBarChart(s, 1, 24, 300, 48); break;
        case '2': clearWorkbenchWindow(s, 'm'); blockBarChart(s, 2, 24, 300, 48); break;
        case '3': clearWorkbenchWindow(s, 'm'); blockBarChart(s, 3, 24, 300, 48); break;
        case '4': clearWorkbenchWindow(s, 'm'); blockBarChart(s, 4, 24, 300, 48); break;
        case '5': clearWorkbenchWindow(s, 'm'); blockBarChart(s, 5, 24, 300, 48); break;

        default: break;
    }
}

}  // namespace kesh
