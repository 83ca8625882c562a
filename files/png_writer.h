#pragma once
// PNG pictures through libpng: written a row at a time into a file or into memory, so that a
// picture of any height never needs to be held whole.
#include <array>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include <png.h>

namespace kesh {

struct PngFormat {
    enum class Colours { grey, palette, rgb };
    int width = 0, height = 0;
    int bitDepth = 8;  // bits a sample: 1, 2, 4 or 8 (rgb 8 only)
    Colours colours = Colours::rgb;
    std::vector<std::array<uint8_t, 3>> palette;  // the palette's colours, for Colours::palette
    bool fastest = false;  // zlib's fastest level and no row filter, for long runs of few colours
};

class PngWriter {
public:
    // Into an open file, or appended to `bytes`. Throws std::runtime_error ("PNG: " and
    // libpng's reason) when the picture cannot be begun; so do row() and finish().
    PngWriter(std::FILE* file, const PngFormat& format);
    PngWriter(std::string& bytes, const PngFormat& format);
    ~PngWriter();
    PngWriter(const PngWriter&) = delete;
    PngWriter& operator=(const PngWriter&) = delete;

    // One row of packed samples, the first pixel in the highest bits of the first byte.
    void row(const uint8_t* samples);
    void finish();

private:
    void begin(const PngFormat& format, std::FILE* file, std::string* bytes);
    png_structp png_ = nullptr;
    png_infop info_ = nullptr;
    std::string error_;  // libpng's message of the last failure
};

// `height` rows of `width` 8-bit RGB pixels as the bytes of a PNG; false with a reason in
// `error` on failure. The callers write them as a whole file (files/atomic_file.h).
bool encodeRgbPng(const uint8_t* pixels, int width, int height, std::string& bytes, std::string& error);

}  // namespace kesh
