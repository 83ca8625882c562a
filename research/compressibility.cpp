#include "research/compressibility.h"

#include <bit>
#include <cstring>
#include <memory>
#include <new>

#include <libdeflate.h>

namespace kesh::research {

// A compressor and its buffers, reserved for a whole piece once: kept by each thread for its
// next diagram, so that a survey allocates them once a thread and not once a rule.
struct DiagramCompressor::Scratch {
    Scratch() : compressor(libdeflate_alloc_compressor(COMPRESS_LEVEL)) {
        if (!compressor) throw std::bad_alloc();
        piece.reserve(COMPRESS_PIECE + (MAX_RING + 7) / 8);
    }
    ~Scratch() { libdeflate_free_compressor(compressor); }
    Scratch(const Scratch&) = delete;
    Scratch& operator=(const Scratch&) = delete;

    ::libdeflate_compressor* compressor;
    std::vector<unsigned char> piece, out;
};

namespace {

// This thread's idle scratches; a diagram takes one and gives it back when it is done.
std::vector<std::unique_ptr<DiagramCompressor::Scratch>>& idleScratches() {
    thread_local std::vector<std::unique_ptr<DiagramCompressor::Scratch>> idle;
    return idle;
}

}  // namespace

DiagramCompressor::DiagramCompressor() {
    auto& idle = idleScratches();
    if (idle.empty()) {
        scratch_ = std::make_unique<Scratch>();
    } else {
        scratch_ = std::move(idle.back());
        idle.pop_back();
    }
    scratch_->piece.clear();
}

DiagramCompressor::~DiagramCompressor() { idleScratches().push_back(std::move(scratch_)); }

void DiagramCompressor::add(const BitRing& ring) {
    const size_t bytes = (static_cast<size_t>(ring.length()) + 7) / 8;
    std::vector<unsigned char>& piece = scratch_->piece;
    const size_t at = piece.size();
    piece.resize(at + bytes);
    if constexpr (std::endian::native == std::endian::little) {
        // Cell i is bit i % 8 of byte i / 8 of the words as they lie in memory.
        std::memcpy(piece.data() + at, ring.data(), bytes);
    } else {
        for (size_t b = 0; b < bytes; ++b)
            piece[at + b] = static_cast<unsigned char>(ring.word(static_cast<int>(b / 8)) >> (8 * (b % 8)));
    }
    rawBytes_ += bytes;
    if (piece.size() >= COMPRESS_PIECE) deflatePiece();
}

void DiagramCompressor::deflatePiece() {
    std::vector<unsigned char>& piece = scratch_->piece;
    if (piece.empty()) return;
    std::vector<unsigned char>& out = scratch_->out;
    out.resize(libdeflate_deflate_compress_bound(scratch_->compressor, piece.size()));
    compressedBytes_ += libdeflate_deflate_compress(scratch_->compressor, piece.data(), piece.size(), out.data(), out.size());
    piece.clear();
}

double DiagramCompressor::ratio() {
    deflatePiece();
    return rawBytes_ == 0 ? 0 : static_cast<double>(compressedBytes_) / static_cast<double>(rawBytes_);
}

}  // namespace kesh::research
