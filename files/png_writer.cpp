/*
 * Builds a PNG from rows handed in one by one, deflating them in pieces, on worker threads if
 * asked, while the calling thread alone writes. row() gathers rows, send() queues a full piece or
 * deflates it on the spot, and writeDeflated() takes finished pieces in picture order, each
 * becoming an IDAT chunk. The constructor writes what precedes the image data, so row() must
 * follow exactly height times, then finish(). The queues, idle count, closing flag and a queued
 * piece's done flag are shared under mutex_; the running checksum and spare pieces belong to the
 * calling thread.
 */
#include "files/png_writer.h"

#include <libdeflate.h>

#include <algorithm>
#include <cstring>
#include <stdexcept>
#include <system_error>

#include "files/deflate_pieces.h"

namespace kesh {

namespace {

void putBigEndian(uint8_t* out, uint32_t v) {
    out[0] = static_cast<uint8_t>(v >> 24);
    out[1] = static_cast<uint8_t>(v >> 16);
    out[2] = static_cast<uint8_t>(v >> 8);
    out[3] = static_cast<uint8_t>(v);
}

constexpr uint8_t SIGNATURE[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
// Raw bytes in a piece, filter bytes included. Pieces are deflated separately, so where the rows
// are cut shapes the file's bytes; the thread count must not enter into it.
constexpr size_t PIECE_BYTES = 512 << 10;

// The zlib header of a 32 KiB window, its level field telling the fastest or the default.
std::array<uint8_t, 2> zlibHeader(int level) { return {0x78, static_cast<uint8_t>(level <= 1 ? 0x01 : 0x9C)}; }

uint8_t colourType(PngFormat::Colours colours) {
    switch (colours) {
        case PngFormat::Colours::grey:
            return 0;
        case PngFormat::Colours::palette:
            return 3;
        case PngFormat::Colours::rgb:
            break;
    }
    return 2;
}

// The Adler-32 of two byte strings joined, from the checksums of each and the second's length.
uint32_t adlerJoined(uint32_t first, uint32_t second, size_t secondBytes) {
    // The largest prime below 65536, the modulus of both Adler-32 sums.
    constexpr uint32_t BASE = 65521;
    const auto length = static_cast<uint32_t>(secondBytes % BASE);
    const uint32_t a1 = first & 0xFFFF, b1 = first >> 16, a2 = second & 0xFFFF, b2 = second >> 16;
    // The second's sums start from 1 and 0: shift them to start from the first's.
    const uint32_t a = (a1 + a2 + BASE - 1) % BASE;
    // Each byte of the second string carries a1 - 1 more into b, hence length * a1 - length;
    // adding BASE keeps the unsigned sum from going below 0. Joining "a" (98, 98) and "b" (99,
    // 99): a = 196, b = 98 + 99 + 98 - 1 = 294, the sums of "ab".
    const uint32_t b = static_cast<uint32_t>((b1 + b2 + static_cast<uint64_t>(length) * a1 + BASE - length) % BASE);
    return b << 16 | a;
}

int samplesOfAPixel(PngFormat::Colours colours) { return colours == PngFormat::Colours::rgb ? 3 : 1; }

}  // namespace

// Rows of 5760 bytes give 524288 / 5761 = 91. A row longer than a piece still gives 1, which row()
// needs as it takes a remainder by this number.
int PngWriter::rowsPerPiece(size_t rowBytes) { return static_cast<int>(std::max<size_t>(1, PIECE_BYTES / (rowBytes + 1))); }

PngWriter::PngWriter(std::FILE* file, const PngFormat& format, int threads) : file_(file), threads_(std::max(1, threads)) {
    // begin() starts no worker, so when it throws, and the destructor does not run, no thread is
    // left unjoined.
    begin(format);
}

PngWriter::PngWriter(std::string& bytes, const PngFormat& format, int threads) : bytes_(&bytes), threads_(std::max(1, threads)) {
    begin(format);
}

void PngWriter::begin(const PngFormat& format) {
    const int depth = format.bitDepth;
    const bool depthFits = format.colours == PngFormat::Colours::rgb ? depth == 8 : depth == 1 || depth == 2 || depth == 4 || depth == 8;
    // All checks come before the first byte is put, so a refused format leaves the output
    // untouched. A palette may not outgrow its index: at depth 2, 4 colours at most.
    if (format.width < 1 || format.height < 1 || !depthFits ||
        (format.colours == PngFormat::Colours::palette && (format.palette.empty() || format.palette.size() > (1u << depth))))
        throw std::runtime_error("PNG: no such picture");
    level_ = format.fastest ? 1 : 9;
    height_ = format.height;
    const size_t bits = static_cast<size_t>(format.width) * static_cast<size_t>(depth * samplesOfAPixel(format.colours));
    rowBytes_ = (bits + 7) / 8;
    // Keeps the used high bits of a row's last byte. With 10 bits, (10 - 1) % 8 + 1 = 2 and 0xFF00
    // >> 2 ends in 0xC0; with 16 bits the shift is 8 and the mask 0xFF. Taking 1 off and adding it
    // back makes a full byte 8 and not 0.
    lastByteMask_ = static_cast<uint8_t>(0xFF00 >> ((bits - 1) % 8 + 1));
    rowsPerPiece_ = rowsPerPiece(rowBytes_);
    put(SIGNATURE, sizeof SIGNATURE);
    uint8_t header[13] = {};
    putBigEndian(header, static_cast<uint32_t>(format.width));
    putBigEndian(header + 4, static_cast<uint32_t>(format.height));
    header[8] = static_cast<uint8_t>(depth);
    header[9] = colourType(format.colours);  // compression, filter and interlace 0
    chunk("IHDR", {{header, sizeof header}});
    if (format.colours == PngFormat::Colours::palette) {
        std::vector<uint8_t> colours;
        for (const auto& c : format.palette) colours.insert(colours.end(), c.begin(), c.end());
        chunk("PLTE", {{colours.data(), colours.size()}});
    }
}

// Called with mutex_ held, so the new thread cannot take a piece until send() lets go of it.
bool PngWriter::startWorker() {
    try {
        deflaters_.push_back(std::make_unique<PieceDeflater>(level_));
        // The thread keeps a reference to its deflater, which stays valid while deflaters_ grows
        // because the vector holds pointers.
        workers_.emplace_back([this, &deflater = *deflaters_.back()] { deflateSent(deflater); });
        return true;
    } catch (const std::system_error&) {
        // No thread came of it, so the deflater made for it goes too.
        deflaters_.pop_back();
        return false;
    }
}

PngWriter::~PngWriter() {
    // A failed run stops its workers after their pieces: they use buffers that die with it.
    {
        // Set under the lock, or a worker that has just found nothing to do could miss the wake-up
        // and never be joined.
        std::lock_guard<std::mutex> lock(mutex_);
        closing_ = true;
    }
    sentOne_.notify_all();
    for (auto& worker : workers_) worker.join();
}

void PngWriter::deflateSent(PieceDeflater& deflater) {
    std::unique_lock<std::mutex> lock(mutex_);
    for (;;) {
        // Counted under the lock that wait() gives up, so send() sees a true number of free
        // workers.
        ++idle_;
        sentOne_.wait(lock, [this] { return closing_ || !waiting_.empty(); });
        --idle_;
        // Closing goes before waiting pieces: those still queued are dropped.
        if (closing_) return;
        // Only borrowed: sent_ owns the piece, and writeDeflated() does not remove it until it is
        // done.
        Piece& piece = *waiting_.front();
        waiting_.pop_front();
        lock.unlock();
        try {
            deflate(deflater, piece);
        } catch (...) {
            // An exception leaving a thread would end the program; kept here, it is thrown again
            // by writeDeflated() in the calling thread.
            piece.failure = std::current_exception();
        }
        lock.lock();
        // Setting this under the lock is what makes the deflated bytes and the checksum visible to
        // the calling thread.
        piece.done = true;
        deflatedOne_.notify_all();
    }
}

// The piece's checksum is made where it is deflated, while its rows are in that core's cache.
void PngWriter::deflate(PieceDeflater& deflater, Piece& piece) {
    deflater.deflate(piece.raw.data(), piece.raw.size(), piece.last, piece.deflated);
    // Starts from 1, as adlerJoined() expects of its second checksum.
    piece.adler = libdeflate_adler32(1, piece.raw.data(), piece.raw.size());
}

void PngWriter::row(const uint8_t* samples) {
    if (rowsTaken_ == height_) throw std::logic_error("PNG: a row past the last");
    if (!filling_) {
        if (spare_.empty()) {
            filling_ = std::make_unique<Piece>();
            filling_->raw.reserve(static_cast<size_t>(rowsPerPiece_) * (rowBytes_ + 1));
        } else {
            filling_ = std::move(spare_.back());
            spare_.pop_back();
            // The capacity stays, so a reused piece takes its rows without allocating. The last
            // flag and the checksum are set anew before it is written.
            filling_->raw.clear();
            filling_->done = false;
        }
    }
    std::vector<uint8_t>& raw = filling_->raw;
    raw.push_back(0);  // filter: none
    raw.insert(raw.end(), samples, samples + rowBytes_);
    // Masks the copy; the caller's samples stay as they are.
    raw.back() &= lastByteMask_;
    ++rowsTaken_;
    // The picture's last piece may hold fewer rows than the others.
    if (rowsTaken_ % rowsPerPiece_ == 0 || rowsTaken_ == height_) send();
}

void PngWriter::send() {
    filling_->last = rowsTaken_ == height_;
    std::unique_lock<std::mutex> lock(mutex_);
    // A worker more while none is free, up to the threads asked for: as many as keep pace
    // with the rows, each with a deflater's memory.
    if (threads_ > 1 && waiting_.size() >= idle_ && static_cast<int>(workers_.size()) < threads_) startWorker();
    if (workers_.empty()) {
        // One thread, or the system gives none: deflated here.
        lock.unlock();
        if (deflaters_.empty()) deflaters_.push_back(std::make_unique<PieceDeflater>(level_));
        deflate(*deflaters_.front(), *filling_);
        write(*filling_);
        spare_.push_back(std::move(filling_));
        return;
    }
    waiting_.push_back(filling_.get());
    sent_.push_back(std::move(filling_));
    lock.unlock();
    sentOne_.notify_one();
    // Pieces written as soon as they are done free their buffers for the next ones.
    writeDeflated(static_cast<size_t>(threads_));
}

// Writes the sent pieces in order while the oldest is deflated, and waits for it while more
// than `leftRunning` are sent.
void PngWriter::writeDeflated(size_t leftRunning) {
    std::unique_lock<std::mutex> lock(mutex_);
    while (!sent_.empty() && (sent_.front()->done || sent_.size() > leftRunning)) {
        deflatedOne_.wait(lock, [this] { return sent_.front()->done; });
        std::unique_ptr<Piece> piece = std::move(sent_.front());
        sent_.pop_front();
        // Written without the lock, so workers go on taking and finishing pieces meanwhile.
        lock.unlock();
        // Later pieces stay in sent_, alive until the destructor has joined the workers that may
        // be using them.
        if (piece->failure) std::rethrow_exception(piece->failure);
        write(*piece);
        spare_.push_back(std::move(piece));
        lock.lock();
    }
}

void PngWriter::write(Piece& piece) {
    adler_ = adlerJoined(adler_, piece.adler, piece.raw.size());
    const auto zlib = zlibHeader(level_);
    uint8_t adler[4];
    putBigEndian(adler, adler_);
    // A part of size 0 adds nothing: the zlib header goes into the first IDAT only and the
    // checksum into the last only, as a decoder reads all IDAT data as one stream.
    chunk("IDAT", {{zlib.data(), streamBegun_ ? 0 : zlib.size()},
                   {piece.deflated.data(), piece.deflated.size()},
                   {adler, piece.last ? sizeof adler : 0}});
    streamBegun_ = true;
}

void PngWriter::put(const uint8_t* data, size_t size) {
    if (size == 0) return;
    if (bytes_) {
        bytes_->append(reinterpret_cast<const char*>(data), size);
    } else if (std::fwrite(data, 1, size, file_) != size) {
        throw std::runtime_error("PNG: cannot write");
    }
}

void PngWriter::chunk(const char* type, std::initializer_list<std::pair<const uint8_t*, size_t>> parts) {
    size_t length = 0;
    for (const auto& [data, size] : parts) length += size;
    uint8_t head[8];
    putBigEndian(head, static_cast<uint32_t>(length));
    std::memcpy(head + 4, type, 4);
    // The CRC covers the type and the data but not the length, while the length counts the data
    // alone.
    uint32_t crc = libdeflate_crc32(0, head + 4, 4);
    put(head, sizeof head);
    for (const auto& [data, size] : parts) {
        // An empty part may have a null pointer, for which libdeflate returns the start value and
        // not the running CRC.
        if (size) crc = libdeflate_crc32(crc, data, size);
        put(data, size);
    }
    uint8_t tail[4];
    putBigEndian(tail, crc);
    put(tail, sizeof tail);
}

void PngWriter::finish() {
    if (rowsTaken_ != height_) throw std::logic_error("PNG: finished before its last row");
    // 0 left running: waits for every sent piece, so that IEND comes after all image data.
    writeDeflated(0);
    chunk("IEND", {});
}

bool encodeRgbPng(const uint8_t* pixels, int width, int height, std::string& bytes, std::string& error) {
    bytes.clear();
    try {
        PngWriter png(bytes, {width, height, 8, PngFormat::Colours::rgb, {}, false});
        // The cast comes first so that the offset is computed in size_t and not in int.
        for (int y = 0; y < height; ++y) png.row(pixels + static_cast<size_t>(y) * width * 3);
        png.finish();
        return true;
    } catch (const std::exception&) {
        // Sizes below 1 end here too, refused by begin(). After a later failure `bytes` may hold
        // the start of a picture.
        error = "cannot encode the PNG";
        return false;
    }
}

}  // namespace kesh
