#include "evolve/lattice_step.h"

#include <array>

#include "evolve/kernel_choice.h"
#include "evolve/lattice_geometry.h"
#include "evolve/live_cell.h"

#if defined(__x86_64__) && defined(__GNUC__)
#include <immintrin.h>
#define KESH_X86_KERNELS 1
#endif

namespace kesh {

namespace {

using lattice::Axes4d, lattice::Cross2d, lattice::Diagonal3d, lattice::Moore2d;

constexpr int HALO = 2;  // cells copied beyond each end of a row: x shifts of up to 2

// Every row of the lattice, each with its ends wrapped into the halo, every cell 0 or 1.
template <int X>
void padRows(const uint8_t* cells, uint8_t* padded) {
    constexpr int PADDED = X + 2 * HALO;
    for (int r = 0; r < RING_SIZE / X; ++r) {
        const uint8_t* from = cells + r * X;
        uint8_t* to = padded + r * PADDED;
        to[0] = liveBit(from[X - 2]);
        to[1] = liveBit(from[X - 1]);
#if defined(__SSE2__)
        const __m128i one = _mm_set1_epi8(1);
        for (int x = 0; x < X; x += 16) {
            const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(from + x));
            _mm_storeu_si128(reinterpret_cast<__m128i*>(to + HALO + x), _mm_and_si128(_mm_cmpeq_epi8(v, one), one));
        }
#else
        for (int x = 0; x < X; ++x) to[HALO + x] = liveBit(from[x]);
#endif
        to[HALO + X] = liveBit(from[0]);
        to[HALO + X + 1] = liveBit(from[1]);
    }
}

// For every row, where in the padded rows each of its nine cells is read from, bit 8 first:
// worked out once per geometry.
template <class Geometry>
using SourceTable = std::array<std::array<uint16_t, 9>, RING_SIZE / Geometry::WIDTH>;

template <class Geometry>
const SourceTable<Geometry>& sourceTable() {
    static const SourceTable<Geometry> table = [] {
        constexpr int PADDED = Geometry::WIDTH + 2 * HALO;
        static_assert(RING_SIZE / Geometry::WIDTH * PADDED < 65536);
        SourceTable<Geometry> t{};
        for (int r = 0; r < RING_SIZE / Geometry::WIDTH; ++r) {
            const std::array<int, 9> row = Geometry::rows(r);
            for (int b = 0; b < 9; ++b) t[r][b] = static_cast<uint16_t>(row[b] * PADDED + HALO + Geometry::DX[b]);
        }
        return t;
    }();
    return table;
}

// The nine rows a row of the lattice reads, bit 8 first, each at its shift along x.
struct Sources {
    Sources(const uint8_t* padded, const std::array<uint16_t, 9>& offsets) {
        for (int b = 0; b < 9; ++b) at[b] = padded + offsets[b];
    }
    const uint8_t* at[9];
};

// Sixteen cells from the nine sources, each read from x0 on, one table lookup per cell.
inline void stepSixteen(const uint8_t* const (&source)[9], int x0, uint8_t* out, const StepRule& rule) {
#if defined(__SSE2__)
    // Bits 7 ... 0 of the index side by side as bytes; bit 8 joins them as the high byte.
    __m128i low = _mm_setzero_si128();
    for (int b = 1; b < 9; ++b) {
        const __m128i cells = _mm_loadu_si128(reinterpret_cast<const __m128i*>(source[b] + x0));
        low = _mm_add_epi8(_mm_add_epi8(low, low), cells);
    }
    const __m128i high = _mm_loadu_si128(reinterpret_cast<const __m128i*>(source[0] + x0));
    alignas(16) uint16_t index[16];
    _mm_store_si128(reinterpret_cast<__m128i*>(index), _mm_unpacklo_epi8(low, high));
    _mm_store_si128(reinterpret_cast<__m128i*>(index + 8), _mm_unpackhi_epi8(low, high));
    for (int l = 0; l < 16; ++l) out[l] = rule.live[index[l]];
#else
    uint8_t low[16] = {};
    for (int b = 1; b < 9; ++b)
        for (int l = 0; l < 16; ++l) low[l] = static_cast<uint8_t>(2 * low[l] + source[b][x0 + l]);
    for (int l = 0; l < 16; ++l) out[l] = rule.live[low[l] | source[0][x0 + l] << 8];
#endif
}

template <class Geometry>
void stepRows(const uint8_t* padded, uint8_t* next, const StepRule& rule) {
    constexpr int X = Geometry::WIDTH;
    const SourceTable<Geometry>& table = sourceTable<Geometry>();
    for (int r = 0; r < RING_SIZE / X; ++r) {
        const Sources source(padded, table[r]);
        for (int x0 = 0; x0 < X; x0 += 16) stepSixteen(source.at, x0, next + r * X + x0, rule);
    }
}

#if KESH_X86_KERNELS
// Sixteen cells from each of two places, one in each half of the register.
__attribute__((target("avx2"))) inline __m256i loadPair(const uint8_t* first, const uint8_t* second) {
    return _mm256_loadu2_m128i(reinterpret_cast<const __m128i*>(second), reinterpret_cast<const __m128i*>(first));
}

// table[index & 15] for every byte of index.
__attribute__((target("avx2"))) inline __m256i lookupSixteen(const uint8_t* table, __m256i index) {
    return _mm256_shuffle_epi8(_mm256_broadcastsi128_si256(_mm_loadu_si128(reinterpret_cast<const __m128i*>(table))),
                               index);
}

// Thirty-two cells, sixteen from each of two sets of sources, with the rule looked up in
// registers: the index's top six bits choose one of the 64 bytes of the rule's bit table
// (four 16-byte shuffles and a two-level blend), its low three bits the bit in that byte.
__attribute__((target("avx2"))) inline void stepThirtyTwo(const uint8_t* const (&first)[9], int firstX,
                                                           const uint8_t* const (&second)[9], int secondX,
                                                           uint8_t* out, const StepRule& rule) {
    __m256i low = _mm256_setzero_si256();
    for (int b = 1; b < 9; ++b) {
        const __m256i cells = loadPair(first[b] + firstX, second[b] + secondX);
        low = _mm256_add_epi8(_mm256_add_epi8(low, low), cells);
    }
    const __m256i high = loadPair(first[0] + firstX, second[0] + secondX);

    const __m256i byteIndex = _mm256_or_si256(_mm256_and_si256(_mm256_srli_epi16(low, 3), _mm256_set1_epi8(0x1F)),
                                              _mm256_slli_epi16(high, 5));
    const uint8_t* bits = rule.liveBits.data();
    const __m256i bit4 = _mm256_slli_epi16(byteIndex, 3), bit5 = _mm256_slli_epi16(byteIndex, 2);
    const __m256i byte = _mm256_blendv_epi8(
        _mm256_blendv_epi8(lookupSixteen(bits, byteIndex), lookupSixteen(bits + 16, byteIndex), bit4),
        _mm256_blendv_epi8(lookupSixteen(bits + 32, byteIndex), lookupSixteen(bits + 48, byteIndex), bit4), bit5);
    const __m256i bitMasks = _mm256_setr_epi8(1, 2, 4, 8, 16, 32, 64, -128, 1, 2, 4, 8, 16, 32, 64, -128, 1, 2, 4, 8,
                                              16, 32, 64, -128, 1, 2, 4, 8, 16, 32, 64, -128);
    const __m256i mask = _mm256_shuffle_epi8(bitMasks, _mm256_and_si256(low, _mm256_set1_epi8(7)));
    const __m256i state = _mm256_min_epu8(_mm256_and_si256(byte, mask), _mm256_set1_epi8(1));
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(out), state);
}

