/*
 * Builds the escape sequences and glyphs that repaint a terminal from one frame to the next.
 * frameUpdate walks the cells in row order, skips unchanged ones, and tracks the cursor and
 * colours its own bytes have set, so that moves and colour changes are written only when needed.
 * Nothing is remembered between calls: each string starts with cursor and colours unknown.
 */
#include "frontends/terminal/ansi_frame.h"

#include "screen/cp437.h"
#include "screen/render.h"

namespace kesh {

namespace {

// The adapter's colour bits are blue 1, green 2, red 4; ANSI's are red 1, green 2, blue 4.
int ansiIndex(int index) { return (index & 2) | ((index & 1) << 2) | ((index & 4) >> 2); }

void appendColour(std::string& out, bool foreground, int index, ColourDepth depth) {
    if (depth == ColourDepth::TrueColour) {
        const Rgb c = textColour(index);
        out += foreground ? "38;2;" : "48;2;";
        out += std::to_string(c.r) + ';' + std::to_string(c.g) + ';' + std::to_string(c.b);
        return;
    }
    // Index 12 as background gives 40 + 60 + 1 = 101: the bright range, then the adapter's red 4
    // turned into ANSI's red 1.
    const int base = (foreground ? 30 : 40) + (index >= 8 ? 60 : 0);
    out += std::to_string(base + ansiIndex(index & 7));
}

}  // namespace

std::string frameUpdate(const CellFrame* before, const CellFrame& after, ColourDepth depth) {
    const bool whole = !before || before->width != after.width || before->height != after.height;
    std::string out;
    // Colours are reset first, since many terminals clear with the current background.
    if (whole) out += "\x1b[0m\x1b[2J";
    int foreground = -1, background = -1;  // unknown after a clear
    int cursorRow = -1, cursorColumn = -1;
    for (int row = 0; row < after.height; ++row)
        for (int column = 0; column < after.width; ++column) {
            const Cell& cell = after.at(row, column);
            if (!whole && before->at(row, column) == cell) continue;
            if (row != cursorRow || column != cursorColumn)
                out += "\x1b[" + std::to_string(row + 1) + ';' + std::to_string(column + 1) + 'H';
            // A blank shows only its background.
            const bool needForeground = cell.glyph != U' ' && cell.foreground != foreground;
            const bool needBackground = cell.background != background;
            if (needForeground || needBackground) {
                out += "\x1b[";
                if (needForeground) appendColour(out, true, cell.foreground, depth);
                if (needForeground && needBackground) out += ';';
                if (needBackground) appendColour(out, false, cell.background, depth);
                out += 'm';
                // A foreground left out for a blank is not recorded: after red text and a blank,
                // the next red letter needs no new foreground.
                if (needForeground) foreground = cell.foreground;
                if (needBackground) background = cell.background;
            }
            appendUtf8(out, cell.glyph);
            cursorRow = row;
            // Past the last column the terminal's cursor waits to wrap: place it afresh.
            cursorColumn = column + 1 < after.width ? column + 1 : -1;
        }
    return out;
}

}  // namespace kesh
