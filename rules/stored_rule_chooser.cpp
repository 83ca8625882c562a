/*
 * Shows a two-column list of numbered places and lets the user pick one with the cursor. The
 * cursor position lives in the program state, so a later call starts where the last one ended. The
 * loop moves that position on each key and returns a number counted from 1 when Enter is pressed.
 */
#include "rules/rule_editors.h"

namespace kesh {

namespace {

constexpr int PLACE_ROWS = CHOOSER_ROWS;
constexpr int LEFT_COLUMN = CHOOSER_LEFT_COLUMN, RIGHT_COLUMN = CHOOSER_RIGHT_COLUMN;

// Adding PLACE_ROWS before the remainder keeps the dividend from going negative: row -1 becomes
// the last row, and row PLACE_ROWS becomes 0.
int16_t wrappedRow(int row) { return static_cast<int16_t>((row + PLACE_ROWS) % PLACE_ROWS); }

void showPlaces(Screen& screen) {
    for (int row = 0; row < PLACE_ROWS; ++row) {
        // Only the first four places hold stored rules; they carry a dash.
        screen.setCursor(0, row, 0);
        screen.printf(row < 4 ? "%2d - " : "%2d", row + 1);
        screen.setCursor(0, row, RIGHT_COLUMN);
        screen.printf("%2d ", row + 1 + PLACE_ROWS);
    }
    screen.setCursor(0, 21, 0);
    screen.printf("move cursor with arrows, select with <cr>\n");
    screen.setCursor(0, 22, 0);
    screen.printf("position at top with <, bottom with >.\n");
}

}  // namespace

int chooseStoredRule(Session& s) {
    ProgramState& state = s.state;
    // A cursor off the places (a state from outside) starts at the first.
    if (state.chooserRow < 0 || state.chooserRow >= PLACE_ROWS) state.chooserRow = 0;
    if (state.chooserColumn != LEFT_COLUMN && state.chooserColumn != RIGHT_COLUMN) state.chooserColumn = LEFT_COLUMN;
    // Setting the mode also blanks the screen, so the list is drawn only after it.
    s.screen.setVideoMode(3);
    showPlaces(s.screen);
    for (;;) {
        while (!s.keyboard.keyReady()) s.screen.setCursor(0, state.chooserRow, state.chooserColumn);
        switch (s.keyboard.readKey()) {
            case keys::UP:
            case keys::CTRL_K: state.chooserRow = wrappedRow(state.chooserRow - 1); break;
            case keys::DOWN:
            case keys::CTRL_J: state.chooserRow = wrappedRow(state.chooserRow + 1); break;
            case keys::LEFT:
            case keys::RIGHT:
            case keys::BACKSPACE:
            case keys::CTRL_L:
            // With just two columns, a step left and a step right are the same switch.
            case ' ': state.chooserColumn = state.chooserColumn == LEFT_COLUMN ? RIGHT_COLUMN : LEFT_COLUMN; break;
            case '<': state.chooserRow = 0; break;
            case '>': state.chooserRow = PLACE_ROWS - 1; break;
            case keys::ENTER:
                s.screen.setVideoMode(3);
                // Matches the printed labels: row 0 is 1 on the left and 1 + PLACE_ROWS on the
                // right.
                return state.chooserColumn == LEFT_COLUMN ? state.chooserRow + 1 : state.chooserRow + 1 + PLACE_ROWS;
            default: break;
        }
    }
}

}  // namespace kesh
