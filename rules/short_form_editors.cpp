/*
 * Edits two rule forms directly on the screen: two rows of nine 0/1 digits, and a single row of
 * ten. Each loop draws the entry under the cursor, reads a key and offers it to the shared digit
 * handler first; only a key declined there reaches the editor's own switch. Typed digits go
 * straight into the session state, so there is nothing to confirm or undo at the end.
 */
#include "rules/rule_display.h"
#include "rules/rule_editors.h"
#include "rules/rule_tables.h"

namespace kesh {

namespace {

constexpr int CURRENT_ATTRIBUTE = 3;
constexpr int TYPED_ATTRIBUTE = 4;

// Leaves the cursor on the cell, as writeCharAttr does not move it; editDigitRow relies on that to
// recolour the same cell.
void writeAt(Screen& screen, int row, int column, char digit, int attribute) {
    screen.setCursor(0, row, column);
    screen.writeCharAttr(0, static_cast<uint8_t>(digit), attribute, 1);
}

// The keys both short-form editors share: a digit sets the entry under the cursor and moves
// on; Right and space move on; Left and backspace move back, down to the first entry.
// Returns false for any other key.
bool editDigitRow(Session& s, int key, char& entry, int& k) {
    switch (key) {
        case '0':
        case '1':
            entry = static_cast<char>(key);
            s.screen.writeCharAttr(0, key, TYPED_ATTRIBUTE, 1);
            ++k;
            return true;
        case keys::RIGHT:
        case ' ': ++k; return true;
        case keys::LEFT:
        case keys::BACKSPACE:
            if (k > 0) --k;
            return true;
        default: return false;
    }
}

}  // namespace

void editBornLive(Session& s) {
    constexpr int FIRST_ROW = 3, FIRST_COLUMN = 57;
    int r = 0;
    while (r < 2) {
        int k = 0;
        bool finished = false;
        while (!finished && k < 9) {
            writeAt(s.screen, FIRST_ROW + r, FIRST_COLUMN + k, s.state.bornLive[r][k], CURRENT_ATTRIBUTE);
            const int key = s.keyboard.readKey();
            // This may raise k to 9, which ends the inner loop before the row is indexed again.
            if (editDigitRow(s, key, s.state.bornLive[r][k], k)) continue;
            switch (key) {
                case keys::UP:
                // A change of row keeps k, so editing goes on at the same position in the other
                // row.
                case keys::CTRL_K: r = r == 0 ? 1 : r - 1; break;
                case keys::DOWN:
                case keys::CTRL_J: r = r == 1 ? 0 : r + 1; break;
                case 'x':
                    randomBitDigits(s.random, s.state.bornLive[r].data(), 9);
                    k = 0;
                    s.screen.setCursor(0, FIRST_ROW + r, FIRST_COLUMN);
                    showBornLiveRow(s, r);
                    break;
                case keys::ENTER: finished = true; break;
                default: break;
            }
        }
        // Reached by Enter or by stepping past the ninth digit: row 0 leads to row 1, and row 1
        // ends the editor.
        ++r;
    }
}

void editTotalistic(Session& s) {
    constexpr int ROW = 3, FIRST_COLUMN = 56;
    int k = 0;
    while (k < 10) {
        writeAt(s.screen, ROW, FIRST_COLUMN + k, s.state.totalRule[k], CURRENT_ATTRIBUTE);
        const int key = s.keyboard.readKey();
        // Stepping on from entry 9 makes k 10 and leaves the editor just as Enter does.
        if (editDigitRow(s, key, s.state.totalRule[k], k)) continue;
        switch (key) {
            case 'x':
                randomBitDigits(s.random, s.state.totalRule.data(), 10);
                k = 0;
                s.screen.setCursor(0, ROW, FIRST_COLUMN);
                showTotalisticRow(s);
                break;
            case keys::ENTER: return;
            default: break;
        }
    }
}

}  // namespace kesh
