#include "evolve/generation.h"

#include <algorithm>

#include "evolve/lattice_step.h"
#include "evolve/ring_step.h"
#include "evolve/step_rule.h"
#include "evolve/write_back.h"

namespace kesh {

void buildRuleTable(ProgramState& s) { s.ruleTable = ruleEntriesOf(s.ruleText); }

void generationStep(ProgramState& s, int16_t n) {
    generationStep(s.ruleTable, s.cells.data(), s.nextCells.data(), n, s.dn, s.co);
}

void generationStep(const RuleEntries& ruleTable, uint8_t* cells, uint8_t* nextCells, int16_t n, int16_t dn,
                    int16_t co) {
    // The ring has RING_SIZE cells; a larger n would read and write past it.
    const int cellCount = std::min<int>(n, RING_SIZE);
    if (dn == 1) {
        if (cellCount <= 0) return;
        const StepRule& rule = stepRuleFor(ruleTable);
        if (co == 1) return ringStepInPlace(cells, nextCells, cellCount, rule);
        ringNextGeneration(cells, nextCells, cellCount, rule);
        writeBack(cells, nextCells, cellCount, co);
        return;
    }
    if (cellCount < RING_SIZE) return;
    if (latticeNextGeneration(dn, cells, nextCells, stepRuleFor(ruleTable)))
        std::copy(nextCells, nextCells + RING_SIZE, cells);
}

// Axis sizes are powers of two, so masking is the wrap-around modulo, for any coordinate.
int16_t index2d(int x, int y) { return static_cast<int16_t>((x & 127) + 128 * (y & 127)); }

int16_t index3d(int x, int y, int z) { return static_cast<int16_t>((x & 31) + 32 * (y & 31) + 1024 * (z & 15)); }

int16_t index4d(int a, int b, int c, int d) {
    return static_cast<int16_t>((a & 15) + 16 * (b & 7) + 128 * (c & 15) + 2048 * (d & 7));
}

}  // namespace kesh
