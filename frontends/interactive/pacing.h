#pragma once
#include <chrono>
#include <cstdint>

namespace kesh {

using SteadyTime = std::chrono::steady_clock::time_point;

// Presents a changed screen at most once per interval, so a display that draws between
// polls runs at full speed while the picture still follows it.
class FramePacer {
public:
    explicit FramePacer(std::chrono::microseconds interval) : interval_(interval) {}
    bool due(SteadyTime now) const { return !presented_ || now - last_ >= interval_; }
    void presented(SteadyTime now) {
        presented_ = true;
        last_ = now;
    }

private:
    std::chrono::microseconds interval_;
    SteadyTime last_{};
    bool presented_ = false;
};

// Tells a wait loop (the program polling for a key and doing next to nothing between polls,
// with the screen standing still) from a computation that polls once per step, so that the
// keyboard can sleep in the first case without slowing the second.
class IdleDetector {
public:
    // Gaps between polls shorter than this mean the program did no work in between.
    static constexpr std::chrono::microseconds QUICK_GAP{5};
    // Quick polls of an unchanged screen in a row before the loop counts as waiting.
    static constexpr int QUICK_POLLS = 64;

    // A poll that found no key at `now`; true when the keyboard should sleep before answering.
    bool idlePoll(SteadyTime now, uint64_t screenChanges) {
        const bool quick = answered_ && now - lastAnswer_ < QUICK_GAP;
        if (!quick || screenChanges != changes_) run_ = 0;
        changes_ = screenChanges;
        if (run_ < QUICK_POLLS) ++run_;
        return run_ >= QUICK_POLLS;
    }
    // The keyboard answered the program (after sleeping, if it slept).
    void answered(SteadyTime now) {
        answered_ = true;
        lastAnswer_ = now;
    }
    // A key arrived: the next wait starts afresh.
    void reset() { run_ = 0; }

private:
    SteadyTime lastAnswer_{};
    bool answered_ = false;
    uint64_t changes_ = 0;
    int run_ = 0;
};

}  // namespace kesh
