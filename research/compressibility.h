#pragma once
// Compressibility of a space-time diagram: its generations packed eight cells a byte, one
// after the other, deflated (zlib, level COMPRESS_LEVEL) as they come, the compressed size
// over the packed size. A uniform or periodic diagram shrinks to almost nothing, a chaotic
// one hardly at all, a complex one in between. Pure.
#include <cstdint>
#include <memory>

#include "research/bit_ring.h"

namespace kesh::research {

constexpr int COMPRESS_LEVEL = 6;  // zlib's default: a fixed level, so ratios compare

class DiagramCompressor {
public:
    DiagramCompressor();
    ~DiagramCompressor();
    DiagramCompressor(const DiagramCompressor&) = delete;
    DiagramCompressor& operator=(const DiagramCompressor&) = delete;

    void add(const BitRing& ring);
    // Compressed over packed bytes (0 before any generation). Ends the stream.
    double ratio();

private:
    struct Stream;
    std::unique_ptr<Stream> stream_;
};

}  // namespace kesh::research
