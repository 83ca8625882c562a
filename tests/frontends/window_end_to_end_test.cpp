/*
 * Plays sessions of the program in a window that SDL draws into memory, and compares the window's
 * pixels with pictures rendered from a Screen. Input is made by pushing SDL events into the queue
 * that the WindowKeyboard reads. In the longer tests runSteps installs a wait hook, so each step
 * runs at the moment the program wants a key: it makes its checks, then pushes the event that lets
 * the program go on. A quit event after the last step ends the run.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>

#include "app/program.h"
#include "frontends/window/viewport.h"
#include "frontends/window/window_keyboard.h"
#include "help/help_keyboard.h"
#include "screen/render.h"
#include "tests/support/run_kesh.h"

namespace kesh {
namespace {

namespace fs = std::filesystem;

// No display needed: SDL draws into memory, with its own renderer (no OpenGL).
struct OffscreenWindow : ::testing::Test {
    // SDL reads these variables when it starts its video, so they are set before the window is
    // opened. If opening fails, the fatal assertion keeps the test body from running.
    void SetUp() override {
        setenv("SDL_VIDEODRIVER", "offscreen", 1);
        setenv("SDL_RENDER_DRIVER", "software", 1);
        setenv("SDL_FRAMEBUFFER_ACCELERATION", "0", 1);
        keyboard = WindowKeyboard::open(screen, error);
        ASSERT_TRUE(keyboard) << error;
    }
    void TearDown() override { keyboard.reset(); }

    void pushText(const char* text) {
        SDL_Event event{};
        event.type = SDL_TEXTINPUT;
        std::strncpy(event.text.text, text, sizeof event.text.text - 1);
        SDL_PushEvent(&event);
    }
    // Just the key press: no SDL_TEXTINPUT comes with it as from a real keyboard, so characters
    // are sent with pushText.
    void pushKey(SDL_Keycode key, Uint16 mod = KMOD_NONE) {
        SDL_Event event{};
        event.type = SDL_KEYDOWN;
        event.key.state = SDL_PRESSED;
        event.key.keysym.sym = key;
        event.key.keysym.mod = mod;
        SDL_PushEvent(&event);
    }
    void pushQuit() {
        SDL_Event event{};
        event.type = SDL_QUIT;
        SDL_PushEvent(&event);
    }

    // The window shows `picture` (the screen at the base size) scaled to fit, black around it,
    // with the cursor where the window says it drew it.
    void expectWindowShows(RgbImage picture) {
        const RgbImage shown = keyboard->readWindow();
        if (const auto mark = keyboard->shownCursor())
            for (int y = 2 * mark->y; y < 2 * (mark->y + mark->height); ++y)
                for (int x = mark->x; x < mark->x + mark->width; ++x) {
                    uint8_t* p = &picture.pixels[(static_cast<size_t>(y) * picture.width + x) * 3];
                    p[0] = mark->colour.r, p[1] = mark->colour.g, p[2] = mark->colour.b;
                }
        const PictureRect fit = fitPicture(shown.width, shown.height);
        // fitPicture gives negative offsets for a window smaller than the picture, which this
        // comparison does not cover.
        ASSERT_GE(fit.x, 0);
        ASSERT_GE(fit.y, 0);
        long wrong = 0;
        for (int y = 0; y < shown.height; ++y)
            for (int x = 0; x < shown.width; ++x) {
                const uint8_t* got = &shown.pixels[(static_cast<size_t>(y) * shown.width + x) * 3];
                const bool inside = x >= fit.x && x < fit.x + fit.width && y >= fit.y && y < fit.y + fit.height;
                uint8_t want[3] = {0, 0, 0};
                if (inside) {
                    // Back from the window to the picture: at double size with fit.x 10, window
                    // column 13 gives (13 - 10) * 640 / 1280 = 1.
                    const int px = (x - fit.x) * BASE_WIDTH / fit.width, py = (y - fit.y) * BASE_HEIGHT / fit.height;
                    std::memcpy(want, &picture.pixels[(static_cast<size_t>(py) * picture.width + px) * 3], 3);
                }
                wrong += std::memcmp(got, want, 3) != 0;
            }
        EXPECT_EQ(wrong, 0) << "of " << shown.width << "x" << shown.height;
    }

    // Runs the program, taking the next step each time it waits for a key, and quits after
    // the last; every step is taken.
    void runSteps(Session& session, const std::vector<std::function<void()>>& steps) {
        size_t step = 0;
        // The hook refers to the locals of this call, so it is good only until runSteps returns.
        // The tests' steps each push an event, which gives the waiting program something to read.
        keyboard->setWaitHook([&] {
            if (step < steps.size()) steps[step++]();
            else pushQuit();
        });
        runProgram(session);
        EXPECT_EQ(step, steps.size());
    }

    // Text renders at 640x200 and graphics at 320x200, so doubling the lines, and for graphics the
    // columns too, brings both to 640x400.
    static RgbImage basePicture(const Screen& s) { return scaleImage(renderScreen(s), s.graphics() ? 2 : 1, 2); }

    Screen screen;
    std::string error;
    std::unique_ptr<WindowKeyboard> keyboard;
};

TEST_F(OffscreenWindow, TheProgramShowsItsBannerTakesKeysAndSavesAScreenshot) {
    const fs::path folder = fs::temp_directory_path() / ("kesh-window-" + std::to_string(getpid()));
    fs::create_directories(folder);
    const fs::path home = fs::current_path();
    // Screenshots are saved in the current folder, so the test works in one of its own, named with
    // the process id.
    fs::current_path(folder);

    Screen banner;
    showBanner(banner);
    std::string screenshot;
    FixedClock clock(*parseClockText("2026-12-22 14:00:00"));
    Session session(screen, *keyboard, clock, 1);
    const std::vector<std::function<void()>> steps = {
        [&] {
            expectWindowShows(basePicture(banner));
            pushKey(SDLK_F12);
        },
        [&] {
            // F12 was not a key to the program: still the banner, and a picture of it saved.
            EXPECT_TRUE(screen.graphics() == false && screen.charAt(4, 20) == 'K');
            for (const auto& entry : fs::directory_iterator(folder)) screenshot = entry.path().filename().string();
            EXPECT_NE(keyboard->title().find(screenshot), std::string::npos) << keyboard->title();
            pushText("x");
        },
        [&] { pushText("g"); },
        [&] {
            // Graphics mode doubled both ways fills the same area.
            EXPECT_TRUE(screen.graphics());
            expectWindowShows(basePicture(screen));
            pushText("n");
        },
    };
    runSteps(session, steps);

    ASSERT_EQ(screenshot.rfind("kesh-", 0), 0u);
    const test::Picture saved = test::readPng(folder / screenshot);
    const RgbImage want = basePicture(banner);
    EXPECT_EQ(saved.width, 640);
    EXPECT_EQ(saved.height, 400);
    EXPECT_TRUE(saved.pixels == want.pixels);
    // The test has to leave the folder before removing it.
    fs::current_path(home);
    fs::remove_all(folder);
}

TEST_F(OffscreenWindow, TheCursorShowsTheChoosersPlaceAndDisplaysRunAtTheirPace) {
    FixedClock clock(*parseClockText("2026-12-22 14:00:00"));
    Session session(screen, *keyboard, clock, 1);
    screen.setDisplayPacer(keyboard.get());
    std::chrono::steady_clock::time_point evolutionStart;
    // Stays 0, and so fails the check at the end, if its step is not reached.
    double evolutionSeconds = 0;
    // The underline at the chooser's place, in the light grey of the place's cell.
    auto expectCursorAtTheChoosersPlace = [&] {
        const auto mark = keyboard->shownCursor();
        ASSERT_TRUE(mark);
        EXPECT_EQ(mark->x, 8 * session.state.chooserColumn);
        EXPECT_EQ(mark->y, 8 * session.state.chooserRow + 6);
        EXPECT_EQ(mark->colour.r, 0xAA);
        expectWindowShows(basePicture(screen));
    };
    const std::vector<std::function<void()>> steps = {
        [&] { pushText("x"); },
        [&] { pushText("#"); },
        [&] {
            expectCursorAtTheChoosersPlace();
            pushKey(SDLK_DOWN);
        },
        [&] {
            expectCursorAtTheChoosersPlace();
            pushKey(SDLK_RIGHT);
        },
        [&] {
            expectCursorAtTheChoosersPlace();
            EXPECT_EQ(session.state.chooserColumn, 32);
            pushKey(SDLK_RETURN);
        },
        [&] {
            evolutionStart = std::chrono::steady_clock::now();
            pushText("g");
        },
        [&] {
            // The program waits for a key again once the evolution is drawn, so the time since the
            // g is that of the display.
            evolutionSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - evolutionStart).count();
            EXPECT_FALSE(keyboard->shownCursor());  // none in graphics
            pushText("n");
        },
    };
    runSteps(session, steps);
    // 192 rows, one a frame at the default pace, take about 3.2 s.
    EXPECT_GE(evolutionSeconds, 2.0);
}

TEST_F(OffscreenWindow, F1ShowsTheMenusKeysAndPutsTheMenuBack) {
    // Wraps the window's keyboard and takes F1 before the program sees it. It is made before the
    // Session, which reads from it, while follow comes after, since it needs the session's topic.
    HelpKeyboard keys(screen, *keyboard);
    FixedClock clock(*parseClockText("2026-12-22 14:00:00"));
    Session session(screen, keys, clock, 1);
    keys.follow(session.helpTopic);
    auto rowText = [&](int row) {
        std::string text;
        for (int c = 0; c < screen.columns(); ++c) text += static_cast<char>(screen.charAt(row, c));
        return text;
    };
    std::string menuTop;
    const std::vector<std::function<void()>> steps = {
        [&] { pushText("x"); },
        [&] {
            menuTop = rowText(5);
            pushKey(SDLK_F1);
        },
        [&] {
            EXPECT_EQ(rowText(0).rfind("Keys: Main menu", 0), 0u) << rowText(0);
            expectWindowShows(basePicture(screen));
            // This key closes the help and goes no further: row 5 is the menu's again at the next
            // wait.
            pushText("a");
        },
        [&] {
            EXPECT_EQ(rowText(5), menuTop);  // the menu again, and F1 was no command
            pushText("t");
        },
        [&] { pushKey(SDLK_F1); },
        [&] {
            EXPECT_TRUE(screen.graphics());
            EXPECT_EQ(rowText(0).rfind("Keys: Probability workbench", 0), 0u) << rowText(0);
            pushKey(SDLK_ESCAPE);
        },
        [&] {
            EXPECT_EQ(rowText(0).rfind(":", 0), 0u);
            pushKey(SDLK_RETURN);
        },
        [&] { pushText("q"); },
    };
    runSteps(session, steps);
}

TEST_F(OffscreenWindow, F11TogglesFullScreenAndIsNoKey) {
    const auto fullScreen = [&] {
        // SDL_WINDOW_FULLSCREEN_DESKTOP has more than one bit set, so a nonzero result would not
        // be enough.
        return (SDL_GetWindowFlags(keyboard->window()) & SDL_WINDOW_FULLSCREEN_DESKTOP) == SDL_WINDOW_FULLSCREEN_DESKTOP;
    };
    EXPECT_FALSE(fullScreen());
    pushKey(SDLK_F11);
    // F11 is acted on while readKey looks for a key and is not returned, so the text behind it
    // gives readKey something to return.
    pushText("a");
    EXPECT_EQ(keyboard->readKey(), 'a');
    EXPECT_TRUE(fullScreen());
    pushKey(SDLK_F11);
    pushText("b");
    EXPECT_EQ(keyboard->readKey(), 'b');
    EXPECT_FALSE(fullScreen());
}

TEST_F(OffscreenWindow, ClosingTheWindowEndsTheProgram) {
    FixedClock clock(*parseClockText("2026-12-22 14:00:00"));
    Session session(screen, *keyboard, clock, 1);
    int waits = 0;
    // Pushes a quit at each wait; a count of 1 shows that the program asked for no further key
    // once the input had ended.
    keyboard->setWaitHook([&] {
        ++waits;
        pushQuit();
    });
    runProgram(session);  // returns: the input ended
    EXPECT_EQ(waits, 1);
}

TEST_F(OffscreenWindow, KeyEventsAndTextArriveAsTheProgramsKeys) {
    pushKey(SDLK_LEFT, KMOD_LCTRL);
    pushText("\xC3\xA9#");  // é #
    pushKey(SDLK_LSHIFT, KMOD_LSHIFT);  // no key
    pushKey(SDLK_F12);                  // a screenshot, no key
    pushKey(SDLK_PAGEUP);               // the pace, no key
    pushKey(SDLK_END, KMOD_LCTRL);      // Ctrl-End is the program's
    pushKey(SDLK_RETURN);
    // The F12 above acts when readKey comes to it, so there is still time to choose where its
    // screenshot goes.
    fs::current_path(fs::temp_directory_path());
    EXPECT_EQ(keyboard->readKey(), keys::CTRL_LEFT);
    // keyReady gives 255 while a key waits and 0 when none does, and leaves the key in place for
    // readKey.
    EXPECT_EQ(keyboard->keyReady(), 255);
    EXPECT_EQ(keyboard->readKey(), 0x82);
    EXPECT_EQ(keyboard->readKey(), '#');
    EXPECT_EQ(keyboard->readKey(), 0xF5);
    // Shift, F12 and PageUp stood before Ctrl-End in the queue, so they have been dealt with by
    // now. PageUp raised the pace from 1 row to 2, and its message is the one left in the title.
    EXPECT_EQ(keyboard->title(), "KESH - pace: 2 rows a frame");
    EXPECT_EQ(keyboard->readKey(), keys::ENTER);
    EXPECT_EQ(keyboard->keyReady(), 0);
    // Screenshot names go on with the year, so the prefix kesh-20 spares folders such as those
    // starting with kesh-window-.
    for (const auto& entry : fs::directory_iterator(fs::temp_directory_path()))
        if (entry.path().filename().string().rfind("kesh-20", 0) == 0) fs::remove(entry.path());
}

}  // namespace
}  // namespace kesh
