#pragma once
// The rule read eight cells at a time, for steps that keep the cells packed as bits. Pure: no
// screen, no keyboard.
#include <cstdint>
#include <vector>

#include "state/program_state.h"

namespace kesh {

// 65536 entries: entry w, whose bit b is the cell at p - 4 + b (the sixteen cells p - 4 ...
// p + 11), holds the next states of the cells p ... p + 7 in bits 0 ... 7. A rule entry
// counts as 1 only when it holds exactly 1, as in the byte step.
std::vector<uint8_t> eightCellTable(const RuleEntries& ruleTable);

}  // namespace kesh
