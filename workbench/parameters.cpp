/*
 * Checks bi before indexing bFactors; callers must test the returned pointer before using it.
 */
#include "workbench/parameters.h"

namespace kesh {

double* currentBFactor(ProgramState& s) {
    if (s.bi < 0 || s.bi >= B_FACTOR_COUNT) return nullptr;
    return &s.bFactors[s.bi];
}

void resetBFactors(ProgramState& s) {
    s.bFactors.fill(1.0);
    s.mf = DEFAULT_MF;
}

}  // namespace kesh
