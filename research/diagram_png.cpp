#include "research/diagram_png.h"

#include <csetjmp>
#include <cstdio>
#include <stdexcept>

#include <png.h>

#include "files/format_error.h"
#include "files/text_file.h"

namespace kesh::research {

namespace {

[[noreturn]] void pngError(png_structp png, png_const_charp message) {
    *static_cast<std::string*>(png_get_error_ptr(png)) = message;
    png_longjmp(png, 1);
}

void pngWarning(png_structp, png_const_charp) {}

// libpng reports errors by longjmp, so this holds no object with a destructor.
bool writeRows(std::FILE* file, const std::vector<uint8_t>& packed, int width, int height, int rowBytes,
               std::string& error) {
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, &error, pngError, pngWarning);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    if (!info) {
        png_destroy_write_struct(&png, nullptr);
        error = "out of memory";
        return false;
    }
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        return false;
    }
    png_init_io(png, file);
    png_set_IHDR(png, info, static_cast<png_uint_32>(width), static_cast<png_uint_32>(height), 1, PNG_COLOR_TYPE_GRAY,
                 PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    for (int y = 0; y < height; ++y) png_write_row(png, packed.data() + static_cast<size_t>(y) * rowBytes);
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return true;
}

}  // namespace

void writeDiagramPng(const std::string& path, const std::vector<uint8_t>& cells, int width, int height) {
    // One bit a pixel, the first in the highest bit; 1 is white in a grey PNG, so a live cell is 0.
    const int rowBytes = (width + 7) / 8;
    std::vector<uint8_t> packed(static_cast<size_t>(rowBytes) * height, 0xFF);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            if (cells[static_cast<size_t>(y) * width + x] == 1)
                packed[static_cast<size_t>(y) * rowBytes + x / 8] &= static_cast<uint8_t>(~(0x80 >> (x % 8)));
    // Whole or not at all (a device or FIFO is written straight into): see files/atomic_file.h.
    AtomicFile file(path);
    std::string error;
    if (!writeRows(file.stream(), packed, width, height, rowBytes, error)) throw FormatError(path, 0, "cannot write: " + error);
    file.commit();
}

}  // namespace kesh::research
