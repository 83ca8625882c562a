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

KESH_LANES_INLINE Lanes load(const uint64_t* at) {
    Lanes v;
    std::memcpy(&v, at, sizeof v);
    return v;
}

KESH_LANES_INLINE void store(uint64_t* at, Lanes v) { std::memcpy(at, &v, sizeof v); }

KESH_LANES_INLINE Lanes splat(uint64_t v) { return Lanes{} + v; }

struct Sum {
    Lanes low, high;  // the two bits of a + b (+ c)
};
KESH_LANES_INLINE Sum halfAdd(Lanes a, Lanes b) { return {a ^ b, a & b}; }
KESH_LANES_INLINE Sum fullAdd(Lanes a, Lanes b, Lanes c) {
    const Lanes ab = a ^ b;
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
