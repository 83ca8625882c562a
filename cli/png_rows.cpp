#include "cli/png_rows.h"

#include "files/format_error.h"

namespace kesh::cli {

PngRows::PngRows(const std::string& path, int width, int height, const std::array<std::array<uint8_t, 3>, 4>& palette) {
    try {
        out_.emplace(path);
    } catch (const FormatError& e) {
        throw OutputRefused(e.what());
    }
    // The rows are long runs of few colours: the fastest level and no filter keep the file
    // small and one zlib stream as quick as it goes, which is still some forty times the
    // packed evolution's own time (--threads deflates pieces of the figure on many cores).
    png_.emplace(out_->stream(), PngFormat{width, height, 2, PngFormat::Colours::palette, {palette.begin(), palette.end()}, true});
}

void PngRows::packedRow(const uint8_t* packed) { png_->row(packed); }

void PngRows::finish() {
    png_->finish();
    out_->commit();
}

}  // namespace kesh::cli
