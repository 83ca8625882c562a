/*
 * Resets the virtual display for a video mode, or replaces its picture with a saved one.
 */
#include "screen/screen.h"

#include <utility>

namespace kesh {

Screen::Screen() { setVideoMode(3); }

void Screen::setVideoMode(int mode) {
    videoSegment = VIDEO_SEGMENT;
    videoMode = static_cast<int16_t>(mode);
    // Modes 4 and up are the adapter's graphics modes; below 4 text.
    graphics_ = mode >= 4;
    chars_.fill(' ');
    attrs_.fill(graphics_ ? 0 : 7);
    pixels_.fill(0);
    // A return to text mode leaves the palette as it was.
    if (graphics_) palette_ = 1;
    cursorRow_ = 0;
    cursorColumn_ = 0;
    ++changes_;
}

void Screen::restore(const Screen& saved) {
    // The assignment below copies every member, so what must stay this screen's own is set aside
    // first.
    const uint64_t changes = changes_;
    DisplayPacer* const pacer = pacer_;
    auto tap = std::move(formattedTap);
    *this = saved;
    changes_ = changes + 1;
    pacer_ = pacer;
    formattedTap = std::move(tap);
}

void Screen::setPalette(int id) {
    palette_ = (id & 1) ? 1 : 0;
    ++changes_;
}

}  // namespace kesh
