/*
 * Turns cells held one per byte into masks of one bit per cell, and back. Packing into words
 * zeroes them and passes them as bytes to the pointer form of packCells, which lets one vector
 * kernel take the whole blocks and gives the index it stopped at to packBytes for the rest. Kernel
 * and tail must agree on which bytes set a bit, or a cell's value would depend on its position.
 * Unpacking goes through a table of 256 entries, eight cells a lookup.
 */
#include "evolve/cell_packing.h"

#include <array>
#include <bit>
#include <cstring>

#include "evolve/kernel_choice.h"
#include "evolve/live_cell.h"

#if defined(__x86_64__) && defined(__GNUC__)
#include <immintrin.h>
#define KESH_X86_KERNELS 1
#elif defined(__wasm_simd128__)
#include <wasm_simd128.h>
#define KESH_WASM_KERNELS 1
#endif

namespace kesh {

namespace {

// Puts the lowest eight bits, the first eight cells, in the first byte on either byte order;
// memcpy because `to` need not be aligned.
[[maybe_unused]] inline void store32(uint8_t* to, uint32_t bits) {
    if constexpr (std::endian::native == std::endian::big) bits = __builtin_bswap32(bits);
    std::memcpy(to, &bits, 4);
}

// Stops at `to`, so nothing past the last cell is read and its bits stay 0: with i = 8 and to = 11
// only bits 0 ... 2 can be set.
inline uint8_t cellBits(const uint8_t* cells, int i, int to, bool (*test)(uint8_t)) {
    unsigned byte = 0;
    for (int j = 0; j < 8 && i + j < to; ++j) byte |= static_cast<unsigned>(test(cells[i + j])) << j;
    return static_cast<uint8_t>(byte);
}

bool isOne(uint8_t cell) { return liveBit(cell) != 0; }
bool isKnown(uint8_t cell) { return cell <= 1; }

// Each output byte is overwritten whole, so `from` must be a multiple of 8. With from == to
// nothing is written.
void packBytes(const uint8_t* cells, int from, int to, uint8_t* ones, uint8_t* known) {
    for (int i = from; i < to; i += 8) {
        ones[i / 8] = cellBits(cells, i, to, isOne);
        if (known) known[i / 8] = cellBits(cells, i, to, isKnown);
    }
}

#if KESH_X86_KERNELS
// One compare and one mask extraction per 32 cells and mask; the machine's vector width decides how.
__attribute__((target("avx2"))) int packAvx2(const uint8_t* cells, int i, int to, uint8_t* ones, uint8_t* known) {
    const __m256i one = _mm256_set1_epi8(1);
    // Whole blocks only: for cells 0 ... 99 this returns 96, still a multiple of 8, as packBytes
    // needs.
    for (; i + 32 <= to; i += 32) {
        const __m256i v = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(cells + i));
        store32(ones + i / 8, static_cast<uint32_t>(_mm256_movemask_epi8(_mm256_cmpeq_epi8(v, one))));
        // The unsigned minimum with 1 leaves just 0 and 1 unchanged: 2 becomes 1 and no longer
        // equals itself.
        if (known)
            store32(known + i / 8,
                    static_cast<uint32_t>(_mm256_movemask_epi8(_mm256_cmpeq_epi8(_mm256_min_epu8(v, one), v))));
    }
    return i;
}

int packSse2(const uint8_t* cells, int i, int to, uint8_t* ones, uint8_t* known) {
    const __m128i one = _mm_set1_epi8(1);
    // Joins two 16-bit masks with the lower cells in the low half, the layout the AVX2 mask has.
    auto mask = [](__m128i low, __m128i high) {
        return static_cast<uint32_t>(_mm_movemask_epi8(low)) | static_cast<uint32_t>(_mm_movemask_epi8(high)) << 16;
    };
    for (; i + 32 <= to; i += 32) {
        const __m128i low = _mm_loadu_si128(reinterpret_cast<const __m128i*>(cells + i));
        const __m128i high = _mm_loadu_si128(reinterpret_cast<const __m128i*>(cells + i + 16));
        store32(ones + i / 8, mask(_mm_cmpeq_epi8(low, one), _mm_cmpeq_epi8(high, one)));
        if (known)
            store32(known + i / 8, mask(_mm_cmpeq_epi8(_mm_min_epu8(low, one), low),
                                        _mm_cmpeq_epi8(_mm_min_epu8(high, one), high)));
    }
    return i;
}
#endif

#if KESH_WASM_KERNELS
// WebAssembly's 128-bit vectors (the browser's build): one compare and one bit mask per 16 cells.
int packSimd128(const uint8_t* cells, int i, int to, uint8_t* ones, uint8_t* known) {
    const v128_t one = wasm_i8x16_splat(1);
    for (; i + 16 <= to; i += 16) {
        const v128_t v = wasm_v128_load(cells + i);
        const auto bits = static_cast<uint16_t>(wasm_i8x16_bitmask(wasm_i8x16_eq(v, one)));
        std::memcpy(ones + i / 8, &bits, 2);
        if (!known) continue;
        const auto knownBits = static_cast<uint16_t>(wasm_i8x16_bitmask(wasm_u8x16_le(v, one)));
        std::memcpy(known + i / 8, &knownBits, 2);
    }
    return i;
}
#endif

// The eight cells of each byte of bits, as eight bytes in memory order.
const std::array<uint64_t, 256> EIGHT_CELLS = [] {
    // Bits 5 gives the bytes 1, 0, 1, 0, 0, 0, 0, 0. Filled and read by memcpy, the order holds on
    // any machine.
    std::array<uint64_t, 256> cells{};
    for (unsigned bits = 0; bits < 256; ++bits) {
        uint8_t bytes[8];
        for (unsigned j = 0; j < 8; ++j) bytes[j] = static_cast<uint8_t>(bits >> j & 1);
        std::memcpy(&cells[bits], bytes, 8);
    }
    return cells;
}();

}  // namespace

