#pragma once
#include <optional>
#include <string>

#include "frontends/interactive/interactive_keyboard.h"
#include "frontends/interactive/text_cursor.h"
#include "frontends/terminal/ansi_frame.h"
#include "frontends/terminal/block_picture.h"
#include "frontends/terminal/cell_frame.h"
#include "frontends/terminal/escape_parser.h"
#include "frontends/terminal/terminal_device.h"
#include "screen/screen.h"

namespace kesh {

// Keys from the terminal, and the Screen drawn on it from inside keyReady and readKey: at
// most about 60 times a second while the program polls, at once before waiting for a key,
// and only the cells that changed. Graphics mode goes out as a sixel image where the terminal
// says it draws sixels, otherwise as block characters of the kind given (see pictureFrame).
// A terminal smaller than 80x25 shows what size it needs and the program waits until it is
// resized. The input closing ends the input
// (InputEnded). While the program waits for a key in text mode the terminal's own cursor
// stands at the screen's cursor; it is hidden while drawing and in graphics. Displays are
// held at their pace after each row; PgUp, PgDn and End set the pace (the program never sees
// them), which the terminal's last row shows for a moment.
class TerminalKeyboard final : public InteractiveKeyboard {
public:
    static constexpr int MIN_COLUMNS = 80, MIN_ROWS = 25;
    // How long an Esc waits for the rest of a sequence before it counts as the Esc key.
    static constexpr int ESCAPE_WAIT_MS = 50;

    TerminalKeyboard(const Screen& screen, TerminalDevice& device, ColourDepth depth, BlockCells cells);

    // Asks the terminal whether it draws sixels and waits briefly for the answer.
    void start();

    static constexpr auto STATUS_TIME = std::chrono::seconds(2);

private:
    void pollInput() override { takeInput(0); }
    void waitForInput(int milliseconds) override { takeInput(milliseconds); }
    // The wait before the status row must go (negative: none).
    int untilNextChange(SteadyTime now) const override;
    bool pictureStale(SteadyTime) const override {
        return redraw_ || statusStale_ || screen_.changes() != shownChanges_ || wantedCursor() != shownCursor_;
    }
    // Stale, or the status row has had its time.
    bool staleBeforeWait(SteadyTime now) const override { return pictureStale(now) || (status_ && now >= statusUntil_); }
    void present(SteadyTime now) override;

    // Waits up to `milliseconds` for input (negative: until some comes), then parses it.
    void takeInput(int milliseconds);
    // The time left before a pending Esc counts alone, capped by `milliseconds`.
    int waitLimit(int milliseconds) const;
    void measure();
    bool fits() const { return size_.columns >= MIN_COLUMNS && size_.rows >= MIN_ROWS; }
    void waitForRoom();
    std::optional<CursorCell> wantedCursor() const { return waitingSince() ? textCursorCell(screen_) : std::nullopt; }
    // A key of the terminal's own (the pace keys): handled here and not passed on.
    bool frontEndKey(int key);
    void expireStatus(SteadyTime now, std::string& out);

    TerminalDevice& device_;
    ColourDepth depth_;
    BlockCells cells_;
    TerminalSize size_;
    EscapeParser parser_;
    std::optional<SteadyTime> escapeSince_;
    std::optional<bool> sixel_;  // unknown until the terminal answers
    std::optional<CellFrame> shown_;
    bool redraw_ = true;
    uint64_t shownChanges_ = 0;
    std::optional<CursorCell> shownCursor_;
    std::optional<std::string> status_;
    SteadyTime statusUntil_{};
    bool statusStale_ = false;
};

}  // namespace kesh
