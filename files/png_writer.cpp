#include "files/png_writer.h"

#include <libdeflate.h>

#include <algorithm>
#include <cstring>
#include <stdexcept>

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

int samplesOfAPixel(PngFormat::Colours colours) { return colours == PngFormat::Colours::rgb ? 3 : 1; }

}  // namespace

int PngWriter::rowsPerPiece(size_t rowBytes) { return static_cast<int>(std::max<size_t>(1, PIECE_BYTES / (rowBytes + 1))); }

PngWriter::PngWriter(std::FILE* file, const PngFormat& format, int threads) : file_(file), threads_(std::max(1, threads)) {
    begin(format);
}

PngWriter::PngWriter(std::string& bytes, const PngFormat& format, int threads) : bytes_(&bytes), threads_(std::max(1, threads)) {
    begin(format);
}

void PngWriter::begin(const PngFormat& format) {
    const int depth = format.bitDepth;
    const bool depthFits = format.colours == PngFormat::Colours::rgb ? depth == 8 : depth == 1 || depth == 2 || depth == 4 || depth == 8;
    if (format.width < 1 || format.height < 1 || !depthFits ||
        (format.colours == PngFormat::Colours::palette && (format.palette.empty() || format.palette.size() > (1u << depth))))
        throw std::runtime_error("PNG: no such picture");
    level_ = format.fastest ? 1 : 9;
    height_ = format.height;
    const size_t bits = static_cast<size_t>(format.width) * static_cast<size_t>(depth * samplesOfAPixel(format.colours));
    rowBytes_ = (bits + 7) / 8;
    lastByteMask_ = static_cast<uint8_t>(0xFF00 >> ((bits - 1) % 8 + 1));
    rowsPerPiece_ = rowsPerPiece(rowBytes_);
    if (threads_ == 1) deflater_ = std::make_unique<PieceDeflater>(level_);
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

PngWriter::~PngWriter() {
    // A failed run still waits for its pieces: they use buffers that die with it.
    for (auto& f : running_)
        if (f.valid()) f.wait();
}

void PngWriter::row(const uint8_t* samples) {
    if (rowsTaken_ == height_) throw std::logic_error("PNG: a row past the last");
    if (filling_.raw.empty() && !spare_.empty()) {
        filling_ = std::move(spare_.back());
        spare_.pop_back();
        filling_.raw.clear();
    }
    if (filling_.raw.capacity() == 0) filling_.raw.reserve(static_cast<size_t>(rowsPerPiece_) * (rowBytes_ + 1));
    filling_.raw.push_back(0);  // filter: none
    filling_.raw.insert(filling_.raw.end(), samples, samples + rowBytes_);
    filling_.raw.back() &= lastByteMask_;
    ++rowsTaken_;
    if (rowsTaken_ % rowsPerPiece_ == 0 || rowsTaken_ == height_) send();
}

void PngWriter::send() {
    filling_.last = rowsTaken_ == height_;
    if (deflater_) {
        deflater_->deflate(filling_.raw.data(), filling_.raw.size(), filling_.last, filling_.deflated);
        write(filling_);
        filling_.raw.clear();
        return;
    }
    if (static_cast<int>(running_.size()) >= threads_) writeOldest();
    const int level = level_;
    running_.push_back(std::async(
        std::launch::async,
        [level](Piece piece) {
            PieceDeflater(level).deflate(piece.raw.data(), piece.raw.size(), piece.last, piece.deflated);
            return piece;
        },
        std::move(filling_)));
    filling_ = Piece{};
}

void PngWriter::writeOldest() {
    Piece piece = running_.front().get();
    running_.pop_front();
    write(piece);
    spare_.push_back(std::move(piece));
}

void PngWriter::write(Piece& piece) {
    adler_ = libdeflate_adler32(adler_, piece.raw.data(), piece.raw.size());
    const auto zlib = zlibHeader(level_);
    uint8_t adler[4];
    putBigEndian(adler, adler_);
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
    uint32_t crc = libdeflate_crc32(0, head + 4, 4);
    put(head, sizeof head);
    for (const auto& [data, size] : parts) {
        if (size) crc = libdeflate_crc32(crc, data, size);
        put(data, size);
    }
    uint8_t tail[4];
    putBigEndian(tail, crc);
    put(tail, sizeof tail);
}

void PngWriter::finish() {
    if (rowsTaken_ != height_) throw std::logic_error("PNG: finished before its last row");
    while (!running_.empty()) writeOldest();
    chunk("IEND", {});
}

bool encodeRgbPng(const uint8_t* pixels, int width, int height, std::string& bytes, std::string& error) {
    bytes.clear();
    try {
        PngWriter png(bytes, {width, height, 8, PngFormat::Colours::rgb, {}, false});
        for (int y = 0; y < height; ++y) png.row(pixels + static_cast<size_t>(y) * width * 3);
        png.finish();
        return true;
    } catch (const std::exception&) {
        error = "cannot encode the PNG";
        return false;
    }
}

}  // namespace kesh
