#pragma once
// The line editor's reading of a window of the ring as a space-time diagram: row r + 1 of a
// window `columns` wide is the generation after row r, each row a ring of `columns` cells.
// Pure: no screen, no keyboard.
#include "state/program_state.h"

namespace kesh {

constexpr uint8_t UNKNOWN_CELL = 2;
// The neighbourhood of a cell that has an unknown cell among its nine: it has no rule entry.
constexpr int NO_NEIGHBOURHOOD = -1;

inline uint8_t& windowCell(ProgramState& s, int columns, int row, int column) {
    return s.cells[columns * row + column];
}

// Index of the nine cells of row - 1 at columns column - 4 ... column + 4 (mod columns), the
// leftmost as bit 8; NO_NEIGHBOURHOOD when one of them is unknown. Needs row >= 1.
int windowNeighbourhood(const ProgramState& state, int columns, int row, int column);

// The rule entry a cell follows, or NO_NEIGHBOURHOOD when the cell itself or its
// neighbourhood is unknown: nothing to learn from it.
int taughtEntry(const ProgramState& state, int columns, int row, int column);

// The whole ring up by one row of `columns` cells; the last `columns` cells keep their values.
void scrollRingUp(ProgramState& state, int columns);
// Row `row` from row - 1 by `ruleText`; a cell with an unknown neighbourhood becomes unknown.
void nextRowByRule(ProgramState& state, int columns, int row);
// The same by the fixed entries only: a free entry gives an unknown cell too.
void nextRowByFixedRule(ProgramState& state, int columns, int row);
// Every cell of `row` taught to the rule and fixed in the mask (its digit as the mark);
// where two cells share a neighbourhood, the one in the higher column stays.
void teachRow(ProgramState& state, int columns, int row);
// Whether the rule (and, when `fixedOnly`, a fixed entry of it) produces the cell.
bool explainedByRule(const ProgramState& state, int columns, int row, int column, bool fixedOnly);

}  // namespace kesh
