/*
 * Fills a ProgramState with its start-up values; fields not set here, such as bi, keep what they
 * held.
 */
#include "state/program_state.h"

namespace kesh {

void setDefaults(ProgramState& s) {
    s.totalRule.fill('0');
    for (auto& row : s.bornLive) row.fill('0');
    s.lineCursorColumn = 20;
    s.lineCursorRow = 0;
    s.co = 1;
    s.dn = 1;
    s.pr = 500;
    s.pl = 500;
    s.mf = 0.05;
    s.bFactors.fill(1.0);
}

}  // namespace kesh
