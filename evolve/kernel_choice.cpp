#include "evolve/kernel_choice.h"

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

}  // namespace

void chooseKernels(KernelChoice choice) { chosen = choice; }

bool wideKernels() {
    static const bool present = processorHasWideKernels();
    return present && chosen == KernelChoice::Widest;
}

}  // namespace kesh
