// PNGs deflated in pieces: the pieces joined are one zlib stream that holds every row, whatever
// libdeflate made of each piece (stored blocks for noise, Huffman blocks for runs and matches),
// and the file is the same for any number of threads.
#include "files/png_writer.h"

#include <gtest/gtest.h>
#include <libdeflate.h>
#include <zlib.h>

#include <cstring>
#include <functional>
#include <random>
#include <stdexcept>
#include <utility>
#include <vector>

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

// A span's end found from its header and its last bits is where reading its codes through
// ends; streams of more than one block, or of fixed codes, are left to that reading.
TEST(DeflatePieces, TheEndOfOneBlockIsFoundFromItsLastBits) {
    std::mt19937 random(11);
    const std::vector<std::pair<const char*, std::function<uint8_t(size_t)>>> contents = {
        {"few values", [&](size_t) { return static_cast<uint8_t>(random() % 3); }},
        {"runs", [&](size_t i) { return static_cast<uint8_t>(i / 300 % 2 ? 0xFF : 0); }},
        {"repeats", [&](size_t i) { return static_cast<uint8_t>((i * 7 + i / 2049) % 13); }},
        {"sparse bits", [&](size_t) { return static_cast<uint8_t>(random() % 16 == 0 ? 1u << random() % 8 : 0); }},
        {"text", [&](size_t i) { return static_cast<uint8_t>("a stream of words "[i % 18]); }},
    };
    libdeflate_compressor* compressor = libdeflate_alloc_compressor(1);
    int found = 0, tried = 0;
    for (const auto& [name, byte] : contents)
        for (size_t size : {size_t{700}, size_t{5000}, size_t{30011}, PieceDeflater::SPAN_BYTES}) {
            std::vector<uint8_t> raw(size), out(libdeflate_deflate_compress_bound(compressor, size));
            for (size_t i = 0; i < size; ++i) raw[i] = byte(i);
            out.resize(libdeflate_deflate_compress(compressor, raw.data(), size, out.data(), out.size()));
            const auto end = singleBlockEnd(out.data(), out.size());
            ++tried;
            if (!end) continue;
            ++found;
            const LastBlock block = findLastBlock(out.data(), out.size());
            EXPECT_EQ(block.headerBit, 0u) << name << ' ' << size;
            EXPECT_EQ(*end, block.endBit) << name << ' ' << size;
        }
    EXPECT_GE(found, tried / 2);
    // Several blocks: the first is not the final one.
    std::vector<uint8_t> raw(300000), out(libdeflate_deflate_compress_bound(compressor, raw.size()));
    for (size_t i = 0; i < raw.size(); ++i) raw[i] = static_cast<uint8_t>(random() % 3);
    out.resize(libdeflate_deflate_compress(compressor, raw.data(), raw.size(), out.data(), out.size()));
    EXPECT_NE(findLastBlock(out.data(), out.size()).headerBit, 0u);
    EXPECT_FALSE(singleBlockEnd(out.data(), out.size()));
    libdeflate_free_compressor(compressor);
    // A block of fixed codes (BFINAL 1, type 1, end of block), and a stored one.
    const uint8_t fixed[] = {0x03, 0x00};
    const uint8_t stored[] = {0x01, 0x01, 0x00, 0xFE, 0xFF, 'a'};
    EXPECT_FALSE(singleBlockEnd(fixed, sizeof fixed));
    EXPECT_FALSE(singleBlockEnd(stored, sizeof stored));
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
