#include "frontends/terminal/block_picture.h"

#include <algorithm>
#include <array>
#include <cstring>

#include "frontends/terminal/picture_reduction.h"
#include "frontends/terminal/text_frame.h"
#include "screen/cp437.h"
#include "screen/font.h"

namespace kesh {

namespace {

constexpr char32_t UPPER_HALF = U'\u2580';
constexpr int PIXEL_ROWS = Screen::PIXEL_ROWS, PIXEL_COLUMNS = Screen::PIXEL_COLUMNS;
constexpr int TEXT_COLUMNS = Screen::GRAPHICS_COLUMNS;
constexpr int MAX_GAP = 3;  // blanks within one run of text

// The quadrant characters by their lit dots: bit 0 top left, 1 top right, 2 bottom left,
// 3 bottom right.
constexpr std::array<char32_t, 16> QUADRANTS = {
    U' ',      U'\u2598', U'\u259D', UPPER_HALF, U'\u2596', U'\u258C', U'\u259E', U'\u259B',
    U'\u2597', U'\u259A', U'\u2590', U'\u259C', U'\u2584', U'\u2599', U'\u259F', U'\u2588',
};

// What a text cell over the picture holds.
enum class TextCell { Picture, Blank, Character };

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
    std::array<std::array<TextCell, TEXT_COLUMNS>, Screen::ROWS> kind{};
    std::array<std::array<int, TEXT_COLUMNS>, Screen::ROWS> colour{};

    bool holdsText(int row) const {
        return std::find(kind[row].begin(), kind[row].end(), TextCell::Character) != kind[row].end();
    }
};

TextOverPicture readText(const Screen& screen) {
    TextOverPicture text;
    for (int row = 0; row < Screen::ROWS; ++row)
        for (int c = 0; c < TEXT_COLUMNS; ++c) text.kind[row][c] = classify(screen, row, c, text.colour[row][c]);
    return text;
}

// The screen's pixels, those of the text taken as background: the text is written as
// characters, and pieces of its glyphs must not show as dots beside it.
Pixels picturePixels(const Screen& screen, const TextOverPicture& text) {
    Pixels pixels(PIXEL_COLUMNS, PIXEL_ROWS);
    for (int y = 0; y < PIXEL_ROWS; ++y)
        for (int x = 0; x < PIXEL_COLUMNS; ++x)
            pixels.at(y, x) = text.kind[y / 8][x / 8] == TextCell::Character ? 0 : screen.pixel(y, x) & 3;
    return pixels;
}

using ColumnPlaces = std::array<int, TEXT_COLUMNS>;

int scaledColumn(int column, int width) { return column * width / TEXT_COLUMNS; }

// Where the characters of text columns go across `width` cells, for text rows first ... last:
// each run of columns that holds text in any of those rows (blanks of up to MAX_GAP within
// it) starts at its scaled column, one cell a character from there on. All the rows share
// it, so what is one above the other on the screen is so in the terminal, and runs stay
// apart, as the terminal is twice as wide as the text at least.
ColumnPlaces columnPlaces(const TextOverPicture& text, int first, int last, int width) {
    std::array<bool, TEXT_COLUMNS> used{};
    for (int row = first; row <= last; ++row)
        for (int c = 0; c < TEXT_COLUMNS; ++c) used[c] = used[c] || text.kind[row][c] == TextCell::Character;
    ColumnPlaces place{};
    int runStart = -1, lastUsed = -1 - MAX_GAP - 1;
    for (int c = 0; c < TEXT_COLUMNS; ++c) {
        if (used[c] && c - lastUsed > MAX_GAP + 1) runStart = c;
        if (used[c]) lastUsed = c;
        const bool inRun = runStart >= 0 && c - lastUsed <= MAX_GAP;
        place[c] = inRun ? scaledColumn(runStart, width) + (c - runStart) : scaledColumn(c, width);
    }
    return place;
}

// Writes text row `row`: each piece (characters with up to MAX_GAP blanks between, no
// picture) over a blanked stretch of the terminal, its characters at their places.
void writeTextRow(const Screen& screen, const TextOverPicture& text, int row, const ColumnPlaces& place,
                  CellFrame& frame) {
    const int palette = screen.palette();
    const uint8_t black = graphicsColourIndex(palette, 0);
    const auto& kind = text.kind[row];
    const int top = row * frame.height / Screen::ROWS;
    const int bottom = std::max((row + 1) * frame.height / Screen::ROWS, top + 1);
    for (int first = 0; first < TEXT_COLUMNS;) {
        if (kind[first] != TextCell::Character) {
            ++first;
            continue;
        }
        int last = first;
        for (int c = first + 1; c < TEXT_COLUMNS && kind[c] != TextCell::Picture; ++c) {
            if (kind[c] == TextCell::Character) last = c;
            else if (c - last > MAX_GAP) break;
        }
        const int left = place[first];
        const int right = std::max(place[last] + 1, scaledColumn(last + 1, frame.width));
        for (int y = top; y < bottom && y < frame.height; ++y)
            for (int x = left; x < right && x < frame.width; ++x) frame.at(y, x) = {U' ', black, black};
        for (int c = first; c <= last; ++c)
            if (kind[c] == TextCell::Character && place[c] < frame.width)
                frame.at(top, place[c]) = {cp437ToUnicode(screen.charAt(row, c)),
                                           graphicsColourIndex(palette, text.colour[row][c]), black};
        first = last + 1;
    }
}

void overlayText(const Screen& screen, const TextOverPicture& text, CellFrame& frame) {
    for (int first = 0; first < Screen::ROWS;) {
        if (!text.holdsText(first)) {
            ++first;
            continue;
        }
        // A block of text rows: one empty row between two (a table's title and body, say)
        // does not part them.
        int last = first;
        for (int next = first + 1; next < Screen::ROWS && next - last <= 2; ++next)
            if (text.holdsText(next)) last = next;
        const ColumnPlaces place = columnPlaces(text, first, last, frame.width);
        for (int row = first; row <= last; ++row) writeTextRow(screen, text, row, place, frame);
        first = last + 1;
    }
}

Cell halfBlockCell(uint8_t upper, uint8_t lower) {
    return upper == lower ? Cell{U' ', upper, lower} : Cell{UPPER_HALF, upper, lower};
}

// Four dots in the two colours a cell has: with more, those of the third and fourth colours
// take the cell's lit colour, so that no lit dot goes dark. The character shows the dots of
// the foreground colour, which is a lit one where the cell has one.
Cell quadrantCell(std::array<uint8_t, 4> dots, uint8_t black) {
    std::array<int, 16> count{};
    for (const uint8_t d : dots) ++count[d];
    uint8_t lit = black;
    for (const uint8_t d : dots)
        if (d != black && (lit == black || count[d] > count[lit])) lit = d;
    if (lit == black) return {U' ', black, black};
    uint8_t other = count[black] > 0 ? black : lit;
    if (other == lit)
        for (const uint8_t d : dots)
            if (d != lit && (other == lit || count[d] > count[other])) other = d;
    int mask = 0;
    for (int k = 0; k < 4; ++k) {
        if (dots[k] != other) dots[k] = lit;
        if (dots[k] == lit) mask |= 1 << k;
    }
    if (mask == 15) return {U' ', lit, lit};
    return {QUADRANTS[mask], lit, other};
}

CellFrame fullSizeFrame(const Screen& screen, const std::array<uint8_t, 4>& index) {
    CellFrame frame(PIXEL_COLUMNS, PIXEL_ROWS / 2);
    for (int y = 0; y < frame.height; ++y)
        for (int x = 0; x < frame.width; ++x)
            frame.at(y, x) = halfBlockCell(index[screen.pixel(2 * y, x) & 3], index[screen.pixel(2 * y + 1, x) & 3]);
    return frame;
}

}  // namespace

