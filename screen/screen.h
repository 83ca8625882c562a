#pragma once
#include <array>
#include <cstdarg>
#include <cstdint>
#include <functional>
#include <string_view>

namespace kesh {

// Told when a display has drawn one more of its rows (a generation, a point): a front-end
// that shows displays at a person's pace holds the picture there a while.
class DisplayPacer {
public:
    virtual ~DisplayPacer() = default;
    virtual void rowFinished() = 0;
};

// A virtual colour adapter: 80x25 colour text (mode 3) or 320x200 four-colour graphics with a
// 40x25 character grid over it (mode 4). The program draws only through these services; the
// front-ends read the picture back to show it.
class Screen {
public:
    static constexpr int ROWS = 25;
    static constexpr int TEXT_COLUMNS = 80;
    static constexpr int GRAPHICS_COLUMNS = 40;
    static constexpr int PIXEL_ROWS = 200;
    static constexpr int PIXEL_COLUMNS = 320;
    static constexpr uint16_t VIDEO_SEGMENT = 0xB800;

    Screen();

    // Mode and palette.
    void setVideoMode(int mode);
    void setPalette(int id);

    // Teletype text at the cursor.
    void setCursor(int page, int row, int column);
    void putChar(int character, int colour);
    void putText(const char* text);
    // printf-style output at the cursor; "\n" acts as carriage return and line feed.
    int printf(const char* format, ...) __attribute__((format(printf, 2, 3)));
    int vprintf(const char* format, va_list args);

    // Text windows.
    void writeCharAttr(int page, int character, int attribute, int count);
    void scrollWindow(int top, int left, int bottom, int right, int lines, int attribute);

    // Pixels of mode 4; a colour with bit 7 set combines by exclusive-or. Clipped.
    void plotPixel(int row, int column, int colour);

    // A display loop's row is drawn. Full speed (nothing happens) unless a front-end has
    // installed a pacer; headless runs and tests never do.
    void rowFinished() {
        if (pacer_) pacer_->rowFinished();
    }
    void setDisplayPacer(DisplayPacer* pacer) { pacer_ = pacer; }

    // Puts back a picture saved earlier (a copy of this screen): mode, palette, cursor,
    // characters and pixels. The change count still grows, and the pacer and the tap stay
    // those of this screen, so the front-ends draw it again and the record goes on.
    void restore(const Screen& saved);

    // Sees the text of each formatted output after it is written, with the cursor where it
    // began (the record of results listens here); nothing by default.
    std::function<void(std::string_view text, int row, int column)> formattedTap;

    // Layer state of record.
    uint16_t videoSegment = VIDEO_SEGMENT;
    int16_t videoMode = 3;

    // Read-back for front-ends, dumps and tests.
    bool graphics() const { return graphics_; }
    int columns() const { return graphics_ ? GRAPHICS_COLUMNS : TEXT_COLUMNS; }
    int palette() const { return palette_; }
    int cursorRow() const { return cursorRow_; }
    int cursorColumn() const { return cursorColumn_; }
    uint8_t charAt(int row, int column) const { return chars_[cellIndex(row, column)]; }
    uint8_t attrAt(int row, int column) const { return attrs_[cellIndex(row, column)]; }
    uint8_t pixel(int row, int column) const { return pixels_[row * PIXEL_COLUMNS + column]; }
    // Grows by one on every change of the picture, so a front-end can tell when to redraw.
    uint64_t changes() const { return changes_; }

private:
    static int cellIndex(int row, int column) { return row * TEXT_COLUMNS + column; }
    // Linear cell of the cursor (row * columns + column) when it lies on the page, else -1.
    int linearCell(int row, int column) const;
    void writeCell(int linear, uint8_t character, int attributeOrColour, bool setAttribute);
    void drawGlyph(int row, int column, uint8_t character, int colour);
    void advanceCursor();
    void lineFeed();
    void scrollRegion(int top, int left, int bottom, int right, int lines, int fill);

    bool graphics_ = false;
    int palette_ = 1;
    int cursorRow_ = 0;
    int cursorColumn_ = 0;
    uint64_t changes_ = 0;
    DisplayPacer* pacer_ = nullptr;
    std::array<uint8_t, ROWS * TEXT_COLUMNS> chars_{};
    std::array<uint8_t, ROWS * TEXT_COLUMNS> attrs_{};
    std::array<uint8_t, PIXEL_ROWS * PIXEL_COLUMNS> pixels_{};
};

}  // namespace kesh
