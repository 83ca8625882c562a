/*
 * Packs byte cells into 64-bit words and counts on those words instead of cell by cell. Packing
 * yields two bit sets, ones and known cells, which the census combines with copies of themselves
 * shifted by one cell to count states and neighbouring pairs. The window sums need only one bit
 * set: it is copied into a padded buffer with the ring's ends joined on, and bitwise adders then
 * sum nine shifted copies for many centres at once.
 */
#include "measure/cell_bits.h"

#include <algorithm>
#include <bit>

#include "evolve/word_lanes.h"

#if defined(__x86_64__) && defined(__GNUC__)
#include <immintrin.h>
#endif

namespace kesh {

namespace {

using namespace lanes;

// Sixty-four cells a step; the caller packs the rest.
void packWordsBaseline(const uint8_t* cells, int words, uint64_t* ones, uint64_t* known) {
    for (int k = 0; k < words; ++k) {
        uint64_t o = 0, n = 0;
#if defined(__x86_64__) && defined(__GNUC__)
        const __m128i one = _mm_set1_epi8(1);
        for (int q = 0; q < 4; ++q) {
            const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(cells + 64 * k + 16 * q));
            o |= static_cast<uint64_t>(static_cast<uint16_t>(_mm_movemask_epi8(_mm_cmpeq_epi8(v, one)))) << (16 * q);
            // SSE2 has no unsigned byte `<=`, so min(v, 1) == v takes its place: 0 and 1 pass, 2
            // and 255 do not.
            n |= static_cast<uint64_t>(static_cast<uint16_t>(_mm_movemask_epi8(_mm_cmpeq_epi8(_mm_min_epu8(v, one), v))))
                 << (16 * q);
        }
#else
        for (int j = 0; j < 64; ++j) {
            o |= static_cast<uint64_t>(cells[64 * k + j] == 1) << j;
            n |= static_cast<uint64_t>(cells[64 * k + j] <= 1) << j;
        }
#endif
        ones[k] = o;
        known[k] = n;
    }
}

#if defined(__x86_64__) && defined(__GNUC__)
__attribute__((target("avx2"))) void packWordsAvx2(const uint8_t* cells, int words, uint64_t* ones, uint64_t* known) {
    const __m256i one = _mm256_set1_epi8(1);
    for (int k = 0; k < words; ++k) {
        uint64_t o = 0, n = 0;
        for (int h = 0; h < 2; ++h) {
            const __m256i v = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(cells + 64 * k + 32 * h));
            // A mask with its top bit set is a negative int; the cast to uint32_t stops sign
            // extension from filling the upper half of the word with ones.
            o |= static_cast<uint64_t>(static_cast<uint32_t>(_mm256_movemask_epi8(_mm256_cmpeq_epi8(v, one)))) << (32 * h);
            n |= static_cast<uint64_t>(static_cast<uint32_t>(
                     _mm256_movemask_epi8(_mm256_cmpeq_epi8(_mm256_min_epu8(v, one), v))))
                 << (32 * h);
        }
        ones[k] = o;
        known[k] = n;
    }
}

__attribute__((target("avx512f,avx512bw"))) void packWordsAvx512(const uint8_t* cells, int words, uint64_t* ones,
                                                                 uint64_t* known) {
    const __m512i one = _mm512_set1_epi8(1);
    for (int k = 0; k < words; ++k) {
        const __m512i v = _mm512_loadu_si512(cells + 64 * k);
        // Here a comparison yields a 64-bit mask directly, bit j for byte j, so one load makes a
        // whole word.
        ones[k] = _mm512_cmpeq_epi8_mask(v, one);
        known[k] = _mm512_cmple_epu8_mask(v, one);
    }
}
#endif

void packWords(const uint8_t* cells, int words, uint64_t* ones, uint64_t* known) {
#if defined(__x86_64__) && defined(__GNUC__)
    // The wider kernels use instructions that not every x86-64 processor has, so they may run only
    // when `kernelWidth` selects them.
    switch (kernelWidth()) {
        case KernelWidth::Avx512:
            return packWordsAvx512(cells, words, ones, known);
        case KernelWidth::Avx2:
            return packWordsAvx2(cells, words, ones, known);
        case KernelWidth::Baseline:
            break;
    }
#endif
    packWordsBaseline(cells, words, ones, known);
}

