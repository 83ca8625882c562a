#pragma once

namespace kesh {

struct PictureRect {
    int x, y, width, height;
};

// Both modes fill the same 640x400 area: text (640x200) doubled down, graphics (320x200)
// doubled both ways.
constexpr int BASE_WIDTH = 640;
constexpr int BASE_HEIGHT = 400;

// The largest whole multiple of the base area that fits the output (at least 1), centred.
PictureRect fitPicture(int outputWidth, int outputHeight);

// The window's first scale: the largest whole multiple of the base area that fits in most of
// the usable display, at least 1.
int initialScale(int displayWidth, int displayHeight);

}  // namespace kesh
