#pragma once
// The state several step benchmarks run: a random rule (chaotic, the hardest to compress) on a
// random line, the same every run, its numeric table built.
#include "evolve/generation.h"
#include "state/program_state.h"
#include "state/random.h"

namespace kesh {

inline ProgramState randomProgramState() {
    ProgramState s;
    setDefaults(s);
    Random random(12345);
    for (char& entry : s.ruleText) entry = static_cast<char>('0' + (random.rand() & 1));
    for (uint8_t& cell : s.cells) cell = static_cast<uint8_t>(random.rand() & 1);
    buildRuleTable(s);
    return s;
}

}  // namespace kesh
