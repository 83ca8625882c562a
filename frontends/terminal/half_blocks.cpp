#include "frontends/terminal/half_blocks.h"

#include <algorithm>
#include <array>
#include <optional>

#include "frontends/terminal/text_frame.h"
#include "screen/cp437.h"
#include "screen/font.h"

namespace kesh {

namespace {

constexpr char32_t UPPER_HALF = U'\u2580';
constexpr int PIXEL_ROWS = Screen::PIXEL_ROWS, PIXEL_COLUMNS = Screen::PIXEL_COLUMNS;
constexpr int MAX_GAP = 3;  // blanks within one piece of text

// What a text cell over the picture holds.
enum class TextCell { Picture, Blank, Character };
using TextCells = std::array<std::array<TextCell, Screen::GRAPHICS_COLUMNS>, Screen::ROWS>;

// The colour of pixels [x0, x1) x [y0, y1): lit when any pixel is, so that no line or point is
// lost, in the colour most of its lit pixels have. Pixels of cells that are written as
// characters count as background, so that pieces of their glyphs do not show as blocks
// beside the text.
int boxColour(const Screen& screen, const TextCells* text, int x0, int x1, int y0, int y1) {
    std::array<int, 4> count{};
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x) {
            const bool isText = text && (*text)[y / 8][x / 8] == TextCell::Character;
            ++count[isText ? 0 : screen.pixel(y, x) & 3];
        }
    int best = 0;
    for (int c = 1; c < 4; ++c)
        if (count[c] > 0 && (best == 0 || count[c] > count[best])) best = c;
    return best;
}

// A character counts as text while its 8x8 cell still shows exactly its glyph in one colour
// on colour 0; pixels drawn over it since make it part of the picture.
TextCell classify(const Screen& screen, int row, int column, int& colour) {
    const uint8_t code = screen.charAt(row, column);
    const uint8_t* glyph = fontGlyph(code);
    colour = -1;
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x) {
            const int p = screen.pixel(row * 8 + y, column * 8 + x);
            if ((glyph[y] >> (7 - x)) & 1) {
                if (colour < 0) colour = p;
                if (p != colour) return TextCell::Picture;
            } else if (p != 0) {
                return TextCell::Picture;
            }
        }
    if (colour < 0) return TextCell::Blank;                 // a space, or a glyph with no pixels
    return colour == 0 ? TextCell::Blank : TextCell::Character;  // ink in the background colour
}

struct TextOverPicture {
    TextCells kind{};
    std::array<std::array<int, Screen::GRAPHICS_COLUMNS>, Screen::ROWS> colour{};
};

TextOverPicture readText(const Screen& screen) {
    TextOverPicture text;
    for (int row = 0; row < Screen::ROWS; ++row)
        for (int c = 0; c < Screen::GRAPHICS_COLUMNS; ++c)
            text.kind[row][c] = classify(screen, row, c, text.colour[row][c]);
    return text;
}

void overlayText(const Screen& screen, const TextOverPicture& text, CellFrame& frame) {
    const int palette = screen.palette();
    const uint8_t black = graphicsColourIndex(palette, 0);
    for (int row = 0; row < Screen::ROWS; ++row) {
        const auto& kind = text.kind[row];
        const auto& colour = text.colour[row];
        const int top = row * frame.height / Screen::ROWS, bottom = (row + 1) * frame.height / Screen::ROWS;
        for (int first = 0; first < Screen::GRAPHICS_COLUMNS;) {
            if (kind[first] != TextCell::Character) {
                ++first;
                continue;
            }
            // A label and its value ("lambda:   0.514") stay one piece; a gap of more than
            // MAX_GAP blanks starts a new piece, placed at its scaled column, so that columns
            // of text stay apart.
            int last = first;
            for (int c = first + 1; c < Screen::GRAPHICS_COLUMNS && kind[c] != TextCell::Picture; ++c) {
                if (kind[c] == TextCell::Character) last = c;
                else if (c - last > MAX_GAP) break;
            }
            const int left = first * frame.width / Screen::GRAPHICS_COLUMNS;
            const int right = (last + 1) * frame.width / Screen::GRAPHICS_COLUMNS;
            for (int y = top; y < std::max(bottom, top + 1) && y < frame.height; ++y)
                for (int x = left; x < right; ++x) frame.at(y, x) = {U' ', black, black};
            for (int c = first; c <= last && left + (c - first) < frame.width; ++c)
                if (kind[c] == TextCell::Character)
                    frame.at(top, left + (c - first)) = {cp437ToUnicode(screen.charAt(row, c)),
                                                         graphicsColourIndex(palette, colour[c]), black};
            first = last + 1;
        }
    }
}

}  // namespace

PictureSize halfBlockSize(int terminalColumns, int terminalRows) {
    const int fullWidth = PIXEL_COLUMNS, fullHeight = PIXEL_ROWS / 2;
    int width = std::min(terminalColumns, fullWidth), height = std::min(terminalRows, fullHeight);
    // Keep the picture's shape: width : height = 320 : 100.
    if (width * fullHeight > height * fullWidth)
        width = height * fullWidth / fullHeight;
    else
        height = width * fullHeight / fullWidth;
    return {std::max(width, 1), std::max(height, 1)};
}

CellFrame halfBlockFrame(const Screen& screen, PictureSize size) {
    CellFrame frame(size.width, size.height);
    std::optional<TextOverPicture> text;
    if (!size.full()) text = readText(screen);
    const TextCells* textCells = text ? &text->kind : nullptr;
    std::array<uint8_t, 4> index{};
    for (int c = 0; c < 4; ++c) index[c] = graphicsColourIndex(screen.palette(), c);
    const int halves = size.height * 2;
    for (int y = 0; y < size.height; ++y)
        for (int x = 0; x < size.width; ++x) {
            const int x0 = x * PIXEL_COLUMNS / size.width, x1 = (x + 1) * PIXEL_COLUMNS / size.width;
            auto half = [&](int h) {
                const int y0 = h * PIXEL_ROWS / halves, y1 = (h + 1) * PIXEL_ROWS / halves;
                return index[boxColour(screen, textCells, x0, std::max(x1, x0 + 1), y0, std::max(y1, y0 + 1))];
            };
            const uint8_t upper = half(2 * y), lower = half(2 * y + 1);
            frame.at(y, x) = upper == lower ? Cell{U' ', upper, lower} : Cell{UPPER_HALF, upper, lower};
        }
    if (text) overlayText(screen, *text, frame);
    return frame;
}

}  // namespace kesh
