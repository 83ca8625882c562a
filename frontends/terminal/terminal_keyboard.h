#pragma once
#include <deque>
#include <optional>
#include <string>

#include "frontends/interactive/pacing.h"
#include "frontends/terminal/ansi_frame.h"
#include "frontends/terminal/cell_frame.h"
#include "frontends/terminal/escape_parser.h"
#include "frontends/terminal/terminal_device.h"
#include "screen/keyboard.h"
#include "screen/screen.h"

namespace kesh {

// Keys from the terminal, and the Screen drawn on it from inside keyReady and readKey: at
// most about 60 times a second while the program polls, at once before waiting for a key,
// and only the cells that changed. Graphics mode goes out as a sixel image where the terminal
// says it draws sixels, otherwise as half blocks. A terminal smaller than 80x25 shows what
// size it needs and the program waits until it is resized. The input closing ends the input
// (InputEnded).
class TerminalKeyboard final : public Keyboard {
public:
    static constexpr int MIN_COLUMNS = 80, MIN_ROWS = 25;
    // How long an Esc waits for the rest of a sequence before it counts as the Esc key.
    static constexpr int ESCAPE_WAIT_MS = 50;

    TerminalKeyboard(const Screen& screen, TerminalDevice& device, ColourDepth depth);

    // Asks the terminal whether it draws sixels and waits briefly for the answer.
    void start();
    int keyReady() override;
    int readKey() override;

private:
    // Waits up to `milliseconds` for input (negative: until some comes), then parses it.
    void takeInput(int milliseconds);
    // The time left before a pending Esc counts alone, capped by `milliseconds`.
    int waitLimit(int milliseconds) const;
    void measure();
    bool fits() const { return size_.columns >= MIN_COLUMNS && size_.rows >= MIN_ROWS; }
    void waitForRoom();
    bool pictureStale() const { return redraw_ || screen_.changes() != shownChanges_; }
    void present(SteadyTime now);

    const Screen& screen_;
    TerminalDevice& device_;
    ColourDepth depth_;
    TerminalSize size_;
    EscapeParser parser_;
    std::optional<SteadyTime> escapeSince_;
    std::deque<int> keys_;
    std::optional<bool> sixel_;  // unknown until the terminal answers
    std::optional<CellFrame> shown_;
    bool redraw_ = true;
    uint64_t shownChanges_ = 0;
    FramePacer pacer_{std::chrono::microseconds(16667)};
    IdleDetector idle_;
    SteadyTime lastRead_{};
};

}  // namespace kesh
