#pragma once
#include <cstdint>

#include "state/program_state.h"

namespace kesh {

// The numeric rule the step reads: entry k is rule[k] - '0'.
inline RuleEntries ruleEntriesOf(const RuleText& rule) {
    RuleEntries table;
    for (int k = 0; k < RULE_SIZE; ++k) table[k] = static_cast<uint8_t>(rule[k] - '0');
    return table;
}

// ruleTable = ruleEntriesOf(ruleText). Callers rebuild it before each series of steps.
void buildRuleTable(ProgramState& s);

// One generation of the first n cells (every caller passes RING_SIZE) in the geometry dn and,
// in one dimension, written back by the scheme co. The new generation is left in nextCells.
void generationStep(ProgramState& s, int16_t n);
// The same on a ring of its own: cells and nextCells hold RING_SIZE bytes each, ruleTable
// is the numeric rule; the state's version passes its own.
void generationStep(const RuleEntries& ruleTable, uint8_t* cells, uint8_t* nextCells, int16_t n, int16_t dn,
                    int16_t co);

// Ring index of a lattice point, every coordinate wrapped around its axis.
int16_t index2d(int x, int y);                // 128 x 128
int16_t index3d(int x, int y, int z);         // 32 x 32 x 16
int16_t index4d(int a, int b, int c, int d);  // 16 x 8 x 16 x 8

}  // namespace kesh
