#include <array>

#include "rules/rule_editors.h"

namespace kesh {

namespace {

constexpr int RULE_ROW = 5;
constexpr int FIRST_COLUMN = 6;
constexpr int LAST_COLUMN = FIRST_COLUMN + RULE_SIZE;  // 518: one place past entry 511
constexpr int ECHO_ATTRIBUTE = 3;
// The 32 rule characters take columns 6 ... 37; the places from column 38 on run past the end
// of the row and continue on the rows below (row 5 + c / 80, column c mod 80), as the screen
// addresses them. The editor clears those places while it runs, so that the digits typed
// there stand apart from the help rows and the line view, and puts the screen back after.
constexpr int CLEARED_FROM = RULE_ROW * Screen::TEXT_COLUMNS + FIRST_COLUMN + 32;
constexpr int CLEARED_TO = RULE_ROW * Screen::TEXT_COLUMNS + LAST_COLUMN;

struct SavedCell {
    uint8_t character, attribute;
};
using SavedPlaces = std::array<SavedCell, CLEARED_TO - CLEARED_FROM + 1>;

void placeCursor(Screen& screen, int linear) {
    screen.setCursor(0, linear / Screen::TEXT_COLUMNS, linear % Screen::TEXT_COLUMNS);
}

SavedPlaces clearPlacesPastTheGlyphs(Screen& screen) {
    SavedPlaces saved;
    for (int linear = CLEARED_FROM; linear <= CLEARED_TO; ++linear) {
        const int row = linear / Screen::TEXT_COLUMNS, column = linear % Screen::TEXT_COLUMNS;
        saved[linear - CLEARED_FROM] = {screen.charAt(row, column), screen.attrAt(row, column)};
        placeCursor(screen, linear);
        screen.writeCharAttr(0, ' ', screen.attrAt(row, column), 1);
    }
    return saved;
}

void restorePlaces(Screen& screen, const SavedPlaces& saved) {
    for (int linear = CLEARED_FROM; linear <= CLEARED_TO; ++linear) {
        const SavedCell& cell = saved[linear - CLEARED_FROM];
        placeCursor(screen, linear);
        screen.writeCharAttr(0, cell.character, cell.attribute, 1);
    }
}

}  // namespace

void editRule(Session& s) {
    Screen& screen = s.screen;
    const SavedPlaces saved = clearPlacesPastTheGlyphs(screen);
    // The entry and the column move together except at the ends, where the entry wraps and
    // the column stays.
    int entry = 0;
    int column = FIRST_COLUMN;
    auto advance = [&] {
        entry = (entry + 1) % RULE_SIZE;
        if (column != LAST_COLUMN) ++column;
    };
    auto retreat = [&] {
        entry = (entry + RULE_SIZE - 1) % RULE_SIZE;
        if (column != FIRST_COLUMN) --column;
    };
    for (;;) {
        screen.setCursor(0, RULE_ROW, column);
        const int key = s.keyboard.readKey();
        switch (key) {
            case '0':
            case '1':
                s.state.ruleText[entry] = static_cast<char>(key);
                screen.writeCharAttr(0, key, ECHO_ATTRIBUTE, 1);
                advance();
                break;
            case keys::RIGHT:
            case ' ': advance(); break;
            case keys::LEFT:
            case keys::BACKSPACE: retreat(); break;
            case keys::UP:
            case keys::CTRL_K: s.state.ruleMask[entry] = FIXED_MARK; break;
            case keys::DOWN:
            case keys::CTRL_J: s.state.ruleMask[entry] = FREE_MARK; break;
            case keys::ENTER: restorePlaces(screen, saved); return;
            default: break;
        }
    }
}

}  // namespace kesh
