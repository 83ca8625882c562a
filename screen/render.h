#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

#include "screen/screen.h"

namespace kesh {

struct Rgb {
    uint8_t r, g, b;
};

// The adapter's 16 text colours and the two four-colour palettes of graphics mode.
Rgb textColour(int index);
Rgb graphicsColour(int palette, int colour);

// The picture at the adapter's resolution: 640x200 in text mode, 320x200 in graphics mode.
struct RgbImage {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> pixels;  // width * height * 3, row after row
};

RgbImage renderScreen(const Screen& screen);
// Each pixel repeated `scale` times across and `scaleDown` times down.
RgbImage scaleImage(const RgbImage& image, int across, int down);

}  // namespace kesh
