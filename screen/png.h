#pragma once
#include <string>

#include "screen/render.h"

namespace kesh {

// Writes the image as an 8-bit RGB PNG; false with a reason in `error` on failure.
bool writePng(const std::string& path, const RgbImage& image, std::string& error);

}  // namespace kesh
