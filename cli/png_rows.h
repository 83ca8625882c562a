#pragma once
// The evolution figure's PNG, four palette colours, written row by row as the rows come, so
// that a picture of any height never needs to be held whole.
#include <array>
#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>

#include "files/atomic_file.h"
#include "files/png_writer.h"

namespace kesh::cli {

// The file could not be made at all (before any row). A picture appears whole or not at all
// (see files/atomic_file.h): until finish() the earlier file of the name stays.
struct OutputRefused : std::runtime_error {
    using std::runtime_error::runtime_error;
};

class PngRows {
public:
    // Four colours, two bits a pixel. Throws OutputRefused when the file cannot be made.
    PngRows(const std::string& path, int width, int height, const std::array<std::array<uint8_t, 3>, 4>& palette);

    // One row already packed: four pixels a byte, the first in the two highest bits.
    void packedRow(const uint8_t* packed);
    // Ends the file; throws when it could not be written whole.
    void finish();

private:
    std::optional<AtomicFile> out_;
    std::optional<PngWriter> png_;
};

}  // namespace kesh::cli
