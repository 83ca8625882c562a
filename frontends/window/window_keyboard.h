#pragma once
#include <SDL2/SDL.h>

#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "frontends/interactive/pacing.h"
#include "screen/keyboard.h"
#include "screen/render.h"
#include "screen/screen.h"

namespace kesh {

// A window that shows the Screen and types its keys. The picture is presented from inside
// keyReady and readKey: at most about 60 times a second while the program polls, and at once
// before the keyboard waits. Closing the window ends the input (InputEnded). F12 saves the
// screen as a PNG in the current folder; the program never sees that key.
class WindowKeyboard final : public Keyboard {
public:
    // nullptr, with SDL's reason in `error`, when no window can be opened.
    static std::unique_ptr<WindowKeyboard> open(const Screen& screen, std::string& error);
    ~WindowKeyboard() override;
    WindowKeyboard(const WindowKeyboard&) = delete;
    WindowKeyboard& operator=(const WindowKeyboard&) = delete;

    int keyReady() override;
    int readKey() override;

    // Called, with the screen presented, whenever the keyboard is about to wait for input
    // with no key queued: tests type their next keys from it.
    void setWaitHook(std::function<void()> hook) { waitHook_ = std::move(hook); }
    // What the window shows now, at its output size.
    RgbImage readWindow();
    std::string title() const { return SDL_GetWindowTitle(window_); }
    SDL_Window* window() const { return window_; }

private:
    WindowKeyboard(const Screen& screen, SDL_Window* window, SDL_Renderer* renderer, SDL_Texture* texture);

    void pumpEvents();
    void handle(const SDL_Event& event);
    // Waits up to `milliseconds` (negative: until an event comes) and handles what arrives.
    void waitForEvents(int milliseconds);
    void endIfClosed();
    bool pictureStale() const { return exposed_ || screen_.changes() != shownChanges_; }
    void drawFrame();
    void present(SteadyTime now);
    void saveScreenshot();
    void restoreTitleWhenDue(SteadyTime now);
    int untilTitleRestore(SteadyTime now) const;

    const Screen& screen_;
    SDL_Window* window_;
    SDL_Renderer* renderer_;
    SDL_Texture* texture_;
    std::deque<int> keys_;
    bool closed_ = false;
    bool exposed_ = true;
    uint64_t textureChanges_ = 0;
    bool textureFilled_ = false;
    uint64_t shownChanges_ = 0;
    FramePacer pacer_{std::chrono::microseconds(16667)};
    IdleDetector idle_;
    SteadyTime lastPump_{};
    std::optional<SteadyTime> titleRestore_;
    std::function<void()> waitHook_;
};

}  // namespace kesh