// The ones of each byte of the lanes, summed into `count` (at most 31 times between reductions).
KESH_LANES_INLINE void addByteCounts(Lanes& count, Lanes x) {
    // Adds neighbouring bits, then pairs, then nibbles, so each byte ends up with its own count:
    // 0xFF becomes 0xAA, 0x44, then 0x08. A call adds at most 8 to a byte, and 31 calls reach 248,
    // which still fits.
    x = x - ((x >> 1) & splat(0x5555555555555555));
    x = (x & splat(0x3333333333333333)) + ((x >> 2) & splat(0x3333333333333333));
    count += (x + (x >> 4)) & splat(0x0F0F0F0F0F0F0F0F);
}

KESH_LANES_INLINE uint64_t totalOfBytes(Lanes count) {
    // Bytes are first joined into 16-bit fields of at most 496. The multiplication then gathers
    // all four fields in the top one, at most 1984, so no carry is lost.
    const Lanes pairs = (count & splat(0x00FF00FF00FF00FF)) + ((count >> 8) & splat(0x00FF00FF00FF00FF));
    const Lanes words = (pairs * splat(0x0001000100010001)) >> 48;
    uint64_t total = 0;
    for (int l = 0; l < LANES; ++l) total += words[l];
    return total;
}

// `window` holds bit j = cell j - 4 for the centres' words and the word after them, in whole
// blocks of eight words; `valid` marks the centres that count.
KESH_LANES_INLINE void countBlocks(const uint64_t* window, const uint64_t* valid, int blocks, uint64_t* totals) {
    Lanes count[WINDOW_SUM_BINS] = {};
    for (int b = 0; b < blocks; ++b) {
        const int k = b * LANES;
        // `after` is read one word further on, so the window needs one word more than the whole
        // blocks.
        const Lanes cur = load(window + k), after = load(window + k + 1), centres = load(valid + k);
        Lanes x[9];
        x[0] = cur;
        // Bit j of x[d] is window bit j + d, which is cell j + d - 4; x[0] to x[8] therefore line
        // up the nine cells around centre j. d = 0 is set apart because a shift by 64 is
        // undefined.
        for (int d = 1; d <= 8; ++d) x[d] = cur >> d | after << (64 - d);
        // Each adder turns three bits of equal weight into a low bit and a carry of twice the
        // weight. With all nine cells 1, every low and high of p, q and r is 1, `ones` and `twos`
        // are both 3, and the half adders leave s3 s2 s1 s0 = 1001, which is 9.
        const Sum p = fullAdd(x[0], x[1], x[2]), q = fullAdd(x[3], x[4], x[5]), r = fullAdd(x[6], x[7], x[8]);
        const Sum ones = fullAdd(p.low, q.low, r.low), twos = fullAdd(p.high, q.high, r.high);
        const Sum bit1 = halfAdd(twos.low, ones.high), bit2 = halfAdd(twos.high, bit1.high);
        const Lanes s0 = ones.low, s1 = bit1.low, s2 = bit2.low, s3 = bit2.high;
        // Sums reach 9 (binary 1001): where s3 is set, s2 and s1 are not.
        const Lanes low[4] = {~(s1 | s0), ~s1 & s0, s1 & ~s0, s1 & s0};
        // Masking the high part is enough to drop padding centres, since every sum is formed as
        // low & high. Sum 6 takes low[2] and high[1].
        const Lanes high[3] = {~(s3 | s2) & centres, s2 & centres, s3 & centres};
        for (int sum = 0; sum < WINDOW_SUM_BINS; ++sum) addByteCounts(count[sum], low[sum & 3] & high[sum >> 2]);
        // Empties the byte counters before a 32nd addition could overflow them, and once more
        // after the last block so that no remainder is lost.
        if (b % 31 == 30 || b == blocks - 1)
            for (int sum = 0; sum < WINDOW_SUM_BINS; ++sum) {
                totals[sum] += totalOfBytes(count[sum]);
                count[sum] = Lanes{};
            }
    }
}

KESH_LANE_VARIANTS(countWindowBlocks, (const uint64_t* window, const uint64_t* valid, int blocks, uint64_t* totals),
                   countBlocks, (window, valid, blocks, totals))

}  // namespace

