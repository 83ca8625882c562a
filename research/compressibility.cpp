/*
 * Packs each generation into a byte buffer and deflates the buffer once it reaches COMPRESS_PIECE,
 * keeping just two running byte totals. The buffer thus stays within about one piece however long
 * the diagram is. ratio deflates what remains first, so asking for it ends the current piece.
 */
#include "research/compressibility.h"

#include <new>

#include <libdeflate.h>

namespace kesh::research {

DiagramCompressor::DiagramCompressor() : compressor_(libdeflate_alloc_compressor(COMPRESS_LEVEL)) {
    if (!compressor_) throw std::bad_alloc();
}

DiagramCompressor::~DiagramCompressor() { libdeflate_free_compressor(compressor_); }

void DiagramCompressor::add(const BitRing& ring) {
    const size_t bytes = (static_cast<size_t>(ring.length()) + 7) / 8;
    const size_t at = piece_.size();
    piece_.resize(at + bytes);
    for (size_t b = 0; b < bytes; ++b)
        piece_[at + b] = static_cast<unsigned char>(ring.word(static_cast<int>(b / 8)) >> (8 * (b % 8)));
    rawBytes_ += bytes;
    if (piece_.size() >= COMPRESS_PIECE) deflatePiece();
}

void DiagramCompressor::deflatePiece() {
    if (piece_.empty()) return;
    // libdeflate returns 0 when the output does not fit; room for the bound rules that out.
    out_.resize(libdeflate_deflate_compress_bound(compressor_, piece_.size()));
    compressedBytes_ += libdeflate_deflate_compress(compressor_, piece_.data(), piece_.size(), out_.data(), out_.size());
    piece_.clear();
}

double DiagramCompressor::ratio() {
    deflatePiece();
    return rawBytes_ == 0 ? 0 : static_cast<double>(compressedBytes_) / static_cast<double>(rawBytes_);
}

}  // namespace kesh::research
