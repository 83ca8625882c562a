/*
 * Turns SDL events into queued keys or window actions, and draws the screen through one streaming
 * texture that SDL scales to the window. Events only change state: closing sets a flag that ends
 * the input after the queue is drained, and exposure marks the picture stale. Two change counts
 * are kept, one for what the texture holds and one for what was last presented, so that a blink or
 * a resize redraws without rendering the screen again.
 */
#include "frontends/window/window_keyboard.h"

#include <cstdlib>
#include <ctime>

#include "files/atomic_file.h"
#include "files/format_error.h"
#include "files/png_writer.h"
#include "frontends/interactive/typed_text.h"
#include "frontends/window/key_map.h"
#include "frontends/window/screenshot_name.h"
#include "frontends/window/viewport.h"

namespace kesh {

namespace {

constexpr const char* TITLE = "KESH";
constexpr auto TITLE_TIME = std::chrono::seconds(4);

// The picture at the base size: text doubled down, graphics doubled both ways.
RgbImage basePicture(const Screen& screen) {
    return scaleImage(renderScreen(screen), screen.graphics() ? 2 : 1, 2);
}

bool isSet(const char* name) {
    const char* value = std::getenv(name);
    return value && *value;
}

// Only drivers that show a window to someone: left to itself SDL would fall back to drawing
// off screen, and the program would wait for keys nobody can type. Wayland's default socket
// lives in XDG_RUNTIME_DIR: without it the Wayland library could only complain on stderr.
// SDL_VIDEODRIVER, when set, still decides.
void chooseVideoDrivers() {
    if (std::getenv("SDL_VIDEODRIVER")) return;
    std::string drivers;
    if (isSet("DISPLAY")) drivers = "x11";
    if (isSet("WAYLAND_DISPLAY")) drivers += drivers.empty() ? "wayland" : ",wayland";
    // A driver is named even with no display variable set, so that opening fails with an error
    // instead of falling back off screen.
    if (drivers.empty()) drivers = isSet("XDG_RUNTIME_DIR") ? "x11,wayland" : "x11";
    SDL_SetHint(SDL_HINT_VIDEODRIVER, drivers.c_str());
}

}  // namespace

std::unique_ptr<WindowKeyboard> WindowKeyboard::open(const Screen& screen, std::string& error) {
    chooseVideoDrivers();
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        error = SDL_GetError();
        SDL_Quit();
        return nullptr;
    }
    // SDL reads this hint when a texture is created, so it has to come before SDL_CreateTexture.
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "nearest");
    int scale = 1;
    SDL_Rect usable;
    // When the usable bounds are unknown the window opens at scale 1.
    if (SDL_GetDisplayUsableBounds(0, &usable) == 0) scale = initialScale(usable.w, usable.h);
    SDL_Window* window = SDL_CreateWindow(TITLE, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, BASE_WIDTH * scale,
                                          BASE_HEIGHT * scale, SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    SDL_Renderer* renderer = window ? SDL_CreateRenderer(window, -1, 0) : nullptr;
    // Falls back to software drawing when no default renderer can be made.
    if (window && !renderer) renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
    // Text mode's 640x200 is the larger picture; graphics uses the top-left 320x200.
    SDL_Texture* texture = renderer ? SDL_CreateTexture(renderer, SDL_PIXELFORMAT_RGB24, SDL_TEXTUREACCESS_STREAMING,
                                                        Screen::TEXT_COLUMNS * 8, Screen::PIXEL_ROWS)
                                    : nullptr;
    // A failed window leaves the renderer null, and a failed renderer the texture, so this one
    // test covers all three steps.
    if (!texture) {
        // Copied before the clean-up, whose calls may change SDL's error text.
        error = SDL_GetError();
        if (renderer) SDL_DestroyRenderer(renderer);
        if (window) SDL_DestroyWindow(window);
        SDL_Quit();
        return nullptr;
    }
    SDL_SetWindowMinimumSize(window, BASE_WIDTH, BASE_HEIGHT);
    // The object now owns the three handles; the private constructor rules out make_unique.
    return std::unique_ptr<WindowKeyboard>(new WindowKeyboard(screen, window, renderer, texture));
}

WindowKeyboard::WindowKeyboard(const Screen& screen, SDL_Window* window, SDL_Renderer* renderer, SDL_Texture* texture)
    : InteractiveKeyboard(screen), window_(window), renderer_(renderer), texture_(texture) {
    SDL_StartTextInput();
}

