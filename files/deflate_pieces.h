#pragma once
// Deflate streams made in independent pieces by libdeflate, which compresses whole buffers
// only: each piece but the last is left open (its final block's BFINAL bit cleared, an empty
// stored block after it, as a sync flush ends), so that pieces joined in order are one stream.
#include <cstddef>
#include <cstdint>
#include <vector>

struct libdeflate_compressor;

namespace kesh {

class PieceDeflater {
public:
    explicit PieceDeflater(int level);
    ~PieceDeflater();
    PieceDeflater(const PieceDeflater&) = delete;
    PieceDeflater& operator=(const PieceDeflater&) = delete;

    // `raw` deflated into `out` (replacing it): the stream's end when `last`, else an open
    // piece ending on a byte boundary.
    void deflate(const uint8_t* raw, size_t size, bool last, std::vector<uint8_t>& out);

private:
    static void stored(const uint8_t* raw, size_t size, std::vector<uint8_t>& out);
    libdeflate_compressor* compressor_;
};

// Where the last block of a whole deflate stream begins and where the stream ends, in bits
// from the first byte's lowest bit. Throws std::runtime_error on a malformed stream.
struct LastBlock {
    size_t headerBit = 0, endBit = 0;
};
LastBlock findLastBlock(const uint8_t* stream, size_t bytes);

}  // namespace kesh
