/*
 * Works out where the text cursor stands and whether its blink shows it, from the screen and the
 * time waited alone; cursorMark joins the two answers into a rectangle to draw.
 */
#include "frontends/interactive/text_cursor.h"

namespace kesh {

std::optional<CursorCell> textCursorCell(const Screen& screen) {
    if (screen.graphics()) return std::nullopt;
    const int row = screen.cursorRow(), column = screen.cursorColumn();
    if (row < 0 || column < 0) return std::nullopt;
    // With 80 columns, row 3 column 85 is cell 325, which is row 4 column 5.
    const long linear = static_cast<long>(row) * Screen::TEXT_COLUMNS + column;
    if (linear >= static_cast<long>(Screen::ROWS) * Screen::TEXT_COLUMNS) return std::nullopt;
    return CursorCell{static_cast<int>(linear / Screen::TEXT_COLUMNS), static_cast<int>(linear % Screen::TEXT_COLUMNS)};
}

bool cursorBlinkOn(std::chrono::nanoseconds sinceWaitBegan) {
    if (sinceWaitBegan.count() < 0 || sinceWaitBegan >= CURSOR_BLINK_TIME) return true;
    // At 300 ms the quotient is 1, so the cursor is hidden; at 600 ms it is 2, so it shows.
    return (sinceWaitBegan / CURSOR_BLINK_HALF) % 2 == 0;
}

std::optional<std::chrono::nanoseconds> untilBlinkChange(std::chrono::nanoseconds sinceWaitBegan) {
    if (sinceWaitBegan.count() < 0) return -sinceWaitBegan + CURSOR_BLINK_HALF;
    if (sinceWaitBegan >= CURSOR_BLINK_TIME) return std::nullopt;
    const std::chrono::nanoseconds half = CURSOR_BLINK_HALF;
    // At 300 ms, 50 ms of the current phase are gone and 200 remain.
    return half - sinceWaitBegan % half;
}

std::optional<CursorMark> cursorMark(const Screen& screen, std::chrono::nanoseconds sinceWaitBegan) {
    const auto cell = textCursorCell(screen);
    if (!cell || !cursorBlinkOn(sinceWaitBegan)) return std::nullopt;
    const Rgb colour = textColour(screen.attrAt(cell->row, cell->column) & 15);
    return CursorMark{cell->column * 8, cell->row * 8 + 6, 8, 2, colour};
}

}  // namespace kesh