WindowKeyboard::~WindowKeyboard() {
    SDL_StopTextInput();
    // The texture belongs to the renderer and the renderer to the window, so they go in that
    // order.
    SDL_DestroyTexture(texture_);
    SDL_DestroyRenderer(renderer_);
    SDL_DestroyWindow(window_);
    SDL_Quit();
}

void WindowKeyboard::handle(const SDL_Event& event) {
    switch (event.type) {
        case SDL_QUIT: closed_ = true; break;
        case SDL_WINDOWEVENT:
            if (event.window.event == SDL_WINDOWEVENT_CLOSE) closed_ = true;
            else exposed_ = true;  // shown, moved, resized: draw the picture again
            break;
        case SDL_KEYDOWN:
            if (event.key.keysym.sym == SDLK_F12) {
                // A held key sends repeats, which would otherwise save one file after another.
                if (!event.key.repeat) saveScreenshot();
            } else if (event.key.keysym.sym == SDLK_F11) {
                if (!event.key.repeat) toggleFullScreen();
            } else if (paceKey(event.key.keysym.sym, event.key.keysym.mod)) {
                // The pace keys are tested before keyFromKeyPress, which also has codes for plain
                // PgUp, PgDn and End and would queue them for the program.
                showInTitle(pace_.label());
            } else if (const auto key = keyFromKeyPress(event.key.keysym.sym, event.key.keysym.mod)) {
                keys_.push_back(*key);
            }
            break;
        case SDL_TEXTINPUT:
            // One text event may carry several characters, and each resulting key is queued in
            // order.
            for (const int key : keysFromUtf8(event.text.text)) keys_.push_back(key);
            break;
        default: break;
    }
}

bool WindowKeyboard::paceKey(SDL_Keycode key, Uint16 modifiers) {
    if (modifiers & KMOD_CTRL) return false;  // Ctrl-End and Ctrl-PgDn are the program's
    switch (key) {
        case SDLK_PAGEUP: pace_.faster(); return true;
        case SDLK_PAGEDOWN: pace_.slower(); return true;
        case SDLK_END: pace_.fullSpeed(); return true;
        default: return false;
    }
}

void WindowKeyboard::pollInput() {
    SDL_Event event;
    while (SDL_PollEvent(&event)) handle(event);
    const SteadyTime now = std::chrono::steady_clock::now();
    inputTaken(now);
    restoreTitleWhenDue(now);
    // Comes last because it throws. The flag is never cleared, so each later poll throws again.
    endIfClosed();
}

void WindowKeyboard::waitForInput(int milliseconds) {
    SDL_Event event;
    // Takes only the first event; pollInput then drains the rest, and does the timed work even
    // when the wait ran out.
    if (SDL_WaitEventTimeout(&event, milliseconds)) handle(event);
    pollInput();
}

void WindowKeyboard::endIfClosed() {
    if (closed_) throw InputEnded{};
}

std::optional<CursorMark> WindowKeyboard::cursorAt(SteadyTime now) const {
    if (!waitingSince()) return std::nullopt;
    // The blink phase counts from the start of the wait, not from a free-running clock.
    return cursorMark(screen_, now - *waitingSince());
}

void WindowKeyboard::drawFrame(SteadyTime now) {
    // The flag is needed besides the count: a screen still at change 0 would match the initial
    // count, and the empty texture would never be filled.
    if (!textureFilled_ || screen_.changes() != textureChanges_) {
        const RgbImage image = renderScreen(screen_);
        const SDL_Rect area{0, 0, image.width, image.height};
        SDL_UpdateTexture(texture_, &area, image.pixels.data(), image.width * 3);
        textureChanges_ = screen_.changes();
        textureFilled_ = true;
    }
    int width = 0, height = 0;
    // Asks for the size in pixels, which on a high-DPI display can exceed the window's own size.
    SDL_GetRendererOutputSize(renderer_, &width, &height);
    const PictureRect fit = fitPicture(width, height);
    const SDL_Rect source{0, 0, screen_.graphics() ? Screen::PIXEL_COLUMNS : Screen::TEXT_COLUMNS * 8,
                          Screen::PIXEL_ROWS};
    const SDL_Rect target{fit.x, fit.y, fit.width, fit.height};
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
    // Paints the borders that whole-number scaling leaves around the picture.
    SDL_RenderClear(renderer_);
    SDL_RenderCopy(renderer_, texture_, &source, &target);
    shownCursor_ = cursorAt(now);
    if (shownCursor_) {
        // Text mode's 640x200 is shown doubled down in the same area.
        const CursorMark& m = *shownCursor_;
        // The divisions are exact because the fitted size is a multiple of 640x400. At 1280x800 sx
        // is 2 and sy is 4, so a mark at (16, 10) lands at (32, 40) from the picture's corner.
        const int sx = fit.width / (Screen::TEXT_COLUMNS * 8), sy = fit.height / Screen::PIXEL_ROWS;
        const SDL_Rect mark{fit.x + m.x * sx, fit.y + m.y * sy, m.width * sx, m.height * sy};
        SDL_SetRenderDrawColor(renderer_, m.colour.r, m.colour.g, m.colour.b, 255);
        SDL_RenderFillRect(renderer_, &mark);
    }
}

