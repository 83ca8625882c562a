/*
 * Converts between one byte per cell and one bit per cell, cell i being bit i % 8 of packed byte i
 * / 8. For packing, a vector kernel takes whole blocks and returns the first cell it left, from
 * which the scalar loop finishes. Unpacking goes through a table of eight cells per byte, then
 * cell by cell.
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

// The lowest bits must land in the first byte, hence the swap on big-endian machines; memcpy
// allows an unaligned address.
[[maybe_unused]] inline void store32(uint8_t* to, uint32_t bits) {
    if constexpr (std::endian::native == std::endian::big) bits = __builtin_bswap32(bits);
    std::memcpy(to, &bits, 4);
}

// Needs `from` to be a multiple of 8, since each step overwrites a whole byte. A short last byte
// has its upper bits zero: cells 8 to 10 fill bits 0 to 2 of byte 1.
void packBytes(const uint8_t* cells, int from, int to, uint8_t* packed) {
    for (int i = from; i < to; i += 8) {
        unsigned byte = 0;
        for (int j = 0; j < 8 && i + j < to; ++j) byte |= static_cast<unsigned>(liveBit(cells[i + j])) << j;
        packed[i / 8] = static_cast<uint8_t>(byte);
    }
}

#if KESH_X86_KERNELS
// One compare and one mask extraction per 32 cells; the machine's vector width decides how.
__attribute__((target("avx2"))) int packAvx2(const uint8_t* cells, int i, int to, uint8_t* packed) {
    const __m256i one = _mm256_set1_epi8(1);
    for (; i + 32 <= to; i += 32) {
        const __m256i v = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(cells + i));
        // Equal bytes become 0xFF and the mask takes each byte's top bit, so cell i lands in bit 0
        // and cell i + 31 in bit 31.
        store32(packed + i / 8, static_cast<uint32_t>(_mm256_movemask_epi8(_mm256_cmpeq_epi8(v, one))));
    }
    return i;
}

int packSse2(const uint8_t* cells, int i, int to, uint8_t* packed) {
    const __m128i one = _mm_set1_epi8(1);
    for (; i + 32 <= to; i += 32) {
        const __m128i low = _mm_loadu_si128(reinterpret_cast<const __m128i*>(cells + i));
        const __m128i high = _mm_loadu_si128(reinterpret_cast<const __m128i*>(cells + i + 16));
        const auto lowBits = static_cast<uint32_t>(_mm_movemask_epi8(_mm_cmpeq_epi8(low, one)));
        const auto highBits = static_cast<uint32_t>(_mm_movemask_epi8(_mm_cmpeq_epi8(high, one)));
        store32(packed + i / 8, lowBits | highBits << 16);
    }
    return i;
}
#endif

#if KESH_WASM_KERNELS
// WebAssembly's 128-bit vectors (the browser's build): one compare and one bit mask per 16 cells.
int packSimd128(const uint8_t* cells, int i, int to, uint8_t* packed) {
    const v128_t one = wasm_i8x16_splat(1);
    for (; i + 16 <= to; i += 16) {
        const auto bits = static_cast<uint16_t>(wasm_i8x16_bitmask(wasm_i8x16_eq(wasm_v128_load(cells + i), one)));
        std::memcpy(packed + i / 8, &bits, 2);
    }
    return i;
}
#endif

// The eight cells of each byte of bits, as eight bytes in memory order.
const std::array<uint64_t, 256> EIGHT_CELLS = [] {
    std::array<uint64_t, 256> cells{};
    for (unsigned bits = 0; bits < 256; ++bits) {
        uint8_t bytes[8];
        for (unsigned j = 0; j < 8; ++j) bytes[j] = static_cast<uint8_t>(bits >> j & 1);
        // Copying bytes rather than shifting keeps memory order on either endianness: bits = 5
        // gives 1, 0, 1, then five zeros.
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
    // The tail goes singly so that nothing is written past cell n - 1.
    for (; i < n; ++i) cells[i] = static_cast<uint8_t>(words[i / 64] >> (i % 64) & 1);
}

void packCells(const uint8_t* cells, int from, int to, uint8_t* packed) {
    int i = from;
#if KESH_X86_KERNELS
    i = wideKernels() ? packAvx2(cells, i, to, packed) : packSse2(cells, i, to, packed);
#elif KESH_WASM_KERNELS
    i = packSimd128(cells, i, to, packed);
#endif
    // With to = 70 from 0, the kernels stop at 64 and this fills byte 8; without a kernel it packs
    // everything.
    packBytes(cells, i, to, packed);
}

}  // namespace kesh