void unpackCells(const uint64_t* words, int n, uint8_t* cells) {
    int i = 0;
    for (; i + 64 <= n; i += 64) {
        const uint64_t word = words[i / 64];
        for (int j = 0; j < 8; ++j) std::memcpy(cells + i + 8 * j, &EIGHT_CELLS[(word >> (8 * j)) & 0xFF], 8);
    }
    // The last partial word goes cell by cell, since an eight-byte copy could write past cells[n -
    // 1].
    for (; i < n; ++i) cells[i] = static_cast<uint8_t>(words[i / 64] >> (i % 64) & 1);
}

void packCells(const uint8_t* cells, int from, int to, uint8_t* ones, uint8_t* known) {
    int i = from;
#if KESH_X86_KERNELS
    // AVX2 instructions fault on a processor lacking them, while every x86-64 one has SSE2.
    i = wideKernels() ? packAvx2(cells, i, to, ones, known) : packSse2(cells, i, to, ones, known);
#elif KESH_WASM_KERNELS
    i = packSimd128(cells, i, to, ones, known);
#endif
    // Without a vector kernel i is still `from`, and this packs everything.
    packBytes(cells, i, to, ones, known);
}

void packCells(const uint8_t* cells, int n, std::vector<uint64_t>& ones, std::vector<uint64_t>& known) {
    const auto words = static_cast<size_t>((n + 63) / 64);
    // The zeros matter: 70 cells fill 9 of the 16 bytes in two words, and the other 7 are never
    // written.
    ones.assign(words, 0);
    known.assign(words, 0);
    // Bit j of byte k is cell 8k + j: the words' cells once their bytes are read little-endian.
    packCells(cells, 0, n, reinterpret_cast<uint8_t*>(ones.data()), reinterpret_cast<uint8_t*>(known.data()));
    if constexpr (std::endian::native == std::endian::big)
        for (size_t k = 0; k < words; ++k) {
            ones[k] = __builtin_bswap64(ones[k]);
            known[k] = __builtin_bswap64(known[k]);
        }
}

}  // namespace kesh
