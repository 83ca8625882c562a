// PNGs deflated in pieces: the pieces joined are one zlib stream that holds every row, whatever
// libdeflate made of each piece (stored blocks for noise, Huffman blocks for runs and matches),
// and the file is the same for any number of threads.
#include "files/png_writer.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <cstring>
#include <random>
#include <stdexcept>

#include "files/deflate_pieces.h"

namespace kesh {
namespace {

uint32_t bigEndian(const std::string& s, size_t at) {
    return static_cast<uint32_t>(static_cast<uint8_t>(s[at]) << 24 | static_cast<uint8_t>(s[at + 1]) << 16 |
                                 static_cast<uint8_t>(s[at + 2]) << 8 | static_cast<uint8_t>(s[at + 3]));
}

// The IDAT chunks' zlib stream inflated; every chunk's CRC checked on the way.
std::string inflatedImage(const std::string& png) {
    std::string stream;
    for (size_t at = 8; at < png.size();) {
        const uint32_t length = bigEndian(png, at);
        const std::string type = png.substr(at + 4, 4);
        EXPECT_EQ(crc32(0, reinterpret_cast<const Bytef*>(png.data() + at + 4), length + 4), bigEndian(png, at + 8 + length)) << type;
        if (type == "IDAT") stream += png.substr(at + 8, length);
        at += 12 + length;
    }
    std::string raw(1 << 24, '\0');
    uLongf size = raw.size();
    EXPECT_EQ(uncompress(reinterpret_cast<Bytef*>(raw.data()), &size, reinterpret_cast<const Bytef*>(stream.data()), stream.size()), Z_OK);
    raw.resize(size);
    return raw;
}

TEST(PngWriter, PiecesJoinIntoOneStreamOfEveryRow) {
    // 3000-byte rows: 174 rows a piece, so 600 rows make four pieces: noise and runs, repeats,
    // noise alone (stored as it is), a few values.
    constexpr int WIDTH = 3000, HEIGHT = 600;
    std::mt19937 random(7);
    std::vector<std::string> rows(HEIGHT, std::string(WIDTH, '\0'));
    for (int y = 0; y < HEIGHT; ++y)
        for (int x = 0; x < WIDTH; ++x) {
            const int piece = y / PngWriter::rowsPerPiece(WIDTH);
            const uint8_t value = piece == 0   ? static_cast<uint8_t>(y % 2 ? random() : x / 37)
                                  : piece == 1 ? static_cast<uint8_t>((x * 7 + y) % 13)
                                  : piece == 2 ? static_cast<uint8_t>(random())
                                               : static_cast<uint8_t>(random() % 3);
            rows[y][x] = static_cast<char>(value);
        }
    for (bool fastest : {true, false}) {
        std::string once;
        for (int threads : {1, 3}) {
            std::string png;
            PngWriter writer(png, {WIDTH, HEIGHT, 8, PngFormat::Colours::grey, {}, fastest}, threads);
            for (const auto& row : rows) writer.row(reinterpret_cast<const uint8_t*>(row.data()));
            writer.finish();
            if (threads == 1) once = png;
            EXPECT_EQ(png, once) << "threads " << threads;
        }
        const std::string raw = inflatedImage(once);
        ASSERT_EQ(raw.size(), static_cast<size_t>(HEIGHT) * (WIDTH + 1));
        for (int y = 0; y < HEIGHT; ++y) {
            EXPECT_EQ(raw[static_cast<size_t>(y) * (WIDTH + 1)], '\0');
            EXPECT_EQ(raw.substr(static_cast<size_t>(y) * (WIDTH + 1) + 1, WIDTH), rows[y]) << "row " << y;
        }
    }
}

TEST(PngWriter, BitsPastTheLastPixelAreZeroAndBadFormatsAreRefused) {
    std::string png;
    PngWriter writer(png, {3, 2, 2, PngFormat::Colours::palette, {{0, 0, 0}, {255, 255, 255}}, true});
    const uint8_t row[] = {0xFF};
    writer.row(row);
    writer.row(row);
    EXPECT_THROW(writer.row(row), std::logic_error);
    writer.finish();
    EXPECT_EQ(inflatedImage(png), std::string("\0\xFC\0\xFC", 4));
    for (const PngFormat& bad : {PngFormat{0, 1, 8, PngFormat::Colours::grey, {}, false},
                                 PngFormat{1, 1, 2, PngFormat::Colours::rgb, {}, false},
                                 PngFormat{1, 1, 3, PngFormat::Colours::grey, {}, false},
                                 PngFormat{1, 1, 1, PngFormat::Colours::palette, {{0, 0, 0}, {1, 1, 1}, {2, 2, 2}}, false}}) {
        std::string bytes;
        EXPECT_THROW(PngWriter(bytes, bad), std::runtime_error);
    }
}

TEST(DeflatePieces, AMalformedStreamIsRefused) {
    const uint8_t reserved[] = {0x07};         // block type 3
    const uint8_t badLength[] = {0x01, 0x05, 0x00, 0x00, 0x00};  // a stored block whose NLEN is not ~LEN
    const uint8_t cut[] = {0x01, 0x05, 0x00, 0xFA, 0xFF, 'a'};   // five stored bytes, one there
    EXPECT_THROW(findLastBlock(reserved, sizeof reserved), std::runtime_error);
    EXPECT_THROW(findLastBlock(badLength, sizeof badLength), std::runtime_error);
    EXPECT_THROW(findLastBlock(cut, sizeof cut), std::runtime_error);
    const uint8_t stored[] = {0x01, 0x01, 0x00, 0xFE, 0xFF, 'a'};
    const LastBlock block = findLastBlock(stored, sizeof stored);
    EXPECT_EQ(block.headerBit, 0u);
    EXPECT_EQ(block.endBit, 48u);
}

}  // namespace
}  // namespace kesh
