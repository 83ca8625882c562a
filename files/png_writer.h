#pragma once
// PNG pictures written a row at a time into a file or into memory, so that a picture of any
// height never needs to be held whole. The rows (no filter) are cut into pieces of about half a
// megabyte, each deflated by libdeflate on its own (files/deflate_pieces.h), joined in order
// into the image's one zlib stream: the file is the same whatever the number of threads
// deflating them.
#include <array>
#include <cstdint>
#include <cstdio>
#include <condition_variable>
#include <deque>
#include <exception>
#include <mutex>
#include <thread>
#include <initializer_list>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace kesh {

struct PngFormat {
    enum class Colours { grey, palette, rgb };
    int width = 0, height = 0;
    int bitDepth = 8;  // bits a sample: 1, 2, 4 or 8 (rgb 8 only)
    Colours colours = Colours::rgb;
    std::vector<std::array<uint8_t, 3>> palette;  // the palette's colours, for Colours::palette
    bool fastest = false;  // deflate's fastest level, for long runs of few colours; else its level 9
};


class PieceDeflater;

class PngWriter {
public:
    // Into an open file, or appended to `bytes`; up to `threads` deflate pieces at once (1: in
    // the calling thread), started as the rows need them. Throws std::runtime_error ("PNG: " and the reason) on a format PNG does
    // not have; row() and finish() throw when a piece cannot be deflated or written.
    PngWriter(std::FILE* file, const PngFormat& format, int threads = 1);
    PngWriter(std::string& bytes, const PngFormat& format, int threads = 1);
    ~PngWriter();
    PngWriter(const PngWriter&) = delete;
    PngWriter& operator=(const PngWriter&) = delete;

    size_t rowBytes() const { return rowBytes_; }
    // One row of packed samples, the first pixel in the highest bits of the first byte; the
    // bits past the last pixel are written as 0.
    void row(const uint8_t* samples);
    // Ends the picture after its last row.
    void finish();

    // Rows in a piece of `rowBytes` bytes a row (a filter byte before each).
    static int rowsPerPiece(size_t rowBytes);

private:
    struct Piece {
        std::vector<uint8_t> raw;  // the rows, each behind its filter byte
        std::vector<uint8_t> deflated;
        uint32_t adler = 1;  // of the rows
        bool last = false;
        bool done = false;  // deflated by a worker; under mutex_
        std::exception_ptr failure;  // what stopped a worker deflating it
    };
    void begin(const PngFormat& format);
    bool startWorker();
    static void deflate(PieceDeflater& deflater, Piece& piece);
    void deflateSent(PieceDeflater& deflater);
    void send();
    void writeDeflated(size_t leftRunning);
    void put(const uint8_t* data, size_t size);
    void write(Piece& piece);
    void chunk(const char* type, std::initializer_list<std::pair<const uint8_t*, size_t>> parts);

    std::FILE* file_ = nullptr;
    std::string* bytes_ = nullptr;
    int level_ = 9;
    int height_ = 0;
    size_t rowBytes_ = 0;
    uint8_t lastByteMask_ = 0xFF;
    int rowsPerPiece_ = 1;
    int threads_ = 1;
    int rowsTaken_ = 0;
    bool streamBegun_ = false;
    uint32_t adler_ = 1;
    std::unique_ptr<Piece> filling_;
    std::vector<std::unique_ptr<Piece>> spare_;  // written pieces, their buffers kept for the next ones
    // One deflater a worker, or the calling thread's when no worker runs.
    std::vector<std::unique_ptr<PieceDeflater>> deflaters_;
    std::vector<std::thread> workers_;
    std::mutex mutex_;
    std::condition_variable sentOne_, deflatedOne_;
    std::deque<Piece*> waiting_;  // sent, not yet taken by a worker
    std::deque<std::unique_ptr<Piece>> sent_;  // sent and not yet written, in the picture's order
    size_t idle_ = 0;  // workers waiting for a piece
    bool closing_ = false;
};

// `height` rows of `width` 8-bit RGB pixels as the bytes of a PNG; false with a reason in
// `error` on failure. The callers write them as a whole file (files/atomic_file.h).
bool encodeRgbPng(const uint8_t* pixels, int width, int height, std::string& bytes, std::string& error);

}  // namespace kesh
