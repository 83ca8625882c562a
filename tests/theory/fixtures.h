#pragma once
// Rules for the theory tests. Rules are functions of the nine-bit
// neighbourhood index (cell x-4 is bit 8, the centre bit 4, x+4 bit 0).
#include "tests/support/workbench_fixtures.h"

namespace kesh::test {

// The state as start-up's defaults leave it, before any rule or line.
inline ProgramState fresh() {
    ProgramState s;
    setDefaults(s);
    return s;
}

inline bool centreCopy(int k) { return (k >> 4) & 1; }
inline bool allZero(int) { return false; }
inline bool allOne(int) { return true; }

inline void setRandomRule(ProgramState& s, uint32_t seed) {
    Random random(seed);
    setRule(s, [&](int) { return random.rand() % 1000 < 500; });
}

}  // namespace kesh::test
