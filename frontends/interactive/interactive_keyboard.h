#pragma once
#include <chrono>
#include <deque>
#include <optional>

#include "frontends/interactive/pacing.h"
#include "screen/keyboard.h"
#include "screen/screen.h"

namespace kesh {

// What the window and the terminal do alike: keys are queued as they arrive, and the Screen
// is presented from inside keyReady and readKey, at most once a frame while the program
// polls and at once before the keyboard waits. A poll loop that does nothing is told from a
// computation that polls once a step, so that waiting costs no processor time; displays are
// held at their pace after each row. A front-end supplies its input, its picture and the
// times its picture changes by itself (a blinking cursor, a message that goes away).
class InteractiveKeyboard : public Keyboard, public DisplayPacer {
public:
    int keyReady() final;
    int readKey() final;
    void rowFinished() final;

protected:
    explicit InteractiveKeyboard(const Screen& screen) : screen_(screen) {}

    // Takes the input that has arrived, without waiting; each way of taking input calls
    // inputTaken when it is done.
    virtual void pollInput() = 0;
    // Waits up to `milliseconds` for input (negative: until some comes) and takes it.
    virtual void waitForInput(int milliseconds) = 0;
    void inputTaken(SteadyTime when) { lastInput_ = when; }
    // Milliseconds until the picture must be drawn again while the program waits (negative:
    // not before some input).
    virtual int untilNextChange(SteadyTime now) const = 0;
    // Whether the picture shown is not the one to show now.
    virtual bool pictureStale(SteadyTime now) const = 0;
    // Whether to present before a wait: by default when the picture is stale.
    virtual bool staleBeforeWait(SteadyTime now) const { return pictureStale(now); }
    virtual void present(SteadyTime now) = 0;
    // Called, with the picture presented, whenever the keyboard is about to wait for input
    // with no key queued.
    virtual void beforeWait() {}

    // Since when the program has waited for a key (the cursor shows); none while it works.
    const std::optional<SteadyTime>& waitingSince() const { return waitingSince_; }

    const Screen& screen_;
    std::deque<int> keys_;
    DisplayPace pace_;

private:
    void startWaiting(SteadyTime now);
    void show(SteadyTime now);

    FramePacer pacer_{DisplayPace::FRAME};
    IdleDetector idle_;
    SteadyTime lastInput_{};
    std::optional<SteadyTime> waitingSince_;
    uint64_t waitChanges_ = 0;  // the screen's change count when the wait began
};

}  // namespace kesh
