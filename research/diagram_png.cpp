#include "research/diagram_png.h"

#include <stdexcept>

#include "files/atomic_file.h"
#include "files/format_error.h"
#include "files/png_writer.h"

namespace kesh::research {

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
    try {
        PngWriter png(file.stream(), {width, height, 1, PngFormat::Colours::grey, {}, false});
        for (int y = 0; y < height; ++y) png.row(packed.data() + static_cast<size_t>(y) * rowBytes);
        png.finish();
    } catch (const std::runtime_error& e) {
        throw FormatError(path, 0, std::string("cannot write: ") + e.what());
    }
    file.commit();
}

}  // namespace kesh::research
