/*
 * Writes text at the cursor the way a teletype does. Formatted output is expanded into a buffer
 * and passed on one character at a time; each is either obeyed as a control code or drawn in its
 * cell, after which the cursor advances. Passing the end of a row wraps to the next, and a line
 * feed on the bottom row scrolls the page.
 */
#include <cstdio>

#include "screen/font.h"
#include "screen/screen.h"

namespace kesh {

void Screen::setCursor(int /*page*/, int row, int column) {
    cursorRow_ = row;
    cursorColumn_ = column;
}

int Screen::linearCell(int row, int column) const {
    // A cursor past the end of a row addresses the cells that follow it in display memory,
    // as on the adapter; anything off the page is not written.
    const long linear = static_cast<long>(row) * columns() + column;
    if (row < 0 || column < 0 || linear >= static_cast<long>(ROWS) * columns()) return -1;
    return static_cast<int>(linear);
}

// Exclusive-or touches only the lit pixels, so drawing the same glyph twice restores what was
// there. Otherwise the whole 8x8 cell is overwritten, with unlit pixels set to 0.
void Screen::drawGlyph(int row, int column, uint8_t character, int colour) {
    const uint8_t* glyph = fontGlyph(character);
    const bool exclusive = (colour & 0x80) != 0;
    const uint8_t ink = static_cast<uint8_t>(colour & 3);
    for (int y = 0; y < 8; ++y) {
        uint8_t* line = &pixels_[(row * 8 + y) * PIXEL_COLUMNS + column * 8];
        for (int x = 0; x < 8; ++x) {
            const bool on = (glyph[y] >> (7 - x)) & 1;
            if (exclusive)
                line[x] ^= on ? ink : 0;
            else
                line[x] = on ? ink : 0;
        }
    }
}

void Screen::writeCell(int linear, uint8_t character, int attributeOrColour, bool setAttribute) {
    // Brings an overlong column back onto the grid: in text mode row 2, column 85 is cell 245,
    // which is row 3, column 5.
    const int row = linear / columns();
    const int column = linear % columns();
    // The character is recorded in graphics mode too, so charAt works in both modes.
    chars_[cellIndex(row, column)] = character;
    if (graphics_)
        drawGlyph(row, column, character, attributeOrColour);
    else if (setAttribute)
        attrs_[cellIndex(row, column)] = static_cast<uint8_t>(attributeOrColour);
    ++changes_;
}

void Screen::lineFeed() {
    if (cursorRow_ < ROWS - 1) {
        ++cursorRow_;
        return;
    }
    // The new bottom row takes the attribute under the cursor, as the teletype does.
    int fill = 0;
    if (!graphics_) {
        const int column = cursorColumn_ >= 0 && cursorColumn_ < TEXT_COLUMNS ? cursorColumn_ : 0;
        const int row = cursorRow_ >= 0 && cursorRow_ < ROWS ? cursorRow_ : ROWS - 1;
        fill = attrs_[cellIndex(row, column)];
    }
    scrollRegion(0, 0, ROWS - 1, columns() - 1, 1, fill);
    // Also brings back a cursor that was set below the page.
    cursorRow_ = ROWS - 1;
}

void Screen::advanceCursor() {
    if (++cursorColumn_ >= columns()) {
        cursorColumn_ = 0;
        lineFeed();
    }
}

void Screen::putChar(int character, int colour) {
    switch (character & 0xFF) {
        case 7:  // bell: no sound here
            return;
        case 8:
            // Backspace only moves the cursor; the character there stays.
            if (cursorColumn_ > 0) --cursorColumn_;
            return;
        case 10:
            lineFeed();
            return;
        case 13:
            cursorColumn_ = 0;
            return;
        default:
            break;
    }
    const int linear = linearCell(cursorRow_, cursorColumn_);
    // Text mode keeps the cell's attribute and ignores the colour. Off the page nothing is
    // written, but the cursor still advances.
    if (linear >= 0) writeCell(linear, static_cast<uint8_t>(character), colour, false);
    advanceCursor();
}

void Screen::putText(const char* text) {
    for (const char* p = text; *p; ++p) putChar(static_cast<uint8_t>(*p), 1);
}

int Screen::vprintf(const char* format, va_list args) {
    char buffer[1024];
    // At most 1023 characters are shown, while the returned length counts the full text.
    const int length = std::vsnprintf(buffer, sizeof buffer, format, args);
    const int row = cursorRow_, column = cursorColumn_;
    // The console's attribute 7 keeps its two low bits, colour 3, over graphics.
    for (const char* p = buffer; *p; ++p) {
        // A line feed keeps the column, so the carriage return must be sent as well.
        if (*p == '\n') putChar('\r', 3);
        putChar(static_cast<uint8_t>(*p), 3);
    }
    if (formattedTap) formattedTap(buffer, row, column);
    return length;
}

int Screen::printf(const char* format, ...) {
    va_list args;
    va_start(args, format);
    const int length = vprintf(format, args);
    va_end(args);
    return length;
}

}  // namespace kesh
