#include "workbench/parameter_keys.h"

#include "plots/plot.h"
#include "plots/windows.h"
#include "workbench/parameters.h"
#include "workbench/workbench.h"

namespace kesh {

void typeParameter(Session& s, int16_t& parameter) {
    parameter = s.keyboard.readNumber(0);
    showParameterSheet(s);
}

// A typed index beyond the 25 b factors has none to change: the keys that would change it
// then only show the sheet.
void typeBFactor(Session& s) {
    const double value = readMils(s);
    if (double* bx = currentBFactor(s.state)) *bx = value;
    showParameterSheet(s);
}

void stepBFactor(Session& s, int direction) {
    if (double* bx = currentBFactor(s.state)) *bx += direction * s.state.mf;
    showParameterSheet(s);
}

void stepBernsteinIndex(Session& s, int direction) {
    int16_t& bi = s.state.bi;
    markBernsteinIndex(s.screen, bi, 1);
    if (direction > 0 && bi < HIGHEST_STEPPED_INDEX) ++bi;
    if (direction < 0 && bi > 0) --bi;
    markBernsteinIndex(s.screen, bi, 2);
    showParameterSheet(s);
}

void scaleIncrement(Session& s, double factor) {
    s.state.mf *= factor;
    showParameterSheet(s);
}

void resetIncrementAndBFactors(Session& s) {
    resetBFactors(s.state);
    showParameterSheet(s);
}

}  // namespace kesh
