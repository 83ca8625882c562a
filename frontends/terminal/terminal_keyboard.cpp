#include "frontends/terminal/terminal_keyboard.h"

#include <algorithm>

#include "frontends/terminal/half_blocks.h"
#include "frontends/terminal/sixel.h"
#include "frontends/terminal/text_frame.h"

namespace kesh {

namespace {

constexpr auto READ_INTERVAL = std::chrono::milliseconds(1);
constexpr auto ANSWER_WAIT = std::chrono::milliseconds(300);

SteadyTime now() { return std::chrono::steady_clock::now(); }

}  // namespace

TerminalKeyboard::TerminalKeyboard(const Screen& screen, TerminalDevice& device, ColourDepth depth)
    : screen_(screen), device_(device), depth_(depth) {}

void TerminalKeyboard::start() {
    device_.write("\x1b[c");  // primary device attributes: the answer lists sixel as 4
    const SteadyTime until = now() + ANSWER_WAIT;
    while (!sixel_) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(until - now()).count();
        if (left <= 0) break;
        takeInput(static_cast<int>(left));
    }
    if (!sixel_) sixel_ = false;
    measure();
}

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
        escapeSince_ = now();
    } else if (now() - *escapeSince_ >= std::chrono::milliseconds(ESCAPE_WAIT_MS)) {
        parser_.timeOut(inputs);
        escapeSince_.reset();
    }
    for (const TerminalInput& input : inputs) {
        if (input.kind == TerminalInput::Kind::DeviceAttributes)
            sixel_ = input.sixel;
        else
            keys_.push_back(input.key);
    }
    lastRead_ = now();
    if (device_.takeChange()) measure();
}

void TerminalKeyboard::measure() {
    size_ = device_.size();
    shown_.reset();
    redraw_ = true;
    if (!fits()) waitForRoom();
}

void TerminalKeyboard::waitForRoom() {
    while (!fits()) {
        const std::string message = "\x1b[0m\x1b[2J\x1b[HKESH needs a terminal of at least 80x25;\x1b[2;1Hthis one is " +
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

void TerminalKeyboard::present(SteadyTime time) {
    if (screen_.graphics() && sixel_.value_or(false)) {
        std::string out;
        if (shown_ || redraw_) out += "\x1b[0m\x1b[2J";
        out += "\x1b[H" + sixelImage(screen_, sixelScale(size_.pixelWidth, size_.pixelHeight, size_.rows));
        device_.write(out);
        shown_.reset();
    } else {
        CellFrame frame = screen_.graphics() ? halfBlockFrame(screen_, halfBlockSize(size_.columns, size_.rows))
                                             : textFrame(screen_);
        device_.write(frameUpdate(shown_ ? &*shown_ : nullptr, frame, depth_));
        shown_ = std::move(frame);
    }
    redraw_ = false;
    shownChanges_ = screen_.changes();
    pacer_.presented(time);
}

int TerminalKeyboard::keyReady() {
    SteadyTime time = now();
    if (time - lastRead_ >= READ_INTERVAL) takeInput(0);
    if (!keys_.empty()) {
        idle_.reset();
        return 255;
    }
    if (pictureStale() && pacer_.due(time)) present(time);
    if (idle_.idlePoll(time, screen_.changes())) {
        // The program is waiting in a poll loop: show what it has drawn and sleep a little.
        if (pictureStale()) present(time);
        takeInput(1);
        time = now();
    }
    idle_.answered(time);
    if (keys_.empty()) return 0;
    idle_.reset();
    return 255;
}

int TerminalKeyboard::readKey() {
    takeInput(0);
    while (keys_.empty()) {
        if (pictureStale()) present(now());
        takeInput(-1);
    }
    idle_.reset();
    const int key = keys_.front();
    keys_.pop_front();
    return key;
}

}  // namespace kesh
