/*
 * Lets the user edit the window of the ring by single keys, and try the rule on it or change the
 * rule from it. editLine reads a key, Editor::act changes cells, rule or cursor and names the row
 * to redraw, and editLine then stores the cursor and draws that row. Edits go straight into the
 * session's state, so there is nothing to commit on Enter and no way to cancel. Row 0 has no row
 * above it, so the rule-based keys treat it apart.
 */
#include "line/line_editor.h"

#include "line/line.h"
#include "line/line_view.h"
#include "line/space_time.h"
#include "rules/rule_tables.h"

namespace kesh {

namespace {

// The rows drawn from here must end above the prompts on row 20: nine rows would reach 11 + 8 =
// 19.
constexpr int FIRST_ROW = 11;
constexpr int PLAIN_ATTRIBUTE = 7;
constexpr int RED_ATTRIBUTE = 4;

struct Editor {
    Session& s;
    const int rows, columns;
    int y, x;

    // Returns a reference into the ring itself, so assigning to it edits the state at once.
    uint8_t& cell(int row, int column) { return windowCell(s.state, columns, row, column); }

    void down() { y = (y + 1) % rows; }
    // Adding rows - 1 steps back without going negative: with 5 rows, y = 0 gives 4 % 5 = 4.
    void up() { y = (y + rows - 1) % rows; }
    void next() {
        // Past the last column the cursor goes to the start of the row below, and from the last
        // row back to row 0, so typing can run on without end.
        if (++x == columns) {
            x = 0;
            down();
        }
    }
    void previous() {
        if (--x < 0) {
            x = columns - 1;
            up();
        }
    }

    void drawRow(int row) {
        for (int c = 0; c < columns; ++c) {
            s.screen.setCursor(0, FIRST_ROW + row, c);
            s.screen.putChar(cellChar(cell(row, c)), 1);
        }
    }

    // The neighbourhood of the cell under the cursor; row 0 has none.
    int neighbourhoodUnderCursor() const {
        return y == 0 ? NO_NEIGHBOURHOOD : windowNeighbourhood(s.state, columns, y, x);
    }
    // The entry the cell under the cursor can teach: none when the cell itself is unknown.
    int entryUnderCursor() const { return y == 0 ? NO_NEIGHBOURHOOD : taughtEntry(s.state, columns, y, x); }

    // '?' and '/': on the last row the ring first moves up a row, so there is room below.
    void nextRow(bool fixedOnly) {
        // With 5 rows and y = 4, the ring scrolls, y becomes 3 and the step below brings it back
        // to 4. The whole line is shown again because every row has moved, while act's caller
        // redraws one.
        if (y == rows - 1) {
            scrollRingUp(s.state, columns);
            y = rows - 2;
            showLine(s);
        }
        ++y;
        if (fixedOnly)
            nextRowByFixedRule(s.state, columns, y);
        else
            nextRowByRule(s.state, columns, y);
    }

    void colourCheck(bool fixedOnly) {
        for (int row = 0; row < rows; ++row)
            for (int c = 0; c < columns; ++c) {
                // Row 0 counts as plain because there is nothing above to check it against; the
                // test also keeps explainedByRule from being asked about it.
                const bool plain = row == 0 || explainedByRule(s.state, columns, row, c, fixedOnly);
                s.screen.setCursor(0, FIRST_ROW + row, c);
                s.screen.writeCharAttr(0, cellChar(cell(row, c)), plain ? PLAIN_ATTRIBUTE : RED_ATTRIBUTE, 1);
            }
    }

