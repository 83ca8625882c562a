#pragma once
#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <thread>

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
    // How long a waiting poll sleeps: waiting then costs next to no processor time, and a
    // key ends the sleep at once.
    static constexpr std::chrono::milliseconds IDLE_WAIT{20};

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

// The pace of the displays in the window and the terminal, counted in display rows (one
// generation, one point) per presented frame, never in keyboard polls. PgUp, PgDn and End
// choose it; the program never sees those keys.
struct PaceSetting {
    int rows;    // this many rows ...
    int frames;  // ... every this many frames; rows 0: full speed
};

class DisplayPace {
public:
    static constexpr PaceSetting SETTINGS[] = {{1, 8}, {1, 4}, {1, 2}, {1, 1}, {2, 1},
                                               {4, 1}, {8, 1}, {16, 1}, {0, 1}};
    static constexpr int SETTING_COUNT = sizeof SETTINGS / sizeof SETTINGS[0];
    static constexpr int DEFAULT_SETTING = 3;  // one row a frame: 192 generations in about 3 s
    static constexpr std::chrono::microseconds FRAME{16667};

    void faster() { setting_ = setting_ + 1 < SETTING_COUNT ? setting_ + 1 : setting_; }
    void slower() { setting_ = setting_ > 0 ? setting_ - 1 : 0; }
    void fullSpeed() { setting_ = SETTING_COUNT - 1; }
    const PaceSetting& setting() const { return SETTINGS[setting_]; }
    // What the front-end shows for a moment after a change: "pace: 1 row every 2 frames".
    std::string label() const;

    // A display row is finished at `now`: nullopt to go on at once, else the time until which
    // the row is to be shown (now itself when the display is behind its pace).
    std::optional<SteadyTime> rowFinished(SteadyTime now);

private:
    int setting_ = DEFAULT_SETTING;
    int rows_ = 0;
    std::optional<SteadyTime> shown_;  // when the last held row is due on screen
};

// Holds a finished row until `due`, waiting for input meanwhile: `waitMs(ms)` waits up to ms
// milliseconds for input, and `keyWaiting()` ends the hold early, as the display will end at
// its next poll. Below a millisecond it sleeps instead.
template <typename KeyWaiting, typename WaitMs>
void holdRow(SteadyTime due, KeyWaiting keyWaiting, WaitMs waitMs) {
    for (;;) {
        const SteadyTime now = std::chrono::steady_clock::now();
        if (keyWaiting() || now >= due) return;
        const auto left = std::chrono::duration_cast<std::chrono::microseconds>(due - now);
        if (left >= std::chrono::milliseconds(1))
            waitMs(static_cast<int>(left.count() / 1000));
        else
            std::this_thread::sleep_for(left);
    }
}

}  // namespace kesh
