#include <gtest/gtest.h>

#include "frontends/interactive/pacing.h"
#include "frontends/interactive/text_cursor.h"

namespace kesh {
namespace {

using std::chrono::milliseconds;

TEST(TextCursor, StandsOnTheCellItAddressesInTheColourOfThatCell) {
    const struct {
        int mode, row, column;
        uint8_t attribute;
        std::optional<CursorCell> cell;
    } cases[] = {
        {3, 0, 0, 7, CursorCell{0, 0}},
        {3, 21, 35, 3, CursorCell{21, 35}},
        {3, 24, 79, 0x1E, CursorCell{24, 79}},
        {3, 5, 85, 4, CursorCell{6, 5}},  // past the row's end: the cells that follow
        {3, 24, 80, 7, std::nullopt},     // off the page
        {3, -1, 0, 7, std::nullopt},
        {4, 3, 3, 7, std::nullopt},       // none in graphics
    };
    for (const auto& c : cases) {
        Screen screen;
        screen.setVideoMode(c.mode);
        if (c.cell) {
            screen.setCursor(0, c.cell->row, c.cell->column);
            screen.writeCharAttr(0, 'A', c.attribute, 1);
        }
        screen.setCursor(0, c.row, c.column);
        EXPECT_EQ(textCursorCell(screen), c.cell) << c.row << "," << c.column;
        const auto mark = cursorMark(screen, milliseconds(0));
        ASSERT_EQ(mark.has_value(), c.cell.has_value());
        if (!mark) continue;
        // The two bottom scan lines of the 8x8 cell, in the attribute's foreground colour.
        const Rgb want = textColour(c.attribute & 15);
        EXPECT_EQ(*mark, (CursorMark{c.cell->column * 8, c.cell->row * 8 + 6, 8, 2, want}));
    }
}

TEST(TextCursor, BlinksTwiceASecondStartingShownThenStaysAfterTenSeconds) {
    const struct {
        int ms;
        bool on;
        int untilChange;  // -1: no more changes
    } cases[] = {
        {0, true, 250},      {249, true, 1},     {250, false, 250}, {499, false, 1},     {500, true, 250},
        {760, false, 240},   {1000, true, 250},  {9999, false, 1},  {10000, true, -1},   {86400000, true, -1},
    };
    Screen screen;
    for (const auto& c : cases) {
        EXPECT_EQ(cursorBlinkOn(milliseconds(c.ms)), c.on) << c.ms;
        const auto change = untilBlinkChange(milliseconds(c.ms));
        if (c.untilChange < 0)
            EXPECT_FALSE(change) << c.ms;
        else
            EXPECT_EQ(change, std::optional<std::chrono::nanoseconds>(milliseconds(c.untilChange))) << c.ms;
        EXPECT_EQ(cursorMark(screen, milliseconds(c.ms)).has_value(), c.on) << c.ms;
    }
}

// Rows finished `gap` apart (work time per row) at a setting; when each is held until.
std::vector<double> holds(int faster, int rows, std::chrono::microseconds gap, bool full = false) {
    DisplayPace pace;
    for (int k = 0; k < faster; ++k) pace.faster();
    for (int k = 0; k > faster; --k) pace.slower();
    if (full) pace.fullSpeed();
    SteadyTime t{};
    std::vector<double> out;
    for (int r = 0; r < rows; ++r) {
        t += gap;
        if (const auto due = pace.rowFinished(t)) {
            out.push_back(std::chrono::duration<double, std::milli>(*due - SteadyTime{}).count());
            if (*due > t) t = *due;
        }
    }
    return out;
}

TEST(DisplayPace, RowsPerFrameAtEachSetting) {
    const double f = DisplayPace::FRAME.count() / 1000.0;
    const struct {
        int faster;
        const char* label;
        int rows, frames;
    } cases[] = {
        {-3, "pace: 1 row every 8 frames", 1, 8}, {-2, "pace: 1 row every 4 frames", 1, 4},
        {-1, "pace: 1 row every 2 frames", 1, 2}, {0, "pace: 1 row a frame", 1, 1},
        {1, "pace: 2 rows a frame", 2, 1},       {2, "pace: 4 rows a frame", 4, 1},
        {3, "pace: 8 rows a frame", 8, 1},       {4, "pace: 16 rows a frame", 16, 1},
        {5, "pace: full speed", 0, 1},           {9, "pace: full speed", 0, 1},
        {-9, "pace: 1 row every 8 frames", 1, 8},
    };
    for (const auto& c : cases) {
        DisplayPace pace;
        for (int k = 0; k < c.faster; ++k) pace.faster();
        for (int k = 0; k > c.faster; --k) pace.slower();
        EXPECT_EQ(pace.label(), c.label);
        EXPECT_EQ(pace.setting().rows, c.rows);
        EXPECT_EQ(pace.setting().frames, c.frames);
        // 64 quick rows: one hold per `rows` rows, `frames` frames apart, the first at once.
        const std::vector<double> got = holds(c.faster, 64, std::chrono::microseconds(10));
        if (c.rows == 0) {
            EXPECT_TRUE(got.empty()) << c.label;
            continue;
        }
        ASSERT_EQ(got.size(), static_cast<size_t>(64 / c.rows)) << c.label;
        for (size_t k = 1; k < got.size(); ++k) EXPECT_NEAR(got[k] - got[k - 1], c.frames * f, 1e-6) << c.label;
    }
}

TEST(DisplayPace, RowsSlowerThanThePaceAreNotHeldAndEndSpeedsUp) {
    // Rows that take longer than a frame are shown as they come.
    const std::vector<double> slow = holds(0, 4, std::chrono::milliseconds(40));
    ASSERT_EQ(slow.size(), 4u);
    for (size_t k = 0; k < slow.size(); ++k) EXPECT_NEAR(slow[k], 40.0 * static_cast<double>(k + 1), 1e-6);
    EXPECT_TRUE(holds(0, 10, std::chrono::microseconds(10), true).empty());
}

// The pace counts the rows a display says it has drawn, and only those: a program that
// polls the keyboard (the banner stirring the generator) is never held.
struct CountingPacer : DisplayPacer {
    int rows = 0;
    void rowFinished() override { ++rows; }
};

TEST(DisplayPace, OnlyDisplayRowsReachThePacer) {
    Screen screen;
    CountingPacer pacer;
    screen.setDisplayPacer(&pacer);
    screen.setCursor(0, 3, 3);
    screen.putText("text");
    screen.plotPixel(0, 0, 1);
    EXPECT_EQ(pacer.rows, 0);
    screen.rowFinished();
    EXPECT_EQ(pacer.rows, 1);
    // Restoring a saved picture keeps the pacer.
    Screen saved;
    screen.restore(saved);
    screen.rowFinished();
    EXPECT_EQ(pacer.rows, 2);
    Screen unpaced;
    unpaced.rowFinished();  // no pacer: nothing
}

}  // namespace
}  // namespace kesh
