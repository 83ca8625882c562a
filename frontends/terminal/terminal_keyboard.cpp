/*
 * Turns the device's bytes into queued keys and the screen into escape sequences. takeInput passes
 * bytes through the parser, whose results become program keys, pace changes or the sixel answer,
 * and then looks for a resize. On a resize measure forgets the drawn picture, and waitForRoom
 * holds the program while the terminal is too small. present writes picture, status and cursor in
 * one go and records what it showed, for pictureStale to compare later.
 */
#include "frontends/terminal/terminal_keyboard.h"

#include <algorithm>

#include "frontends/terminal/block_picture.h"
#include "frontends/terminal/sixel.h"
#include "frontends/terminal/text_frame.h"

namespace kesh {

namespace {

constexpr auto ANSWER_WAIT = std::chrono::milliseconds(300);

SteadyTime now() { return std::chrono::steady_clock::now(); }

}  // namespace

TerminalKeyboard::TerminalKeyboard(const Screen& screen, TerminalDevice& device, ColourDepth depth, BlockCells cells)
    : InteractiveKeyboard(screen), device_(device), depth_(depth), cells_(cells) {}

// takeInput can return early for a typed key or a resize, so the loop asks again with the time
// that is left. Keys that arrive meanwhile stay queued.
void TerminalKeyboard::start() {
    device_.write("\x1b[c");  // primary device attributes: the answer lists sixel as 4
    const SteadyTime until = now() + ANSWER_WAIT;
    while (!sixel_) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(until - now()).count();
        if (left <= 0) break;
        takeInput(static_cast<int>(left));
    }
    // No answer counts as no sixels, yet one that comes late still sets sixel_ in takeInput.
    if (!sixel_) sixel_ = false;
    measure();
}

// With an Esc 20 ms old, a wait of -1 becomes 30 ms and a wait of 10 stays 10; from 50 ms on it is
// 0.
int TerminalKeyboard::waitLimit(int milliseconds) const {
    if (!escapeSince_) return milliseconds;
    const auto elapsed = std::chrono::duration_cast<std::chrono::milliseconds>(now() - *escapeSince_).count();
    const int left = std::max(0, ESCAPE_WAIT_MS - static_cast<int>(elapsed));
    return milliseconds < 0 ? left : std::min(left, milliseconds);
}

void TerminalKeyboard::takeInput(int milliseconds) {
    std::string bytes;
    const TerminalDevice::Wake wake = device_.wait(waitLimit(milliseconds), bytes);
    if (wake == TerminalDevice::Wake::Closed) throw InputEnded{};
    std::vector<TerminalInput> inputs;
    for (const char byte : bytes) parser_.feed(static_cast<uint8_t>(byte), inputs);
    if (!parser_.pending()) {
        escapeSince_.reset();
    } else if (!escapeSince_ || !bytes.empty()) {
        // New bytes restart the clock, so a sequence that arrives in pieces is not cut off while
        // each piece follows within 50 ms.
        escapeSince_ = now();
    } else if (now() - *escapeSince_ >= std::chrono::milliseconds(ESCAPE_WAIT_MS)) {
        parser_.timeOut(inputs);
        escapeSince_.reset();
    }
    for (const TerminalInput& input : inputs) {
        if (input.kind == TerminalInput::Kind::DeviceAttributes)
            sixel_ = input.sixel;
        else if (!frontEndKey(input.key))
            keys_.push_back(input.key);
    }
    inputTaken(now());
    if (device_.takeChange()) measure();
}

void TerminalKeyboard::measure() {
    size_ = device_.size();
    // The old frame no longer tells what the terminal shows, so the next present must not compare
    // with it.
    shown_.reset();
    redraw_ = true;
    if (!fits()) waitForRoom();
}

void TerminalKeyboard::waitForRoom() {
    while (!fits()) {
        // The message hides the cursor, so the record of a shown one must go too.
        shownCursor_.reset();
        const std::string message = "\x1b[?25l\x1b[0m\x1b[2J\x1b[HKESH needs a terminal of at least 80x25;\x1b[2;1Hthis one is " +
                                    std::to_string(size_.columns) + 'x' + std::to_string(size_.rows) +
                                    ".\x1b[3;1HEnlarge it to go on (Ctrl-C quits).";
        device_.write(message);
        // Keys typed meanwhile are dropped: the screen they would act on is not shown.
        std::string bytes;
        while (!device_.takeChange()) {
            if (device_.wait(-1, bytes) == TerminalDevice::Wake::Closed) throw InputEnded{};
            bytes.clear();
        }
        size_ = device_.size();
    }
    shown_.reset();
    redraw_ = true;
}

bool TerminalKeyboard::frontEndKey(int key) {
    switch (key) {
        case 0xC9: pace_.faster(); break;     // PgUp
        case 0xD1: pace_.slower(); break;     // PgDn
        case 0xCF: pace_.fullSpeed(); break;  // End
        default: return false;
    }
    status_ = pace_.label();
    statusUntil_ = now() + STATUS_TIME;
    statusStale_ = true;
    return true;
}

void TerminalKeyboard::expireStatus(SteadyTime time, std::string& out) {
    if (!status_ || time < statusUntil_) return;
    status_.reset();
    statusStale_ = true;
    if (screen_.graphics() && sixel_.value_or(false)) {
        redraw_ = true;
    } else if (shown_ && shown_->height >= size_.rows) {
        // The frame has cells under the status: have them written again.
        for (int column = 0; column < shown_->width; ++column) shown_->at(size_.rows - 1, column).glyph = 0;
    } else {
        // A 25-row frame on a 30-row terminal does not reach row 30, so that row is simply erased.
        out += "\x1b[" + std::to_string(size_.rows) + ";1H\x1b[0m\x1b[2K";
    }
}

int TerminalKeyboard::untilNextChange(SteadyTime time) const {
    if (!status_) return -1;
    // The cast rounds down, so 0.4 ms left would give 0 and end the wait too early; the added 1
    // makes it 1.
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(statusUntil_ - time).count() + 1;
    return static_cast<int>(std::max<long long>(0, left));
}

void TerminalKeyboard::present(SteadyTime time) {
    std::string out;
    if (shownCursor_) out += "\x1b[?25l";  // no cursor while drawing
    // This comes before the drawing because it may set redraw_ or blank cells of shown_, and both
    // decide below what is written.
    expireStatus(time, out);
    if (screen_.graphics() && sixel_.value_or(false)) {
        // Successive images are drawn over each other without clearing; only a cell frame before
        // this one, or redraw_, calls for an empty screen.
        if (shown_ || redraw_) out += "\x1b[0m\x1b[2J";
        out += "\x1b[H" + sixelImage(screen_, sixelScale(size_.pixelWidth, size_.pixelHeight, size_.rows));
        shown_.reset();
    } else {
        CellFrame frame = screen_.graphics() ? pictureFrame(screen_, pictureSize(size_.columns, size_.rows), cells_)
                                             : textFrame(screen_);
        out += frameUpdate(shown_ ? &*shown_ : nullptr, frame, depth_);
        shown_ = std::move(frame);
    }
    if (status_) out += "\x1b[" + std::to_string(size_.rows) + ";1H\x1b[0m " + *status_ + " \x1b[K";
    shownCursor_ = wantedCursor();
    if (shownCursor_)
        out += "\x1b[" + std::to_string(shownCursor_->row + 1) + ';' + std::to_string(shownCursor_->column + 1) +
               "H\x1b[?25h";
    device_.write(out);
    redraw_ = false;
    statusStale_ = false;
    shownChanges_ = screen_.changes();
}

}  // namespace kesh
