/*
 * Feeds a picture to libpng row by row, into an open file or a growing string. The constructors
 * set up libpng and write the header through begin(); the caller then passes the rows from top to
 * bottom and calls finish(). A libpng failure stores its message in error_ and jumps back to the
 * member function that made the call, which throws it. encodeRgbPng runs the whole sequence in
 * memory and turns exceptions into false.
 */
#include "files/png_writer.h"

#include <csetjmp>
#include <stdexcept>

#include <zlib.h>

namespace kesh {

namespace {

// libpng requires that an error handler does not return. The message is copied before the jump
// into the string registered at creation, the writer's error_.
[[noreturn]] void pngError(png_structp png, png_const_charp message) {
    *static_cast<std::string*>(png_get_error_ptr(png)) = message;
    png_longjmp(png, 1);
}

void pngWarning(png_structp, png_const_charp) {}

void appendBytes(png_structp png, png_bytep data, png_size_t length) {
    static_cast<std::string*>(png_get_io_ptr(png))->append(reinterpret_cast<const char*>(data), length);
}

// Needed though it does nothing: given a null flush function, libpng falls back to its own, which
// would treat the string as a FILE.
void noFlush(png_structp) {}

int colourType(PngFormat::Colours colours) {
    switch (colours) {
        case PngFormat::Colours::grey:
            return PNG_COLOR_TYPE_GRAY;
        case PngFormat::Colours::palette:
            return PNG_COLOR_TYPE_PALETTE;
        case PngFormat::Colours::rgb:
            break;
    }
    return PNG_COLOR_TYPE_RGB;
}

}  // namespace

// The file stays the caller's to close; the destructor frees only libpng's structures.
PngWriter::PngWriter(std::FILE* file, const PngFormat& format) { begin(format, file, nullptr); }

PngWriter::PngWriter(std::string& bytes, const PngFormat& format) { begin(format, nullptr, &bytes); }

// libpng reports errors by longjmp: every call that may fail sits under setjmp in the
// function that makes it, no object with a destructor begins after the setjmp, and the reason
// is thrown from there.
void PngWriter::begin(const PngFormat& format, std::FILE* file, std::string* bytes) {
    std::vector<png_color> palette;
    for (const auto& c : format.palette) palette.push_back({c[0], c[1], c[2]});
    png_ = png_create_write_struct(PNG_LIBPNG_VER_STRING, &error_, pngError, pngWarning);
    info_ = png_ ? png_create_info_struct(png_) : nullptr;
    if (!info_) {
        png_destroy_write_struct(&png_, nullptr);
        throw std::runtime_error("PNG: out of memory");
    }
    if (setjmp(png_jmpbuf(png_))) {
        // Freed here because a constructor that throws gets no destructor call; row() and finish()
        // can leave this to the destructor.
        png_destroy_write_struct(&png_, &info_);
        throw std::runtime_error("PNG: " + error_);
    }
    if (file)
        png_init_io(png_, file);
    else
        png_set_write_fn(png_, bytes, appendBytes, noFlush);
    // libpng refuses pictures over a million pixels a side unless told; PNG itself allows 2^31 - 1.
    png_set_user_limits(png_, PNG_UINT_31_MAX, PNG_UINT_31_MAX);
    if (format.fastest) {
        png_set_compression_level(png_, Z_BEST_SPEED);
        png_set_filter(png_, 0, PNG_FILTER_NONE);
    }
    png_set_IHDR(png_, info_, static_cast<png_uint_32>(format.width), static_cast<png_uint_32>(format.height),
                 format.bitDepth, colourType(format.colours), PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    if (format.colours == PngFormat::Colours::palette) png_set_PLTE(png_, info_, palette.data(), static_cast<int>(palette.size()));
    // Writes out the header and palette, so the settings above must come before it.
    png_write_info(png_, info_);
}

void PngWriter::row(const uint8_t* samples) {
    // Set anew here, since the jump point made in begin() is dead once that function has returned.
    if (setjmp(png_jmpbuf(png_))) throw std::runtime_error("PNG: " + error_);
    png_write_row(png_, samples);
}

// Writes the closing chunk. The destructor does not do this, so a picture without finish() stays
// incomplete.
void PngWriter::finish() {
    if (setjmp(png_jmpbuf(png_))) throw std::runtime_error("PNG: " + error_);
    png_write_end(png_, nullptr);
}

PngWriter::~PngWriter() { png_destroy_write_struct(&png_, &info_); }

bool encodeRgbPng(const uint8_t* pixels, int width, int height, std::string& bytes, std::string& error) {
    bytes.clear();
    try {
        PngWriter png(bytes, {width, height, 8, PngFormat::Colours::rgb, {}, false});
        // Widening y first keeps the offset out of int: row 25000 at width 30000 starts at byte
        // 2250000000.
        for (int y = 0; y < height; ++y) png.row(pixels + static_cast<size_t>(y) * width * 3);
        png.finish();
        return true;
    } catch (const std::exception&) {
        // The bytes may already hold the start of a picture here, so they count only when true is
        // returned.
        error = "cannot encode the PNG";
        return false;
    }
}

}  // namespace kesh
