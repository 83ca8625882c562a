#pragma once
#include <chrono>
#include <optional>

#include "screen/render.h"
#include "screen/screen.h"

namespace kesh {

// The adapter's text cursor as a front-end shows it while the program waits for a key.
struct CursorCell {
    int row, column;
    bool operator==(const CursorCell&) const = default;
};

// The cell the cursor stands on in text mode: a column past the end of a row addresses the
// cells that follow it, as display memory does. None in graphics mode or off the page.
std::optional<CursorCell> textCursorCell(const Screen& screen);

// The cursor blinks about twice a second: shown for the first quarter second of every half
// second since the wait began. After ten seconds it stays shown, as desktop cursors do, so
// that a long wait costs no drawing.
constexpr std::chrono::milliseconds CURSOR_BLINK_HALF{250};
constexpr std::chrono::seconds CURSOR_BLINK_TIME{10};
bool cursorBlinkOn(std::chrono::nanoseconds sinceWaitBegan);
// How long until the blink next changes; none once it has stopped.
std::optional<std::chrono::nanoseconds> untilBlinkChange(std::chrono::nanoseconds sinceWaitBegan);

// The underline in the picture at the adapter's resolution (640x200 in text mode): the two
// bottom scan lines of the cell, in the foreground colour of the cell's attribute.
struct CursorMark {
    int x, y, width, height;
    Rgb colour;
    bool operator==(const CursorMark& other) const {
        return x == other.x && y == other.y && width == other.width && height == other.height &&
               colour.r == other.colour.r && colour.g == other.colour.g && colour.b == other.colour.b;
    }
};
// The mark to draw at `sinceWaitBegan` into a wait, or none (graphics, off the page, blinked off).
std::optional<CursorMark> cursorMark(const Screen& screen, std::chrono::nanoseconds sinceWaitBegan);

}  // namespace kesh
