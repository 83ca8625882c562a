#pragma once
// Deflate streams made in independent pieces by libdeflate, which compresses whole buffers
// only: each piece is deflated in spans, and each span but the stream's last is left open (its
// final block's BFINAL bit cleared, an empty stored block after it, as a sync flush ends), so
// that spans and pieces joined in order are one stream.
#include <cstddef>
#include <cstdint>
#include <optional>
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

    // At the fastest level, spans short enough for libdeflate to make each one block (it ends
    // one at 64 KiB or 8192 matches), whose end is then found without reading its codes back.
    // Each span starts without the history of the one before: shorter spans make bigger files,
    // so other levels (small pictures, where the time hardly matters) take a piece whole.
    static constexpr size_t SPAN_BYTES = 48 << 10;

private:
    // One span deflated, appended to `out`.
    void deflateSpan(const uint8_t* raw, size_t size, bool last, std::vector<uint8_t>& out);
    // Appended to `out` as stored blocks.
    static void stored(const uint8_t* raw, size_t size, std::vector<uint8_t>& out);
    libdeflate_compressor* compressor_;
    size_t spanBytes_;
};

// Where the last block of a whole deflate stream begins and where the stream ends, in bits
// from the first byte's lowest bit. Throws std::runtime_error on a malformed stream.
struct LastBlock {
    size_t headerBit = 0, endBit = 0;
};
LastBlock findLastBlock(const uint8_t* stream, size_t bytes);

// Where a deflate stream of one final block with codes of its own ends, in bits, found from
// its header and its last bits; none for other streams, or where zero bits of padding leave
// the end in doubt. Throws std::runtime_error on a malformed header.
std::optional<size_t> singleBlockEnd(const uint8_t* stream, size_t bytes);

}  // namespace kesh
