/*
 * Checks three small parts of the window front-end without opening a window: the mapping from SDL
 * keys to the program's key codes, the scale and place of the picture, and the naming of
 * screenshot files. The first two run tables of cases through one function at a time; the last
 * writes real files into a temporary folder of its own and removes it.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "files/atomic_file.h"
#include "frontends/window/key_map.h"
#include "frontends/window/screenshot_name.h"
#include "frontends/window/viewport.h"
#include "screen/keyboard.h"

namespace kesh {
namespace {

TEST(WindowKeys, KeyPressesWithoutACharacterMapToTheProgramsCodes) {
    using namespace keys;
    // Ctrl with a letter gives its place in the alphabet, a is 1 and z is 26, unless AltGr is held
    // as well; the left and right Ctrl keys both count. F1 is 0xBB and F10 nine higher, while F11
    // has no code.
    const struct {
        SDL_Keycode key;
        Uint16 mod;
        int code;  // -1: none (the character comes as text, or there is no code)
    } cases[] = {
        {SDLK_RETURN, KMOD_NONE, ENTER}, {SDLK_KP_ENTER, KMOD_NONE, ENTER}, {SDLK_BACKSPACE, KMOD_NONE, BACKSPACE},
        {SDLK_ESCAPE, KMOD_NONE, ESC}, {SDLK_TAB, KMOD_NONE, TAB},
        {SDLK_UP, KMOD_NONE, UP}, {SDLK_DOWN, KMOD_NONE, DOWN}, {SDLK_LEFT, KMOD_NONE, LEFT}, {SDLK_RIGHT, KMOD_NONE, RIGHT},
        {SDLK_LEFT, KMOD_LCTRL, CTRL_LEFT}, {SDLK_RIGHT, KMOD_RCTRL, CTRL_RIGHT}, {SDLK_UP, KMOD_LCTRL, -1},
        {SDLK_LEFT, KMOD_LSHIFT, LEFT},
        {SDLK_j, KMOD_LCTRL, CTRL_J}, {SDLK_k, KMOD_LCTRL, CTRL_K}, {SDLK_l, KMOD_RCTRL, CTRL_L},
        {SDLK_a, KMOD_LCTRL, 1}, {SDLK_z, KMOD_LCTRL, 26},
        {SDLK_j, KMOD_NONE, -1}, {SDLK_3, KMOD_LSHIFT, -1}, {SDLK_q, KMOD_RALT, -1},
        {SDLK_q, static_cast<Uint16>(KMOD_LCTRL | KMOD_RALT), -1},  // AltGr as Ctrl+Alt types text
        {SDLK_HOME, KMOD_NONE, 0xC7}, {SDLK_END, KMOD_NONE, 0xCF}, {SDLK_PAGEUP, KMOD_NONE, 0xC9},
        {SDLK_PAGEDOWN, KMOD_NONE, 0xD1}, {SDLK_INSERT, KMOD_NONE, 0xD2}, {SDLK_DELETE, KMOD_NONE, 0xD3},
        {SDLK_HOME, KMOD_LCTRL, 0xF7}, {SDLK_F1, KMOD_NONE, 0xBB}, {SDLK_F10, KMOD_NONE, 0xC4},
        {SDLK_F11, KMOD_NONE, -1}, {SDLK_LSHIFT, KMOD_LSHIFT, -1},
    };
    for (const auto& c : cases)
        EXPECT_EQ(keyFromKeyPress(c.key, c.mod).value_or(-1), c.code) << SDL_GetKeyName(c.key) << " mod " << c.mod;
}

TEST(WindowViewport, ThePictureTakesTheLargestWholeScaleThatFitsCentred) {
    // The scale is the smaller of width / 640 and height / 400, rounded down but at least 1, and
    // the space left over is halved. 1300x820 gives 2 and a margin of (1300 - 1280) / 2 = 10;
    // 500x300 still gives 1, so x is (500 - 640) / 2 = -70.
    const struct {
        int width, height;
        PictureRect rect;
    } cases[] = {
        {640, 400, {0, 0, 640, 400}},     {1280, 800, {0, 0, 1280, 800}},   {1300, 820, {10, 10, 1280, 800}},
        {1920, 800, {320, 0, 1280, 800}}, {1279, 2000, {319, 800, 640, 400}}, {500, 300, {-70, -50, 640, 400}},
    };
    for (const auto& c : cases) {
        const PictureRect r = fitPicture(c.width, c.height);
        EXPECT_EQ((std::array<int, 4>{r.x, r.y, r.width, r.height}),
                  (std::array<int, 4>{c.rect.x, c.rect.y, c.rect.width, c.rect.height}))
            << c.width << "x" << c.height;
    }
    // initialScale asks for more room than fitPicture: on 3840x2160 a scale of 5 (3200x2000) would
    // fit, but 4 is expected.
    const struct {
        int width, height, scale;
    } displays[] = {{1920, 1080, 2}, {1366, 768, 1}, {3840, 2160, 4}, {640, 480, 1}, {2560, 1440, 3}};
    for (const auto& d : displays) EXPECT_EQ(initialScale(d.width, d.height), d.scale) << d.width << "x" << d.height;
}

TEST(ScreenshotName, NamedByDateAndTimeWithoutOverwriting) {
    std::tm time{};
    // tm_year counts from 1900 and tm_mon from 0, so 126 and 11 are December 2026.
    time.tm_year = 126, time.tm_mon = 11, time.tm_mday = 2, time.tm_hour = 9, time.tm_min = 5, time.tm_sec = 7;
    const std::string stem = screenshotStem(time);
    EXPECT_EQ(stem, "kesh-20261202-090507");
    const auto folder = std::filesystem::temp_directory_path() / ("kesh-screenshots-" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);
    const std::string at = (folder / stem).string();
    EXPECT_EQ(writeNumberedNewFile(at, "png", "a"), at + ".png");
    // A name already taken gets a number, starting at 2, and the path written is returned.
    EXPECT_EQ(writeNumberedNewFile(at, "png", "b"), at + "-2.png");
    EXPECT_EQ(writeNumberedNewFile(at, "png", "c"), at + "-3.png");
    std::string first;
    std::getline(std::ifstream(at + ".png"), first);
    EXPECT_EQ(first, "a");  // the earlier ones stay as they were
    std::filesystem::remove_all(folder);
}

}  // namespace
}  // namespace kesh
