/*
 * Treats the ring's cells as a table of rows in which the nine cells above a cell form an index
 * into `ruleText` and `ruleMask`. The same index serves both directions: filling a row reads the
 * digit found there, teaching writes one, and checking compares one with the cell. Rows are filled
 * in place, so row - 1 must be complete before row is computed.
 */
#include "line/space_time.h"

namespace kesh {

namespace {

uint8_t cellAt(const ProgramState& s, int columns, int row, int column) { return s.cells[columns * row + column]; }

}  // namespace

int windowNeighbourhood(const ProgramState& s, int columns, int row, int column) {
    int index = 0;
    for (int offset = -4; offset <= 4; ++offset) {
        // The first remainder can be negative, so the width is added and the remainder taken
        // again: with 40 columns, column 1 and offset -4 give -3, then 37.
        const int c = ((column + offset) % columns + columns) % columns;
        const uint8_t cell = cellAt(s, columns, row - 1, c);
        if (cell > 1) return NO_NEIGHBOURHOOD;
        index = 2 * index + cell;
    }
    return index;
}

int taughtEntry(const ProgramState& s, int columns, int row, int column) {
    if (cellAt(s, columns, row, column) > 1) return NO_NEIGHBOURHOOD;
    return windowNeighbourhood(s, columns, row, column);
}

void scrollRingUp(ProgramState& s, int columns) {
    // Ascending order reads each source cell before the loop overwrites it.
    for (int i = 0; i <= RING_SIZE - 1 - columns; ++i) s.cells[i] = s.cells[i + columns];
}

void nextRowByRule(ProgramState& s, int columns, int row) {
    for (int c = 0; c < columns; ++c) {
        const int index = windowNeighbourhood(s, columns, row, c);
        windowCell(s, columns, row, c) =
            index == NO_NEIGHBOURHOOD ? UNKNOWN_CELL : static_cast<uint8_t>(s.ruleText[index] - '0');
    }
}

void nextRowByFixedRule(ProgramState& s, int columns, int row) {
    for (int c = 0; c < columns; ++c) {
        const int index = windowNeighbourhood(s, columns, row, c);
        const bool decided = index != NO_NEIGHBOURHOOD && s.ruleMask[index] != FREE_MARK;
        windowCell(s, columns, row, c) = decided ? static_cast<uint8_t>(s.ruleText[index] - '0') : UNKNOWN_CELL;
    }
}

void teachRow(ProgramState& s, int columns, int row) {
    for (int c = 0; c < columns; ++c) {
        const int index = taughtEntry(s, columns, row, c);
        // An entry that no usable cell of this row refers to keeps its digit and mark.
        if (index == NO_NEIGHBOURHOOD) continue;
        const char digit = static_cast<char>('0' + cellAt(s, columns, row, c));
        s.ruleText[index] = digit;
        s.ruleMask[index] = digit;
    }
}

bool explainedByRule(const ProgramState& s, int columns, int row, int column, bool fixedOnly) {
    const int index = windowNeighbourhood(s, columns, row, column);
    if (index == NO_NEIGHBOURHOOD) return false;
    if (fixedOnly && s.ruleMask[index] == FREE_MARK) return false;
    return cellAt(s, columns, row, column) == s.ruleText[index] - '0';
}

}  // namespace kesh
