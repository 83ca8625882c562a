#include "research/compressibility.h"

#include <stdexcept>
#include <vector>

#include <zlib.h>

namespace kesh::research {

struct DiagramCompressor::Stream {
    z_stream z{};
    std::vector<unsigned char> packed, out;
    uint64_t rawBytes = 0, compressedBytes = 0;

    void deflateAll(int flush) {
        do {
            z.next_out = out.data();
            z.avail_out = static_cast<uInt>(out.size());
            if (deflate(&z, flush) == Z_STREAM_ERROR) throw std::runtime_error("deflate failed");
            compressedBytes += out.size() - z.avail_out;
        } while (z.avail_out == 0);
    }
};

DiagramCompressor::DiagramCompressor() : stream_(std::make_unique<Stream>()) {
    if (deflateInit(&stream_->z, COMPRESS_LEVEL) != Z_OK) throw std::runtime_error("deflateInit failed");
    stream_->out.resize(1 << 16);
}

DiagramCompressor::~DiagramCompressor() { deflateEnd(&stream_->z); }

void DiagramCompressor::add(const BitRing& ring) {
    Stream& s = *stream_;
    const size_t bytes = (static_cast<size_t>(ring.length()) + 7) / 8;
    s.packed.resize(bytes);
    for (size_t b = 0; b < bytes; ++b) s.packed[b] = static_cast<unsigned char>(ring.word(static_cast<int>(b / 8)) >> (8 * (b % 8)));
    s.z.next_in = s.packed.data();
    s.z.avail_in = static_cast<uInt>(bytes);
    s.deflateAll(Z_NO_FLUSH);
    s.rawBytes += bytes;
}

double DiagramCompressor::ratio() {
    Stream& s = *stream_;
    if (s.rawBytes == 0) return 0;
    s.z.next_in = nullptr;
    s.z.avail_in = 0;
    s.deflateAll(Z_FINISH);
    return static_cast<double>(s.compressedBytes) / static_cast<double>(s.rawBytes);
}

}  // namespace kesh::research
