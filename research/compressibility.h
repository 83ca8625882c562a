#pragma once
// Compressibility of a space-time diagram: its generations packed eight cells a byte, one
// after the other, deflated (libdeflate, level COMPRESS_LEVEL), the compressed size over the
// packed size. A uniform or periodic diagram shrinks to almost nothing, a chaotic one hardly
// at all, a complex one in between. Pure.
#include <cstddef>
#include <cstdint>
#include <memory>

#include "evolve/bit_ring.h"

namespace kesh::research {

constexpr int COMPRESS_LEVEL = 1;  // libdeflate's fastest; fixed, so that ratios compare
// Long diagrams are deflated in pieces of whole generations of about this size each.
constexpr size_t COMPRESS_PIECE = 1 << 20;

class DiagramCompressor {
public:
    DiagramCompressor();
    ~DiagramCompressor();
    DiagramCompressor(const DiagramCompressor&) = delete;
    DiagramCompressor& operator=(const DiagramCompressor&) = delete;

    void add(const BitRing& ring);
    // Compressed over packed bytes (0 before any generation).
    double ratio();

    struct Scratch;

private:
    void deflatePiece();
    std::unique_ptr<Scratch> scratch_;
    uint64_t rawBytes_ = 0, compressedBytes_ = 0;
};

}  // namespace kesh::research
