#include "files/deflate_pieces.h"

#include <libdeflate.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <optional>
#include <utility>
#include <stdexcept>

namespace kesh {

namespace {

[[noreturn]] void malformed() { throw std::runtime_error("deflate: malformed stream"); }

// Bits read from the lowest bit of each byte up, as deflate packs them, through a 64-bit
// buffer holding at least 56 bits after each refill (zeros past the end of the stream).
class BitReader {
public:
    BitReader(const uint8_t* data, size_t bytes) : data_(data), bytes_(bytes) {}

    void refill() {
        if (held_ >= 56) return;
        if (bytes_ >= 8 && next_ <= bytes_ - 8) {
            uint64_t word;
            std::memcpy(&word, data_ + next_, 8);
            buffer_ |= word << held_;
            next_ += static_cast<size_t>(63 - held_) / 8;
            held_ |= 56;
        } else {
            // Near the end: zeros past it, and a stream read well beyond it is malformed.
            if (next_ > bytes_ + 8) malformed();
            while (held_ <= 56) {
                buffer_ |= static_cast<uint64_t>(next_ < bytes_ ? data_[next_] : 0) << held_;
                ++next_;
                held_ += 8;
            }
        }
    }
    // The next bits, at least 56 of them after a refill.
    uint64_t peek() const { return buffer_; }
    void skip(int bits) {
        buffer_ >>= bits;
        held_ -= bits;
    }
    uint32_t take(int bits) {
        refill();
        const uint32_t value = static_cast<uint32_t>(buffer_ & ((uint64_t{1} << bits) - 1));
        skip(bits);
        return value;
    }
    // Where the next bit is; past the end of the stream once it ran out.
    size_t bit() const { return next_ * 8 - static_cast<size_t>(held_); }
    void checkInside() const {
        if (bit() > bytes_ * 8) malformed();
    }
    void toByte() { skip(held_ % 8); }
    // Skips whole bytes from a byte boundary.
    void skipBytes(size_t count) {
        const size_t at = bit() / 8;
        if (count > bytes_ - std::min(at, bytes_)) malformed();
        next_ = at + count;
        buffer_ = 0;
        held_ = 0;
    }

private:
    const uint8_t* data_;
    size_t bytes_;
    size_t next_ = 0;  // the next byte to load into the buffer
    uint64_t buffer_ = 0;
    int held_ = 0;
};

// The extra bits after each length symbol (257 ... 285) and each distance symbol: read past
// with their code, as only where the block ends matters.
constexpr std::array<uint8_t, 29> LENGTH_EXTRA = {0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 2, 2, 2,
                                                   2, 3, 3, 3, 3, 4, 4, 4, 4, 5, 5, 5, 5, 0};
constexpr std::array<uint8_t, 288> literalExtra() {
    std::array<uint8_t, 288> extra{};
    for (int s = 257; s < 286; ++s) extra[s] = LENGTH_EXTRA[s - 257];
    return extra;
}
constexpr std::array<uint8_t, 288> distanceExtra() {
    std::array<uint8_t, 288> extra{};
    for (int d = 4; d < 30; ++d) extra[d] = static_cast<uint8_t>(d / 2 - 1);
    return extra;
}
constexpr std::array<uint8_t, 288> LITERAL_EXTRA = literalExtra(), DISTANCE_EXTRA = distanceExtra(), NO_EXTRA{};

// A Huffman code's bits as the stream holds them: its first (highest) bit lowest.
uint32_t inStreamOrder(uint32_t code, int length) {
    uint32_t reversed = 0;
    for (int b = 0; b < length; ++b) reversed |= (code >> b & 1) << (length - 1 - b);
    return reversed;
}

// A canonical Huffman code: codes of up to FAST_BITS bits through one lookup small enough to
// stay in the first-level cache (entry = symbol << 5 | the bits of the code and its extra
// bits), longer ones bit by bit.
template <int FAST_BITS>
class HuffmanCode {
public:
    void build(const uint8_t* lengths, int count, const std::array<uint8_t, 288>& extra) {
        extra_ = &extra;
        perLength_.fill(0);
        for (int s = 0; s < count; ++s) ++perLength_[lengths[s]];
        perLength_[0] = 0;
        std::array<uint16_t, 16> offset{};
        for (int len = 1; len < 15; ++len) offset[len + 1] = static_cast<uint16_t>(offset[len] + perLength_[len]);
        for (int s = 0; s < count; ++s)
            if (lengths[s]) sorted_[offset[lengths[s]]++] = static_cast<uint16_t>(s);
        fast_.fill(0);  // 0: a longer code, or none (malformed when met)
        std::array<uint32_t, 16> next{};
        for (int len = 1, code = 0; len <= 15; ++len) {
            code = (code + perLength_[len - 1]) << 1;
            next[len] = static_cast<uint32_t>(code);
        }
        for (int s = 0; s < count; ++s) {
            const int len = lengths[s];
            if (len == 0) continue;
            const uint32_t code = next[len]++;
            if (code >= (1u << len)) malformed();  // oversubscribed
            if (len > FAST_BITS) continue;
            const uint32_t reversed = inStreamOrder(code, len);
            const auto entry = static_cast<uint16_t>(s << 5 | (len + extra[static_cast<size_t>(s)]));
            for (uint32_t i = reversed; i < fast_.size(); i += 1u << len) fast_[i] = entry;
        }
    }
    // One symbol, its extra bits read past too; the code and those bits must be held.
    int decode(BitReader& in) const {
        const uint16_t entry = fast_[in.peek() & ((1u << FAST_BITS) - 1)];
        if (entry == 0) return decodeLong(in);
        in.skip(entry & 31);
        return entry >> 5;
    }

private:
    // Code by code length, the first code of each length taken in turn.
    int decodeLong(BitReader& in) const {
        const uint64_t bits = in.peek();
        int code = 0, first = 0, index = 0;
        for (int len = 1; len <= 15; ++len) {
            code |= static_cast<int>((bits >> (len - 1)) & 1);
            const int count = perLength_[len];
            if (code - first < count) {
                const int symbol = sorted_[index + code - first];
                in.skip(len + (*extra_)[static_cast<size_t>(symbol)]);
                return symbol;
            }
            index += count;
            first = (first + count) << 1;
            code <<= 1;
        }
        malformed();
    }