    // One key; returns the row to draw again, or -1 for none.
    int act(int key) {
        ProgramState& state = s.state;
        // Kept because a key may edit a row and then move on: 'z' on row 3 clears it and goes to
        // row 4, but row 3 is the one to redraw.
        const int before = y;
        switch (key) {
            case '0':
            case '1':
                cell(y, x) = static_cast<uint8_t>(key - '0');
                next();
                break;
            case keys::RIGHT:
            case keys::CTRL_L:
            case ' ': next(); break;
            case keys::LEFT:
            case keys::BACKSPACE: previous(); break;
            case keys::DOWN:
            case keys::CTRL_J: down(); break;
            case keys::UP:
            case keys::CTRL_K: up(); break;
            case '<': x = 0; break;
            case '>': x = columns - 1; break;
            case 'z':
                for (int c = 0; c < columns; ++c) cell(y, c) = 0;
                down();
                break;
            case 'Z':
                state.cells.fill(0);
                showLine(s);
                break;
            case '^':
                // Without this, row 0 would copy from row -1.
                if (y == 0) break;
                for (int c = 0; c < columns; ++c) cell(y, c) = cell(y - 1, c);
                down();
                break;
            case '.':
                // An unknown neighbourhood has no entry: the cell becomes unknown, as with '/'.
                if (y == 0) break;
                // Row 0 has already left: it has no neighbourhood either, and its cell would be
                // overwritten with UNKNOWN_CELL. ruleText holds digit characters, so '1' - '0'
                // gives the cell value 1.
                if (const int index = neighbourhoodUnderCursor(); index != NO_NEIGHBOURHOOD)
                    cell(y, x) = static_cast<uint8_t>(state.ruleText[index] - '0');
                else
                    cell(y, x) = UNKNOWN_CELL;
                break;
            case '=':
                // An unknown cell yields no entry, so its value cannot get into ruleText.
                if (const int entry = entryUnderCursor(); entry != NO_NEIGHBOURHOOD)
                    state.ruleText[entry] = static_cast<char>('0' + cell(y, x));
                return -1;
            case '+':
            case '-':
                if (const int index = neighbourhoodUnderCursor(); index != NO_NEIGHBOURHOOD)
                    state.ruleMask[index] = key == '+' ? FIXED_MARK : FREE_MARK;
                return key == '+' ? -1 : before;
            case '*':
                if (y > 0) teachRow(state, columns, y);
                return -1;
            case '?':
            // Returns the new y, not before: nextRow has moved down and filled the row the cursor
            // is on now.
            case '/': nextRow(key == '/'); return y;
            case 'c':
            // No redraw, so the colours just written stay on the screen.
            case 'C': colourCheck(key == 'C'); return -1;
            case 'q':
                showWholeRing(s, RED_ATTRIBUTE);
                showWholeRing(s, 3);
                return -1;
            case 'x': fillSpaces(state.ruleMask.data(), RULE_SIZE); return -1;
            default: break;
        }
        // Keys that only move the cursor, and unknown ones, also end here; redrawing an unchanged
        // row does no harm.
        return before;
    }
};

}  // namespace

void editLine(Session& s, int rows, int columns) {
    Screen& screen = s.screen;
    screen.setCursor(0, 20, 0);
    screen.putText("insert states with 0, 1; move cursor");
    screen.setCursor(0, 21, 0);
    screen.putText("with keyboard arrows, space or backspace.");
    screen.setCursor(0, 22, 0);
    screen.putText("carriage return exits");
    // A cursor outside the window (a state from outside) starts at its first cell.
    const bool inside = s.state.lineCursorRow >= 0 && s.state.lineCursorRow < rows && s.state.lineCursorColumn >= 0 &&
                        s.state.lineCursorColumn < columns;
    Editor editor{s, rows, columns, inside ? s.state.lineCursorRow : 0, inside ? s.state.lineCursorColumn : 0};
    for (;;) {
        screen.setCursor(0, FIRST_ROW + editor.y, editor.x);
        const int key = s.keyboard.readKey();
        if (key == keys::ENTER) {
            // Clears rows 20 to 24, where the prompts stood. The cursor needs no saving here, as
            // it was stored after the key before.
            screen.scrollWindow(20, 0, 24, 70, 0, 3);
            return;
        }
        const int redraw = editor.act(key);
        // Stored after each key, so the next call of editLine starts where this one left off.
        s.state.lineCursorRow = static_cast<int16_t>(editor.y);
        s.state.lineCursorColumn = static_cast<int16_t>(editor.x);
        if (redraw >= 0) editor.drawRow(redraw);
    }
}

}  // namespace kesh