template <class Geometry>
__attribute__((target("avx2"))) void stepRowsAvx2(const uint8_t* padded, uint8_t* next, const StepRule& rule) {
    constexpr int X = Geometry::WIDTH;
    const SourceTable<Geometry>& table = sourceTable<Geometry>();
    if constexpr (X >= 32) {
        for (int r = 0; r < RING_SIZE / X; ++r) {
            const Sources source(padded, table[r]);
            for (int x0 = 0; x0 < X; x0 += 32)
                stepThirtyTwo(source.at, x0, source.at, x0 + 16, next + r * X + x0, rule);
        }
    } else {
        static_assert(X == 16);
        for (int r = 0; r < RING_SIZE / X; r += 2) {
            const Sources first(padded, table[r]), second(padded, table[r + 1]);
            stepThirtyTwo(first.at, 0, second.at, 0, next + r * X, rule);
        }
    }
}
#endif

template <class Geometry>
void stepLattice(const uint8_t* cells, uint8_t* next, const StepRule& rule) {
    constexpr int X = Geometry::WIDTH;
    static_assert(X % 16 == 0);
    uint8_t padded[RING_SIZE / X * (X + 2 * HALO)];
    padRows<X>(cells, padded);
#if KESH_X86_KERNELS
    if (wideKernels()) return stepRowsAvx2<Geometry>(padded, next, rule);
#endif
    stepRows<Geometry>(padded, next, rule);
}

}  // namespace

bool latticeNextGeneration(int dn, const uint8_t* cells, uint8_t* next, const StepRule& rule) {
    switch (dn) {
        case 2: stepLattice<Moore2d>(cells, next, rule); return true;
        case 3: stepLattice<Diagonal3d>(cells, next, rule); return true;
        case 4: stepLattice<Axes4d>(cells, next, rule); return true;
        case 7: stepLattice<Cross2d>(cells, next, rule); return true;
        default: return false;
    }
}

}  // namespace kesh
