#include "frontends/interactive/interactive_keyboard.h"

#include <algorithm>

namespace kesh {

namespace {

// Input is looked at no more often than this while the program polls.
constexpr auto POLL_INTERVAL = std::chrono::milliseconds(1);

SteadyTime now() { return std::chrono::steady_clock::now(); }

}  // namespace

void InteractiveKeyboard::startWaiting(SteadyTime time) {
    if (waitingSince_) return;
    waitingSince_ = time;
    waitChanges_ = screen_.changes();
}

void InteractiveKeyboard::show(SteadyTime time) {
    present(time);
    pacer_.presented(time);
}

int InteractiveKeyboard::keyReady() {
    SteadyTime time = now();
    if (time - lastInput_ >= POLL_INTERVAL) pollInput();
    if (!keys_.empty()) {
        idle_.reset();
        waitingSince_.reset();
        return 255;
    }
    if (idle_.idlePoll(time, screen_.changes())) {
        // The program is waiting in a poll loop: show what it has drawn and sleep a little.
        startWaiting(time);
        if (staleBeforeWait(time)) show(time);
        beforeWait();
        const int limit = untilNextChange(time);
        const int idle = static_cast<int>(IdleDetector::IDLE_WAIT.count());
        waitForInput(limit < 0 ? idle : std::min(limit, idle));
        time = now();
    } else {
        // Still waiting while the screen stands still: one slow poll on a busy machine does not
        // hide the cursor nor start its blink afresh.
        if (screen_.changes() != waitChanges_) waitingSince_.reset();
        if (pictureStale(time) && pacer_.due(time)) show(time);
    }
    idle_.answered(time);
    if (keys_.empty()) return 0;
    idle_.reset();
    waitingSince_.reset();
    return 255;
}

int InteractiveKeyboard::readKey() {
    pollInput();
    if (keys_.empty()) startWaiting(now());
    while (keys_.empty()) {
        const SteadyTime time = now();
        if (staleBeforeWait(time)) show(time);
        beforeWait();
        waitForInput(untilNextChange(time));
    }
    idle_.reset();
    waitingSince_.reset();
    const int key = keys_.front();
    keys_.pop_front();
    return key;
}

void InteractiveKeyboard::rowFinished() {
    const auto due = pace_.rowFinished(now());
    if (!due) return;
    holdRow(*due, [this] { return !keys_.empty(); }, [this](int ms) { waitForInput(ms); });
    const SteadyTime time = now();
    if (staleBeforeWait(time)) show(time);
}

}  // namespace kesh