void WindowKeyboard::present(SteadyTime now) {
    drawFrame(now);
    SDL_RenderPresent(renderer_);
    // Records the change count that was drawn, which pictureStale compares with the screen's.
    shownChanges_ = textureChanges_;
    exposed_ = false;
}

RgbImage WindowKeyboard::readWindow() {
    // Draws afresh and reads before presenting, since the back buffer's contents are undefined
    // after a present.
    drawFrame(std::chrono::steady_clock::now());
    RgbImage image;
    SDL_GetRendererOutputSize(renderer_, &image.width, &image.height);
    image.pixels.resize(static_cast<size_t>(image.width) * image.height * 3);
    SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_RGB24, image.pixels.data(), image.width * 3);
    SDL_RenderPresent(renderer_);
    return image;
}

void WindowKeyboard::saveScreenshot() {
    const std::time_t seconds = std::time(nullptr);
    std::tm local{};
    localtime_r(&seconds, &local);
    const std::string stem = screenshotStem(local);
    std::string error, bytes;
    // Rendered from the screen rather than read from the window, so the window's scale, its
    // borders and the cursor mark drawn over the picture stay out of the file.
    const RgbImage picture = basePicture(screen_);
    if (!encodeRgbPng(picture.pixels.data(), picture.width, picture.height, bytes, error))
        return showInTitle("could not save " + stem + ".png: " + error);
    try {
        showInTitle("saved " + writeNumberedNewFile(stem, "png", bytes));
    } catch (const FormatError& e) {
        showInTitle(std::string("could not save: ") + e.what());
    }
}

void WindowKeyboard::showInTitle(const std::string& text) {
    const std::string title = std::string(TITLE) + " - " + text;
    SDL_SetWindowTitle(window_, title.c_str());
    // A newer message replaces the older one and starts the time again.
    titleRestore_ = std::chrono::steady_clock::now() + TITLE_TIME;
}

// Whole-number scaling stays: the picture is fitted into the full-screen output as into the window.
void WindowKeyboard::toggleFullScreen() {
    // The desktop flag consists of several bits, one shared with plain full screen, so the whole
    // mask is compared.
    const bool full = (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN_DESKTOP) == SDL_WINDOW_FULLSCREEN_DESKTOP;
    SDL_SetWindowFullscreen(window_, full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
    exposed_ = true;
}

void WindowKeyboard::restoreTitleWhenDue(SteadyTime now) {
    if (titleRestore_ && now >= *titleRestore_) {
        SDL_SetWindowTitle(window_, TITLE);
        titleRestore_.reset();
    }
}

int WindowKeyboard::untilNextChange(SteadyTime now) const {
    auto ms = [](std::chrono::nanoseconds left) {
        const auto m = std::chrono::duration_cast<std::chrono::milliseconds>(left).count();
        // Rounds up so that the wait does not end just before the deadline and spin: 0.4 ms left
        // gives 1, not 0. A deadline over by a millisecond or more gives 0.
        return static_cast<int>(m < 0 ? 0 : m + 1);
    };
    int wait = titleRestore_ ? ms(*titleRestore_ - now) : -1;
    if (waitingSince() && textCursorCell(screen_))
        if (const auto change = untilBlinkChange(now - *waitingSince())) {
            const int blink = ms(*change);
            // Here -1 means no deadline, so it must not enter the minimum, where it would win over
            // every real wait.
            wait = wait < 0 ? blink : std::min(wait, blink);
        }
    return wait;
}

}  // namespace kesh
