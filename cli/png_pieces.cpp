/*
 * Compresses groups of packed rows on worker threads and writes them in row order as one palette
 * PNG. Rows gather in filling_ until send() hands the piece to a task; writeOldest() takes results
 * from the front of running_, so it does not matter which task ends first. The workers touch only
 * their own piece, while the file, the running checksum and the spare buffers belong to the
 * calling thread. After construction row() is due once for each row of the height, then finish()
 * drains the queue and commits the file.
 */
#include "cli/png_pieces.h"

#include <algorithm>
#include <cstring>
#include <stdexcept>

#include "files/format_error.h"

namespace kesh::cli {

namespace {

// PNG numbers and the zlib checksum go out highest byte first: 16384 becomes 00 00 40 00.
void putBigEndian(uint8_t* out, uint32_t v) {
    out[0] = static_cast<uint8_t>(v >> 24);
    out[1] = static_cast<uint8_t>(v >> 16);
    out[2] = static_cast<uint8_t>(v >> 8);
    out[3] = static_cast<uint8_t>(v);
}

constexpr uint8_t SIGNATURE[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
// The zlib header of a 32 KiB window at the fastest level.
constexpr uint8_t ZLIB_HEADER[2] = {0x78, 0x01};
constexpr size_t PIECE_BYTES = 512 << 10;

}  // namespace

// Rows of 4096 bytes give 524288 / 4097 = 127 to a piece. A row larger than a piece still gets one
// of its own.
int PngPieces::rowsPerPiece(size_t rowBytes) { return static_cast<int>(std::max<size_t>(1, PIECE_BYTES / (rowBytes + 1))); }

// Five pixels of 2 bits are 10 bits: 2 bytes a row, of which the last uses 2 bits, so the mask is
// 0xFF00 >> 2 cut to 0xC0. rowsPerPiece_ is computed from rowBytes_, which must stay declared
// before it.
PngPieces::PngPieces(const std::string& path, int width, int height, int depth,
                     const std::vector<std::array<uint8_t, 3>>& palette, int threads)
    : height_(height),
      rowBytes_((static_cast<size_t>(width) * depth + 7) / 8),
      lastByteMask_(static_cast<uint8_t>(0xFF00 >> ((static_cast<size_t>(width) * depth - 1) % 8 + 1))),
      rowsPerPiece_(rowsPerPiece(rowBytes_)),
      threads_(std::max(1, threads)),
      adler_(adler32(0, nullptr, 0)) {
    try {
        out_.emplace(path);
    } catch (const FormatError& e) {
        throw OutputRefused(e.what());
    }
    file_ = out_->stream();
    std::fwrite(SIGNATURE, 1, sizeof SIGNATURE, file_);
    uint8_t header[13] = {};
    putBigEndian(header, static_cast<uint32_t>(width));
    putBigEndian(header + 4, static_cast<uint32_t>(height));
    header[8] = static_cast<uint8_t>(depth);
    header[9] = 3;  // palette colours; compression, filter and interlace 0
    chunk("IHDR", {{header, sizeof header}});
    std::vector<uint8_t> colours;
    for (const auto& c : palette) colours.insert(colours.end(), c.begin(), c.end());
    chunk("PLTE", {{colours.data(), colours.size()}});
}

PngPieces::~PngPieces() {
    // A failed run still waits for its pieces: they use buffers that die with it.
    for (auto& f : running_)
        if (f.valid()) f.wait();
}

void PngPieces::row(const uint8_t* packed) {
    // An empty raw means a new piece begins; a written piece's buffers are taken over to save
    // allocations.
    if (filling_.raw.empty() && !spare_.empty()) {
        filling_ = std::move(spare_.back());
        spare_.pop_back();
        filling_.raw.clear();
    }
    filling_.raw.push_back(0);  // filter: none
    filling_.raw.insert(filling_.raw.end(), packed, packed + rowBytes_);
    filling_.raw.back() &= lastByteMask_;
    ++rowsTaken_;
    // The last piece may be short: 300 rows at 127 a piece go as 127, 127 and 46.
    if (rowsTaken_ % rowsPerPiece_ == 0 || rowsTaken_ == height_) send();
}

void PngPieces::send() {
    // Set before the piece is moved away, since deflatePiece() decides by it how to end the
    // stream.
    filling_.last = rowsTaken_ == height_;
    // Waits for the oldest piece once threads_ are in flight, which bounds both the tasks and the
    // memory held.
    if (static_cast<int>(running_.size()) >= threads_) writeOldest();
    running_.push_back(std::async(std::launch::async, deflatePiece, std::move(filling_)));
    filling_ = Piece{};
}

PngPieces::Piece PngPieces::deflatePiece(Piece piece) {
    z_stream z{};
    // Negative window bits give raw deflate without header or checksum, so the pieces can be
    // joined behind a single zlib header.
    if (deflateInit2(&z, Z_BEST_SPEED, Z_DEFLATED, -15, 8, Z_DEFAULT_STRATEGY) != Z_OK)
        throw std::runtime_error("out of memory for the PNG");
    // The bound covers the stream's end; a full flush adds an empty stored block of five bytes.
    piece.deflated.resize(deflateBound(&z, piece.raw.size()) + 16);
    z.next_in = piece.raw.data();
    z.avail_in = static_cast<uInt>(piece.raw.size());
    z.next_out = piece.deflated.data();
    z.avail_out = static_cast<uInt>(piece.deflated.size());
    const int status = deflate(&z, piece.last ? Z_FINISH : Z_FULL_FLUSH);
    // Z_OK alone may also mean that the output filled up; room left over shows that the flush was
    // completed.
    const bool whole = piece.last ? status == Z_STREAM_END : status == Z_OK && z.avail_in == 0 && z.avail_out > 0;
    piece.deflated.resize(piece.deflated.size() - z.avail_out);
    deflateEnd(&z);
    if (!whole) throw std::runtime_error("PNG: deflate failed");
    piece.adler = adler32(adler32(0, nullptr, 0), piece.raw.data(), static_cast<uInt>(piece.raw.size()));
    return piece;
}

void PngPieces::writeOldest() {
    // get() also rethrows what the worker threw, so a failed piece stops the writing here.
    Piece piece = running_.front().get();
    running_.pop_front();
    // Joins the checksums without reading the rows again; it needs the raw length, so raw is kept
    // until now.
    adler_ = adler32_combine(adler_, piece.adler, static_cast<z_off_t>(piece.raw.size()));
    std::vector<std::pair<const uint8_t*, size_t>> parts;
    if (!streamBegun_) parts.emplace_back(ZLIB_HEADER, sizeof ZLIB_HEADER);
    streamBegun_ = true;
    parts.emplace_back(piece.deflated.data(), piece.deflated.size());
    uint8_t adler[4];
    putBigEndian(adler, static_cast<uint32_t>(adler_));
    if (piece.last) parts.emplace_back(adler, sizeof adler);
    chunk("IDAT", parts);
    spare_.push_back(std::move(piece));
}

// The length counts the data alone, while the CRC covers the type and the data.
void PngPieces::chunk(const char* type, const std::vector<std::pair<const uint8_t*, size_t>>& parts) {
    size_t length = 0;
    for (const auto& [data, size] : parts) length += size;
    uint8_t head[8];
    putBigEndian(head, static_cast<uint32_t>(length));
    std::memcpy(head + 4, type, 4);
    uLong crc = crc32(crc32(0, nullptr, 0), head + 4, 4);
    std::fwrite(head, 1, sizeof head, file_);
    for (const auto& [data, size] : parts) {
        crc = crc32(crc, data, static_cast<uInt>(size));
        std::fwrite(data, 1, size, file_);
    }
    uint8_t tail[4];
    putBigEndian(tail, static_cast<uint32_t>(crc));
    std::fwrite(tail, 1, sizeof tail, file_);
}

void PngPieces::finish() {
    if (rowsTaken_ != height_) throw std::logic_error("PNG: finished before its last row");
    while (!running_.empty()) writeOldest();
    chunk("IEND", {});
    // Reached only when all pieces were written, as an exception above leaves the file
    // uncommitted.
    out_->commit();
}

}  // namespace kesh::cli
