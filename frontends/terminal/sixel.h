#pragma once
#include <string>

#include "screen/screen.h"

namespace kesh {

// The graphics picture as one sixel image (DCS ... ST) with the palette's four colours,
// each pixel drawn `scale` x `scale` terminal pixels.
std::string sixelImage(const Screen& screen, int scale);

// The largest scale whose image fits a terminal of the given pixel size with a text row to
// spare below it (a sixel reaching the last row scrolls the screen); 1 when the size is unknown.
int sixelScale(int pixelWidth, int pixelHeight, int rows);

}  // namespace kesh
