#pragma once
// Small rules for the measurement tests.
#include "tests/support/workbench_fixtures.h"

namespace kesh::test {

inline int zeroRule(int) { return 0; }
inline int identityRule(int k) { return (k >> 4) & 1; }
inline int shiftRightRule(int k) { return (k >> 5) & 1; }  // copies x-1: the ring moves right

}  // namespace kesh::test
