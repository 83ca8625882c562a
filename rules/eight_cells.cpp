#include "rules/eight_cells.h"

#include "rules/rule_conversions.h"

namespace kesh {

std::vector<uint8_t> eightCellTable(const RuleEntries& ruleTable) {
    // The neighbourhood index holds cell x-4 in its highest bit; a packed window, lowest.
    uint8_t byWindow[RULE_SIZE];
    for (int w = 0; w < RULE_SIZE; ++w) byWindow[w] = ruleTable[mirrorIndex(w)] == 1 ? 1 : 0;
    // Four cells from twelve, then eight from sixteen as two fours side by side.
    uint8_t fourCells[4096];
    for (int w = 0; w < 4096; ++w)
        fourCells[w] = static_cast<uint8_t>(byWindow[w & 511] | byWindow[(w >> 1) & 511] << 1 |
                                            byWindow[(w >> 2) & 511] << 2 | byWindow[(w >> 3) & 511] << 3);
    // Entry w = (high << 4 | low4) is fourCells[w & 0xFFF] beside fourCells[high]: sixteen
    // entries share their upper four cells, and their lower ones are a row of fourCells.
    std::vector<uint8_t> table(1 << 16);
    uint8_t* out = table.data();
    for (int high = 0; high < 4096; ++high) {
        const auto upper = static_cast<uint8_t>(fourCells[high] << 4);
        const uint8_t* lower = fourCells + (high & 0xFF) * 16;
        for (int low4 = 0; low4 < 16; ++low4) *out++ = static_cast<uint8_t>(lower[low4] | upper);
    }
    return table;
}

}  // namespace kesh
