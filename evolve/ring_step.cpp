#include "evolve/ring_step.h"

#include <algorithm>
#include <bit>
#include <cstring>

#include "evolve/cell_packing.h"
#include "evolve/kernel_choice.h"
#include "evolve/live_cell.h"

#if defined(__x86_64__) && defined(__GNUC__)
#include <immintrin.h>
#define KESH_X86_KERNELS 1
#endif

namespace kesh {

namespace {

// Below this many cells the ring is stepped cell by cell.
constexpr int PACKED_MINIMUM = 64;
// Packed bytes kept on each side of the packed ring for the wrap-around and wide loads.
constexpr int HALO = 8;
// Cells stepped and copied back as one piece: small enough to stay in the first-level cache
// beside the rule's 16 KB table.
constexpr int PIECE = 2048;

// The next state of cell i, every neighbour taken modulo n: the rim of the ring and the
// small rings.
uint8_t nextStateAt(const uint8_t* cells, int n, int i, const StepRule& rule) {
    int index = 0;
    for (int d = -4; d <= 4; ++d) {
        int j = (i + d) % n;
        if (j < 0) j += n;
        index = 2 * index + liveBit(cells[j]);
    }
    return rule.live[index];
}

// The 64 packed cells from 8 * (address - packed): bit j is the j-th of them.
inline uint64_t load64(const uint8_t* at) {
    uint64_t v;
    std::memcpy(&v, at, sizeof v);
    if constexpr (std::endian::native == std::endian::big) v = __builtin_bswap64(v);
    return v;
}

// The next states of the cells p ... p+3 from the twelve packed cells p-4 ... p+7 that
// start at bit `shift` of window, one byte each in memory order.
struct PlainWindow {
    static uint32_t fourCells(uint64_t window, unsigned shift, const StepRule& rule) {
        return rule.fourCells[(window >> shift) & 0xFFF];
    }
};
#if KESH_X86_KERNELS
// The same with one bit-field extraction in place of a shift and a mask.
struct ExtractWindow {
    __attribute__((target("bmi"))) static uint32_t fourCells(uint64_t window, unsigned shift, const StepRule& rule) {
        return rule.fourCells[_bextr_u64(window, shift, 12)];
    }
};
#endif

// Cells 8k ... 8k+31 from the packed cells 8k-8 ... 8k+55.
template <class Window>
[[gnu::always_inline]] inline void stepThirtyTwo(const uint8_t* packed, int k, uint8_t* next, const StepRule& rule) {
    const uint64_t window = load64(packed + k - 1);
    for (unsigned q = 0; q < 8; ++q) {
        const uint32_t four = Window::fourCells(window, 4 + 4 * q, rule);
        std::memcpy(next + 8 * k + 4 * q, &four, 4);
    }
}

// Packed bytes first ... last-1: 64 cells at a time, then a byte at a time. The bytes up to
// last+6 are read.
template <class Window>
[[gnu::always_inline]] inline void stepPackedWith(const uint8_t* packed, int first, int last, uint8_t* next,
                                                  const StepRule& rule) {
    int k = first;
    for (; k + 8 <= last; k += 8) {
        stepThirtyTwo<Window>(packed, k, next, rule);
        stepThirtyTwo<Window>(packed, k + 4, next, rule);
    }
    for (; k < last; ++k) {
        const uint64_t window = load64(packed + k - 1);
        for (unsigned q = 0; q < 2; ++q) {
            const uint32_t four = Window::fourCells(window, 4 + 4 * q, rule);
            std::memcpy(next + 8 * k + 4 * q, &four, 4);
        }
    }
}

#if KESH_X86_KERNELS
__attribute__((target("bmi"))) void stepPackedExtract(const uint8_t* packed, int first, int last, uint8_t* next,
                                                      const StepRule& rule) {
    stepPackedWith<ExtractWindow>(packed, first, last, next, rule);
}
#endif

void stepPacked(const uint8_t* packed, int first, int last, uint8_t* next, const StepRule& rule) {
#if KESH_X86_KERNELS
    if (wideKernels()) return stepPackedExtract(packed, first, last, next, rule);
#endif
    stepPackedWith<PlainWindow>(packed, first, last, next, rule);
}

// A ring of whole bytes: the halos repeat the far ends of the ring, so every cell is stepped
// packed. Each piece is packed before the one ahead of it is copied back, so a copy never
// overwrites a cell that is still to be read.
void stepWholeBytes(const uint8_t* cells, uint8_t* next, int n, const StepRule& rule, uint8_t* copyTo) {
    uint8_t buffer[HALO + RING_SIZE / 8 + HALO];
    uint8_t* packed = buffer + HALO;
    const int bytes = n / 8;
    packCells(cells, n - 8 * HALO, n, packed);
    std::memcpy(packed - HALO, packed + bytes - HALO, HALO);
    packCells(cells, 0, std::min(PIECE, n), packed);
    std::memcpy(packed + bytes, packed, HALO);
    for (int from = 0; from < n; from += PIECE) {
        const int to = std::min(from + PIECE, n);
        if (to < n) packCells(cells, to, std::min(to + PIECE, n), packed);
        stepPacked(packed, from / 8, to / 8, next, rule);
        if (copyTo) std::memcpy(copyTo + from, next + from, static_cast<size_t>(to - from));
    }
}

// A ring that ends inside a byte: the packed steps cover the cells whose neighbourhoods lie
// inside 0 ... n-1 and never wrap; the rim goes cell by cell.
void stepPartialByte(const uint8_t* cells, uint8_t* next, int n, const StepRule& rule) {
    uint8_t buffer[RING_SIZE / 8 + HALO];
    std::memset(buffer + n / 8, 0, HALO);
    packCells(cells, 0, n, buffer);
    const int last = (n - 12) / 8;
    stepPacked(buffer, 1, last + 1, next, rule);
    for (int i = 0; i < 8; ++i) next[i] = nextStateAt(cells, n, i, rule);
    for (int i = 8 * last + 8; i < n; ++i) next[i] = nextStateAt(cells, n, i, rule);
}

// The new generation into next and, when copyTo is given (the cells themselves for the
// in-place update), into copyTo as well.
void step(const uint8_t* cells, uint8_t* next, int n, const StepRule& rule, uint8_t* copyTo) {
    if (n >= PACKED_MINIMUM && n % 8 == 0) return stepWholeBytes(cells, next, n, rule, copyTo);
    if (n >= PACKED_MINIMUM)
        stepPartialByte(cells, next, n, rule);
    else
        for (int i = 0; i < n; ++i) next[i] = nextStateAt(cells, n, i, rule);
    if (copyTo) std::memcpy(copyTo, next, static_cast<size_t>(n));
}

}  // namespace

void ringNextGeneration(const uint8_t* cells, uint8_t* next, int n, const StepRule& rule) {
    step(cells, next, n, rule, nullptr);
}

void ringStepInPlace(uint8_t* cells, uint8_t* next, int n, const StepRule& rule) { step(cells, next, n, rule, cells); }

}  // namespace kesh
