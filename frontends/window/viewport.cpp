/*
 * Scales the picture by whole numbers only, so that its pixels stay equal blocks.
 */
#include "frontends/window/viewport.h"

#include <algorithm>

namespace kesh {

PictureRect fitPicture(int outputWidth, int outputHeight) {
    // An output of 1300x900 gives min(2, 2) = 2: 1280x800 at (10, 50). One smaller than the base
    // keeps scale 1 and gets negative offsets.
    const int scale = std::max(1, std::min(outputWidth / BASE_WIDTH, outputHeight / BASE_HEIGHT));
    const int width = BASE_WIDTH * scale, height = BASE_HEIGHT * scale;
    return {(outputWidth - width) / 2, (outputHeight - height) / 2, width, height};
}

int initialScale(int displayWidth, int displayHeight) {
    // Leave room for the desktop's panels and the window's frame.
    const int width = displayWidth * 9 / 10, height = displayHeight * 9 / 10;
    return std::max(1, std::min(width / BASE_WIDTH, height / BASE_HEIGHT));
}

}  // namespace kesh
