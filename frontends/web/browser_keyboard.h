#pragma once
#include <deque>
#include <functional>
#include <optional>
#include <string>

#include "frontends/interactive/pacing.h"
#include "frontends/interactive/text_cursor.h"
#include "frontends/web/page_bridge.h"
#include "screen/keyboard.h"
#include "screen/screen.h"

namespace kesh {

// The browser's keys for the program, and the screen for the page, as the window gives them:
// frames at most about 60 times a second while the program polls and at once before it waits,
// the text cursor blinking while it waits, displays held at their pace (PgUp, PgDn, End).
// The program runs in a worker and waits through Asyncify: every wait, and a short yield
// every few milliseconds of work, lets the page's messages in, so a key stops a computation.
// A file the page delivers is loaded as Ctrl-O and its name typed at the "load file: " prompt.
class BrowserKeyboard final : public Keyboard, public DisplayPacer {
public:
    explicit BrowserKeyboard(const Screen& screen) : screen_(screen) {}

    int keyReady() override;
    int readKey() override;
    void rowFinished() override;

    // Takes the page's events, shows a changed screen when a frame is due and yields to the
    // page when it is its turn: for keys that come from elsewhere (a link's script).
    void service();
    // Called, with the screen shown, when the program begins to wait for a key with none
    // queued: the run keeps its session and offers its saved files then.
    void setWaitHook(std::function<void()> hook) { waitHook_ = std::move(hook); }
    // Called with the name of each file the page delivers (already in the run's folder).
    void setGivenFileHook(std::function<void(const std::string&)> hook) { givenFileHook_ = std::move(hook); }

private:
    void pumpEvents();
    void take(const page::Event& event);
    void present(SteadyTime now);
    bool pictureStale(SteadyTime now) const;
    std::optional<CursorMark> cursorAt(SteadyTime now) const;
    void startWaiting(SteadyTime now);
    // The program goes on: a key came (stopWaiting), or it draws again (endWait).
    void stopWaiting();
    void endWait();
    // Waits for the page up to `milliseconds` (negative: until an event comes).
    void waitForPage(int milliseconds);
    // Milliseconds until the cursor's blink changes (-1: not before an event).
    int untilBlinkChange(SteadyTime now) const;
    void typeNameAtLoadPrompt();

    const Screen& screen_;
    std::deque<int> keys_;
    long eventsTaken_ = 0;
    std::optional<std::string> loadName_;  // a delivered file, to be named at the load prompt
    int lastKey_ = -1;
    uint64_t shownChanges_ = 0;
    bool shownOnce_ = false;
    std::optional<CursorMark> shownCursor_;
    std::optional<SteadyTime> waitingSince_;
    uint64_t waitChanges_ = 0;
    bool toldWaiting_ = false;
    FramePacer pacer_{DisplayPace::FRAME};
    IdleDetector idle_;
    DisplayPace pace_;
    SteadyTime lastYield_{};
    std::function<void()> waitHook_;
    std::function<void(const std::string&)> givenFileHook_;
};

}  // namespace kesh
