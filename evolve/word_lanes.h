#pragma once
// Eight 64-cell words handled at once, for the bit-sliced kernels: one AVX-512 register, two
// AVX2 ones, four of the baseline's SSE2. A kernel's body is written once over Lanes and
// compiled for each instruction set by KESH_LANE_VARIANTS; laneWidth() picks the one to run.
// The helpers are always inlined into each variant, so that no vector ever crosses a call
// (whose convention differs between the sets).
#include <cstdint>
#include <cstring>

#include "evolve/kernel_choice.h"

#pragma GCC diagnostic ignored "-Wpsabi"
#define KESH_LANES_INLINE [[gnu::always_inline]] inline

namespace kesh::lanes {

using Lanes = uint64_t __attribute__((vector_size(64)));
constexpr int LANES = 8;
// Four words: one AVX2 register, for a kernel whose eight-word body would not fit AVX2's
// sixteen registers.
using Lanes4 = uint64_t __attribute__((vector_size(32)));

template <class V>
constexpr int wordsOf = static_cast<int>(sizeof(V) / sizeof(uint64_t));

template <class V = Lanes>
KESH_LANES_INLINE V load(const uint64_t* at) {
    V v;
    std::memcpy(&v, at, sizeof v);
    return v;
}

template <class V>
KESH_LANES_INLINE void store(uint64_t* at, V v) {
    std::memcpy(at, &v, sizeof v);
}

template <class V = Lanes>
KESH_LANES_INLINE V splat(uint64_t v) {
    return V{} + v;
}

template <class V>
struct SumOf {
    V low, high;  // the two bits of a + b (+ c)
};
using Sum = SumOf<Lanes>;
template <class V>
KESH_LANES_INLINE SumOf<V> halfAdd(V a, V b) {
    return {a ^ b, a & b};
}
template <class V>
KESH_LANES_INLINE SumOf<V> fullAdd(V a, V b, V c) {
    const V ab = a ^ b;
    return {ab ^ c, (a & b) | (c & ab)};
}

}  // namespace kesh::lanes

// Defines NAME PARAMS for the baseline, AVX2 and AVX-512 (with BW), each variant running BODY
// (an always-inlined function taking ARGS), and NAME PARAMS itself choosing by kernelWidth().
#if defined(__x86_64__) && defined(__GNUC__)
#define KESH_LANE_VARIANTS(NAME, PARAMS, BODY, ARGS)                                                 \
    static void NAME##Baseline PARAMS { BODY ARGS; }                                                \
    __attribute__((target("avx2"))) static void NAME##Avx2 PARAMS { BODY ARGS; }                    \
    __attribute__((target("avx512f,avx512bw"))) static void NAME##Avx512 PARAMS { BODY ARGS; }      \
    void NAME PARAMS {                                                                               \
        switch (::kesh::kernelWidth()) {                                                             \
            case ::kesh::KernelWidth::Avx512:                                                        \
                return NAME##Avx512 ARGS;                                                            \
            case ::kesh::KernelWidth::Avx2:                                                          \
                return NAME##Avx2 ARGS;                                                              \
            case ::kesh::KernelWidth::Baseline:                                                      \
                break;                                                                               \
        }                                                                                            \
        NAME##Baseline ARGS;                                                                         \
    }
#else
#define KESH_LANE_VARIANTS(NAME, PARAMS, BODY, ARGS) \
    void NAME PARAMS { BODY ARGS; }
#endif
