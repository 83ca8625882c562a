#pragma once
#include <SDL2/SDL.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "frontends/interactive/interactive_keyboard.h"
#include "frontends/interactive/text_cursor.h"
#include "screen/render.h"
#include "screen/screen.h"

namespace kesh {

// A window that shows the Screen and types its keys. The picture is presented from inside
// keyReady and readKey: at most about 60 times a second while the program polls, and at once
// before the keyboard waits; while it waits in text mode the cursor blinks at its cell.
// Displays are held at their pace after each row. Closing the window ends the input
// (InputEnded). The program never sees the window's own keys: F12 saves the screen as a PNG
// in the current folder, F11 toggles full screen, PgUp, PgDn and End set the pace.
class WindowKeyboard final : public InteractiveKeyboard {
public:
    // nullptr, with SDL's reason in `error`, when no window can be opened.
    static std::unique_ptr<WindowKeyboard> open(const Screen& screen, std::string& error);
    ~WindowKeyboard() override;
    WindowKeyboard(const WindowKeyboard&) = delete;
    WindowKeyboard& operator=(const WindowKeyboard&) = delete;

    // Called, with the screen presented, whenever the keyboard is about to wait for input
    // with no key queued: tests type their next keys from it.
    void setWaitHook(std::function<void()> hook) { waitHook_ = std::move(hook); }
    // What the window shows now, at its output size.
    RgbImage readWindow();
    std::string title() const { return SDL_GetWindowTitle(window_); }
    SDL_Window* window() const { return window_; }
    // The cursor as the last frame drew it, in the picture at the adapter's resolution.
    std::optional<CursorMark> shownCursor() const { return shownCursor_; }

private:
    WindowKeyboard(const Screen& screen, SDL_Window* window, SDL_Renderer* renderer, SDL_Texture* texture);

    // Handles the events that have come.
    void pollInput() override;
    // Waits up to `milliseconds` (negative: until an event comes) and handles what arrives.
    void waitForInput(int milliseconds) override;
    // Milliseconds until the window must be drawn again while waiting (-1: not before an event).
    int untilNextChange(SteadyTime now) const override;
    bool pictureStale(SteadyTime now) const override {
        return exposed_ || screen_.changes() != shownChanges_ || cursorAt(now) != shownCursor_;
    }
    void present(SteadyTime now) override;
    void beforeWait() override {
        if (waitHook_) waitHook_();
    }

    void handle(const SDL_Event& event);
    void endIfClosed();
    std::optional<CursorMark> cursorAt(SteadyTime now) const;
    void drawFrame(SteadyTime now);
    void saveScreenshot();
    void toggleFullScreen();
    // PgUp, PgDn, End: the pace of displays. True when the key was one of them.
    bool paceKey(SDL_Keycode key, Uint16 modifiers);
    void showInTitle(const std::string& text);
    void restoreTitleWhenDue(SteadyTime now);

    SDL_Window* window_;
    SDL_Renderer* renderer_;
    SDL_Texture* texture_;
    bool closed_ = false;
    bool exposed_ = true;
    uint64_t textureChanges_ = 0;
    bool textureFilled_ = false;
    uint64_t shownChanges_ = 0;
    std::optional<SteadyTime> titleRestore_;
    std::optional<CursorMark> shownCursor_;
    std::function<void()> waitHook_;
};

}  // namespace kesh