PictureSize pictureSize(int terminalColumns, int terminalRows) {
    const int fullWidth = PIXEL_COLUMNS, fullHeight = PIXEL_ROWS / 2;
    int width = std::min(terminalColumns, fullWidth), height = std::min(terminalRows, fullHeight);
    // Keep the picture's shape: width : height = 320 : 100.
    if (width * fullHeight > height * fullWidth)
        width = height * fullWidth / fullHeight;
    else
        height = width * fullHeight / fullWidth;
    return {std::max(width, 1), std::max(height, 1)};
}

BlockCells blockCellsFor(const char* term) {
    if (!term || !*term) return BlockCells::Halves;
    for (const char* console : {"linux", "dumb", "vt", "cons", "pcvt", "wsvt", "ansi"})
        if (std::strncmp(term, console, std::strlen(console)) == 0) return BlockCells::Halves;
    return BlockCells::Quadrants;
}

CellFrame pictureFrame(const Screen& screen, PictureSize size, BlockCells cells) {
    std::array<uint8_t, 4> index{};
    for (int c = 0; c < 4; ++c) index[c] = graphicsColourIndex(screen.palette(), c);
    if (size.full()) return fullSizeFrame(screen, index);
    const TextOverPicture text = readText(screen);
    const int across = cells == BlockCells::Quadrants ? 2 : 1;
    const Pixels dots = reducePicture(picturePixels(screen, text), size.width * across, size.height * 2);
    CellFrame frame(size.width, size.height);
    for (int y = 0; y < size.height; ++y)
        for (int x = 0; x < size.width; ++x) {
            auto dot = [&](int row, int column) { return index[dots.at(2 * y + row, across * x + column)]; };
            frame.at(y, x) = cells == BlockCells::Quadrants
                                 ? quadrantCell({dot(0, 0), dot(0, 1), dot(1, 0), dot(1, 1)}, index[0])
                                 : halfBlockCell(dot(0, 0), dot(1, 0));
        }
    overlayText(screen, text, frame);
    return frame;
}

CellDots cellDots(const Cell& cell) {
    if (cell.glyph == UPPER_HALF) return {{cell.foreground, cell.foreground, cell.background, cell.background}};
    const auto found = std::find(QUADRANTS.begin(), QUADRANTS.end(), cell.glyph);
    const int mask = found == QUADRANTS.end() ? 0 : static_cast<int>(found - QUADRANTS.begin());
    CellDots dots;
    for (int k = 0; k < 4; ++k) dots.colour[k] = (mask >> k) & 1 ? cell.foreground : cell.background;
    return dots;
}

}  // namespace kesh
