#pragma once
#include <string>

#include "screen/render.h"

namespace kesh {

// The image as the bytes of an 8-bit RGB PNG; false with a reason in `error` on failure. The
// callers write them as a whole file (files/atomic_file.h).
bool encodePng(const RgbImage& image, std::string& bytes, std::string& error);

}  // namespace kesh
