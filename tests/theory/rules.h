#pragma once
// Rules the theory tests are built on, each a function of the nine-bit neighbourhood index
// (cell x-4 is bit 8, the centre bit 4, x+4 bit 0).
#include <functional>

#include "app/random.h"
#include "app/session.h"

namespace kesh::test {

inline void setRule(ProgramState& s, const std::function<bool(int)>& entry) {
    for (int k = 0; k < RULE_SIZE; ++k) s.ruleText[k] = entry(k) ? '1' : '0';
}
inline bool centreCopy(int k) { return (k >> 4) & 1; }
inline bool allZero(int) { return false; }
inline bool allOne(int) { return true; }

inline void setRandomRule(ProgramState& s, uint32_t seed) {
    Random random(seed);
    setRule(s, [&](int) { return random.rand() % 1000 < 500; });
}

}  // namespace kesh::test
