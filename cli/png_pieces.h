#pragma once
// A palette PNG whose rows are deflated in independent pieces on many threads: each piece a
// deflate stream of its own, ended by a full flush (the last one finished), the pieces joined
// in order into the image's one zlib stream. The pieces are cut by rows alone, so the file is
// the same whatever the number of threads.
#include <array>
#include <cstdint>
#include <cstdio>
#include <deque>
#include <future>
#include <optional>
#include <string>
#include <vector>

#include <zlib.h>

#include "cli/png_rows.h"

namespace kesh::cli {

class PngPieces {
public:
    // `depth` bits a pixel (1, 2, 4 or 8), as many palette entries as the picture uses.
    // Throws OutputRefused when the file cannot be made.
    PngPieces(const std::string& path, int width, int height, int depth, const std::vector<std::array<uint8_t, 3>>& palette,
              int threads);
    ~PngPieces();
    PngPieces(const PngPieces&) = delete;
    PngPieces& operator=(const PngPieces&) = delete;

    size_t rowBytes() const { return rowBytes_; }
    // One row, `depth` bits a pixel, the first pixel in the highest bits; the bits past the
    // last pixel are written as 0.
    void row(const uint8_t* packed);
    // Ends the file after the last of `height` rows; throws when it could not be written whole.
    void finish();

    // Rows in a piece of `rowBytes` bytes a row (a filter byte before each): about half a megabyte.
    static int rowsPerPiece(size_t rowBytes);

private:
    struct Piece {
        std::vector<uint8_t> raw;  // the rows, each behind its filter byte
        std::vector<uint8_t> deflated;
        uLong adler = 0;
        bool last = false;
    };
    static Piece deflatePiece(Piece piece);
    void send();
    void writeOldest();
    void chunk(const char* type, const std::vector<std::pair<const uint8_t*, size_t>>& parts);

    std::optional<AtomicFile> out_;
    std::FILE* file_ = nullptr;
    int height_;
    size_t rowBytes_;
    uint8_t lastByteMask_;
    int rowsPerPiece_;
    int threads_;
    int rowsTaken_ = 0;
    bool streamBegun_ = false;
    uLong adler_;
    Piece filling_;
    std::deque<std::future<Piece>> running_;
    std::vector<Piece> spare_;  // written pieces, their buffers kept for the next ones
};

}  // namespace kesh::cli