    std::array<uint16_t, 1 << FAST_BITS> fast_{};
    std::array<uint16_t, 16> perLength_{};
    std::array<uint16_t, 288> sorted_{};
    const std::array<uint8_t, 288>* extra_ = &NO_EXTRA;
};

// A dynamic block's code lengths, the literal/length code's then the distance code's, read
// from after its block type into `lengths`.
struct CodeLengths {
    int literalCount = 0, distanceCount = 0;
    uint8_t lengths[288 + 32] = {};
};

void readCodeLengths(BitReader& in, CodeLengths& codes) {
    static constexpr uint8_t ORDER[19] = {16, 17, 18, 0, 8, 7, 9, 6, 10, 5, 11, 4, 12, 3, 13, 2, 14, 1, 15};
    const int literalCount = codes.literalCount = static_cast<int>(in.take(5)) + 257;
    const int distanceCount = codes.distanceCount = static_cast<int>(in.take(5)) + 1;
    const int lengthCodes = static_cast<int>(in.take(4)) + 4;
    uint8_t codeLengths[19] = {};
    for (int i = 0; i < lengthCodes; ++i) codeLengths[ORDER[i]] = static_cast<uint8_t>(in.take(3));
    HuffmanCode<7> lengthCode;  // code lengths' codes are 7 bits at most
    lengthCode.build(codeLengths, 19, NO_EXTRA);
    uint8_t* lengths = codes.lengths;
    for (int i = 0; i < literalCount + distanceCount;) {
        in.refill();
        const int symbol = lengthCode.decode(in);
        int repeat = 1;
        uint8_t value = static_cast<uint8_t>(symbol);
        if (symbol == 16) {
            if (i == 0) malformed();
            value = lengths[i - 1];
            repeat = 3 + static_cast<int>(in.take(2));
        } else if (symbol == 17) {
            value = 0;
            repeat = 3 + static_cast<int>(in.take(3));
        } else if (symbol == 18) {
            value = 0;
            repeat = 11 + static_cast<int>(in.take(7));
        }
        if (i + repeat > literalCount + distanceCount) malformed();
        while (repeat--) lengths[i++] = value;
    }
}

using HuffmanTable = HuffmanCode<11>;

void readDynamicCodes(BitReader& in, HuffmanTable& literals, HuffmanTable& distances) {
    CodeLengths codes;
    readCodeLengths(in, codes);
    literals.build(codes.lengths, codes.literalCount, LITERAL_EXTRA);
    distances.build(codes.lengths + codes.literalCount, codes.distanceCount, DISTANCE_EXTRA);
}

// Reads a Huffman block's symbols up to its end-of-block code, producing nothing. A refill
// holds 56 bits or more: a literal and a length with its extra bits fit, then a distance with
// its extra bits after a refill of its own.
void skipSymbols(BitReader& in, const HuffmanTable& literals, const HuffmanTable& distances) {
    for (;;) {
        in.refill();
        int symbol = literals.decode(in);
        if (symbol < 256) {
            symbol = literals.decode(in);
            if (symbol < 256) continue;
        }
        if (symbol == 256) break;
        if (symbol > 285) malformed();
        in.refill();
        if (distances.decode(in) > 29) malformed();
    }
    in.checkInside();
}

// `count` bits from bit `at` on, the first in the lowest bit.
uint32_t bitsAt(const uint8_t* stream, size_t at, int count) {
    uint32_t value = 0;
    for (int i = 0; i < count; ++i, ++at) value |= static_cast<uint32_t>(stream[at / 8] >> (at % 8) & 1) << i;
    return value;
}

// The end-of-block symbol's code and its length, in the order its bits are written.
std::pair<uint32_t, int> endOfBlockCode(const CodeLengths& codes) {
    std::array<uint32_t, 16> perLength{};
    for (int s = 0; s < codes.literalCount; ++s) ++perLength[codes.lengths[s]];
    const int length = codes.lengths[256];
    if (length == 0) malformed();
    perLength[0] = 0;
    uint32_t code = 0;
    for (int len = 1; len <= length; ++len) code = (code + perLength[len - 1]) << 1;
    for (int s = 0; s < 256; ++s) code += codes.lengths[s] == length;
    return {inStreamOrder(code, length), length};
}

}  // namespace

std::optional<size_t> singleBlockEnd(const uint8_t* stream, size_t bytes) {
    // Not final: more blocks follow. Fixed codes: their end-of-block code is seven zeros, as
    // the padding is.
    if (bytes == 0 || (stream[0] & 7) != 5) return std::nullopt;
    BitReader in(stream, bytes);
    in.take(3);
    CodeLengths codes;
    readCodeLengths(in, codes);
    in.checkInside();
    const auto [code, length] = endOfBlockCode(codes);
    // The stream ends with the end-of-block code and up to seven zero bits to the byte.
    std::optional<size_t> found;
    for (int padding = 0; padding < 8; ++padding) {
        const size_t end = bytes * 8 - static_cast<size_t>(padding);
        if (end < in.bit() + static_cast<size_t>(length)) break;
        if (stream[bytes - 1] >> (8 - padding) != 0) continue;
        if (bitsAt(stream, end - static_cast<size_t>(length), length) != code) continue;
        if (found) return std::nullopt;
        found = end;
    }
    return found;
}

LastBlock findLastBlock(const uint8_t* stream, size_t bytes) {
    BitReader in(stream, bytes);
    HuffmanTable literals, distances;
    for (;;) {
        LastBlock block;
        block.headerBit = in.bit();
        const bool final = in.take(1) != 0;
        const uint32_t type = in.take(2);
        if (type == 0) {
            in.toByte();
            const uint32_t length = in.take(16), check = in.take(16);
            if ((length ^ check) != 0xFFFF) malformed();
            in.skipBytes(length);
        } else if (type == 1) {
            uint8_t lengths[288 + 32];
            std::memset(lengths, 8, 144);
            std::memset(lengths + 144, 9, 112);
            std::memset(lengths + 256, 7, 24);
            std::memset(lengths + 280, 8, 8);
            std::memset(lengths + 288, 5, 32);
            literals.build(lengths, 288, LITERAL_EXTRA);
            distances.build(lengths + 288, 32, DISTANCE_EXTRA);
            skipSymbols(in, literals, distances);
        } else if (type == 2) {
            readDynamicCodes(in, literals, distances);
            skipSymbols(in, literals, distances);
        } else {
            malformed();
        }
        in.checkInside();
        if (final) {
            block.endBit = in.bit();
            return block;
        }
    }
}

PieceDeflater::PieceDeflater(int level)
    : compressor_(libdeflate_alloc_compressor(level)), spanBytes_(level == 1 ? SPAN_BYTES : SIZE_MAX) {
    if (!compressor_) throw std::runtime_error("deflate: out of memory");
}

PieceDeflater::~PieceDeflater() { libdeflate_free_compressor(compressor_); }

void PieceDeflater::deflate(const uint8_t* raw, size_t size, bool last, std::vector<uint8_t>& out) {
    out.clear();
    const size_t longest = std::min(spanBytes_, size);
    out.reserve((size / std::max<size_t>(longest, 1) + 1) * (libdeflate_deflate_compress_bound(compressor_, longest) + 5));
    size_t at = 0;
    do {
        const size_t span = std::min(spanBytes_, size - at);
        deflateSpan(raw + at, span, last && at + span == size, out);
        at += span;
    } while (at < size);
}

void PieceDeflater::deflateSpan(const uint8_t* raw, size_t size, bool last, std::vector<uint8_t>& out) {
    const size_t begin = out.size();
    // Room for the empty stored block that leaves the span open.
    out.resize(begin + libdeflate_deflate_compress_bound(compressor_, size) + 5);
    const size_t made = libdeflate_deflate_compress(compressor_, raw, size, out.data() + begin, out.size() - begin);
    if (made == 0) throw std::runtime_error("deflate: no room for the piece");
    out.resize(begin + made);
    if (last) return;
    if (made / 31 * 32 >= size) {
        // Hardly smaller than the rows themselves (the figure of a chaotic rule): stored
        // blocks, open as they are, spare reading the span's codes back.
        out.resize(begin);
        stored(raw, size, out);
        return;
    }
    uint8_t* stream = out.data() + begin;
    LastBlock block;
    if (const auto end = singleBlockEnd(stream, made)) {
        block.endBit = *end;
    } else {
        block = findLastBlock(stream, made);
    }
    stream[block.headerBit / 8] = static_cast<uint8_t>(stream[block.headerBit / 8] & ~(1u << (block.headerBit % 8)));
    // An empty stored block: three zero bits of header (BFINAL 0, type 0), the rest of the
    // byte, then LEN 0 and NLEN 0xFFFF.
    const size_t end = block.endBit;
    if (end % 8) stream[end / 8] = static_cast<uint8_t>(stream[end / 8] & ((1u << (end % 8)) - 1));
    out.resize(begin + (end + 3 + 7) / 8, 0);
    static constexpr uint8_t EMPTY_STORED[4] = {0x00, 0x00, 0xFF, 0xFF};
    out.insert(out.end(), EMPTY_STORED, EMPTY_STORED + 4);
}

void PieceDeflater::stored(const uint8_t* raw, size_t size, std::vector<uint8_t>& out) {
    for (size_t at = 0; at < size;) {
        const auto length = static_cast<uint16_t>(std::min<size_t>(size - at, 0xFFFF));
        const uint8_t header[5] = {0x00, static_cast<uint8_t>(length), static_cast<uint8_t>(length >> 8),
                                   static_cast<uint8_t>(~length), static_cast<uint8_t>(~length >> 8)};
        out.insert(out.end(), header, header + 5);
        out.insert(out.end(), raw + at, raw + at + length);
        at += length;
    }
}

}  // namespace kesh