// Bits past n must be 0 in both inputs, or they would be counted as cells.
KESH_POPCOUNT_CLONES RingCensus censusOfBits(const uint64_t* ones, const uint64_t* known, int n) {
    const int words = (n + 63) / 64;
    // Word k of cells i + 1: across the words, and across the ring's end from cell n-1 to 0.
    auto next = [&](const uint64_t* bits, int k) {
        uint64_t word = bits[k] >> 1;
        if (k + 1 < words) return word | bits[k + 1] << 63;
        // Cell 0 goes to the place of cell n-1's right neighbour: for n = 70 that is bit 5 of the
        // last word.
        return word | (bits[0] & 1) << ((n - 1) % 64);
    };
    RingCensus census;
    for (int k = 0; k < words; ++k) {
        const uint64_t one = ones[k], zero = known[k] & ~ones[k];
        // A cell that is not known is in neither `one` nor `zero`, so it adds nothing to the
        // counts or to the two pairs it belongs to.
        const uint64_t nextOne = next(ones, k), nextZero = next(known, k) & ~nextOne;
        census.count[1] += std::popcount(one);
        census.count[0] += std::popcount(zero);
        census.pair[1][1] += std::popcount(one & nextOne);
        census.pair[1][0] += std::popcount(one & nextZero);
        census.pair[0][1] += std::popcount(zero & nextOne);
        census.pair[0][0] += std::popcount(zero & nextZero);
    }
    return census;
}

void packCells(const uint8_t* cells, int n, std::vector<uint64_t>& ones, std::vector<uint64_t>& known) {
    const int words = (n + 63) / 64, whole = n / 64;
    ones.assign(static_cast<size_t>(words), 0);
    known.assign(static_cast<size_t>(words), 0);
    // Only full words go to the kernels, so no load reads past cell n-1. With n = 100 they pack
    // cells 0 to 63, and the loop below sets bits 0 to 35 of word 1.
    packWords(cells, whole, ones.data(), known.data());
    for (int i = whole * 64; i < n; ++i) {
        ones[i / 64] |= static_cast<uint64_t>(cells[i] == 1) << (i % 64);
        known[i / 64] |= static_cast<uint64_t>(cells[i] <= 1) << (i % 64);
    }
}

void windowSumsOfBits(const uint64_t* bits, int n, std::array<uint32_t, WINDOW_SUM_BINS>& hist) {
    hist.fill(0);
    if (n < 1) return;
    // Wraps any position, even on rings shorter than the window: with n = 3, cell -4 is cell 2.
    auto cell = [&](long i) {
        i %= n;
        if (i < 0) i += n;
        return (bits[i / 64] >> (i % 64)) & 1;
    };
    const int words = (n + 63) / 64;
    const int blocks = (words + LANES - 1) / LANES;
    // The ring moved up by four cells, the four before cell 0 and the four after cell n-1
    // put in from its other end.
    thread_local std::vector<uint64_t> window, valid;
    // The buffers keep their storage between calls, so they must be zeroed each time; the zero
    // words in `valid` keep the padding of the last block from counting as centres.
    window.assign(static_cast<size_t>(blocks * LANES + 1), 0);
    valid.assign(static_cast<size_t>(blocks * LANES), 0);
    for (int k = 0; k < words; ++k) valid[k] = ~uint64_t{0};
    if (n % 64) valid[words - 1] = (uint64_t{1} << (n % 64)) - 1;
    uint64_t before = 0;
    // Runs one step past the last word, so that the four bits shifted out of its top are kept.
    for (int k = 0; k <= words; ++k) {
        const uint64_t word = k < words ? bits[k] & valid[k] : 0;
        window[k] = word << 4 | before >> 60;
        before = word;
    }
    for (long j = 0; j < 4; ++j) window[0] |= cell(j - 4) << j;
    for (long j = n + 4; j < n + 8; ++j) window[j / 64] |= cell(j - 4) << (j % 64);
    uint64_t totals[WINDOW_SUM_BINS] = {};
    countWindowBlocks(window.data(), valid.data(), blocks, totals);
    for (int sum = 0; sum < WINDOW_SUM_BINS; ++sum) hist[sum] = static_cast<uint32_t>(totals[sum]);
}

}  // namespace kesh
