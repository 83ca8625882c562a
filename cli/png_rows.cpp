#include "cli/png_rows.h"

#include <csetjmp>
#include <stdexcept>

#include <zlib.h>

#include "files/format_error.h"

namespace kesh::cli {

namespace {

[[noreturn]] void pngError(png_structp png, png_const_charp message) {
    auto* text = static_cast<std::string*>(png_get_error_ptr(png));
    *text = message;
    png_longjmp(png, 1);
}

void pngWarning(png_structp, png_const_charp) {}

}  // namespace

// libpng reports errors by longjmp; every call that may fail sits under setjmp in the
// function that makes it, and the error text is thrown from there.
PngRows::PngRows(const std::string& path, int width, int height, const std::array<std::array<uint8_t, 3>, 4>& palette)
{
    try {
        out_.emplace(path);
    } catch (const FormatError& e) {
        throw OutputRefused(e.what());
    }
    file_ = out_->stream();
    png_ = png_create_write_struct(PNG_LIBPNG_VER_STRING, &error_, pngError, pngWarning);
    info_ = png_ ? png_create_info_struct(png_) : nullptr;
    if (!info_) {
        release();
        throw std::runtime_error("out of memory for the PNG");
    }
    if (setjmp(png_jmpbuf(png_))) {
        release();
        throw std::runtime_error("PNG: " + error_);
    }
    png_init_io(png_, file_);
    // libpng refuses pictures over a million pixels a side unless told; PNG itself allows 2^31 - 1.
    png_set_user_limits(png_, PNG_UINT_31_MAX, PNG_UINT_31_MAX);
    // The rows are long runs of few colours: the fastest level and no filter keep the file
    // small and one zlib stream as quick as it goes, which is still some forty times the
    // packed evolution's own time (--threads deflates pieces of the figure on many cores).
    png_set_compression_level(png_, Z_BEST_SPEED);
    png_set_filter(png_, 0, PNG_FILTER_NONE);
    png_set_IHDR(png_, info_, static_cast<png_uint_32>(width), static_cast<png_uint_32>(height), 2, PNG_COLOR_TYPE_PALETTE,
                 PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_color colours[4];
    for (int c = 0; c < 4; ++c) colours[c] = {palette[c][0], palette[c][1], palette[c][2]};
    png_set_PLTE(png_, info_, colours, 4);
    png_write_info(png_, info_);
}

void PngRows::packedRow(const uint8_t* packed) {
    if (setjmp(png_jmpbuf(png_))) throw std::runtime_error("PNG: " + error_);
    png_write_row(png_, packed);
}

void PngRows::finish() {
    if (setjmp(png_jmpbuf(png_))) throw std::runtime_error("PNG: " + error_);
    png_write_end(png_, nullptr);
    out_->commit();
}

void PngRows::release() {
    if (png_) png_destroy_write_struct(&png_, info_ ? &info_ : nullptr);
    out_.reset();
    png_ = nullptr;
    info_ = nullptr;
    file_ = nullptr;
}

PngRows::~PngRows() { release(); }

}  // namespace kesh::cli
