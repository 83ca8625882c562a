/*
 * Combines a processor probe, made once on first use, with a process-wide choice read afresh on
 * each query, so a new choice takes effect from the next step.
 */
#include "evolve/kernel_choice.h"

#include <algorithm>

namespace kesh {

namespace {

KernelChoice chosen = KernelChoice::Widest;

bool processorHasWideKernels() {
#if defined(__x86_64__) && defined(__GNUC__)
    return __builtin_cpu_supports("avx2") && __builtin_cpu_supports("bmi");
#else
    return false;
#endif
}

KernelWidth processorWidth() {
#if defined(__x86_64__) && defined(__GNUC__)
    // Both parts are required because the AVX-512 variants are compiled for both; with only one,
    // the AVX2 test decides.
    if (__builtin_cpu_supports("avx512f") && __builtin_cpu_supports("avx512bw")) return KernelWidth::Avx512;
    if (__builtin_cpu_supports("avx2")) return KernelWidth::Avx2;
#endif
    return KernelWidth::Baseline;
}

}  // namespace

void chooseKernels(KernelChoice choice) { chosen = choice; }

bool wideKernels() {
    static const bool present = processorHasWideKernels();
    return present && chosen != KernelChoice::Baseline;
}

KernelWidth kernelWidth() {
    static const KernelWidth present = processorWidth();
    if (chosen == KernelChoice::Baseline) return KernelWidth::Baseline;
    // min relies on KernelWidth being declared narrowest first: Avx512 present under UpToAvx2
    // gives Avx2, while Baseline stays Baseline.
    return chosen == KernelChoice::UpToAvx2 ? std::min(present, KernelWidth::Avx2) : present;
}

}  // namespace kesh
