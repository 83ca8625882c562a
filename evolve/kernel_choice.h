#pragma once

namespace kesh {

// Which instructions the step kernels use: the widest the processor offers (AVX-512, else AVX2
// and BMI on x86-64, chosen at run time), at most AVX2 and BMI, or only the baseline the program
// is compiled for. The narrower ones are what runs on older processors; tests and benchmarks
// select them to check and measure them.
enum class KernelChoice { Widest, UpToAvx2, Baseline };

void chooseKernels(KernelChoice choice);

// True when the kernels are to use AVX2 and BMI: chosen, and present in the processor.
bool wideKernels();

// The widest vector instructions the word-sliced kernels are to use: chosen, and present.
enum class KernelWidth { Baseline, Avx2, Avx512 };  // AVX-512: its foundation and byte-word parts
KernelWidth kernelWidth();

}  // namespace kesh

// Compiles a counting function twice, with the popcount instruction and without, the one to
// run chosen when the program starts by what the processor has.
#if defined(__x86_64__) && defined(__GNUC__) && !defined(__clang__)
#define KESH_POPCOUNT_CLONES __attribute__((target_clones("popcnt", "default")))
#else
#define KESH_POPCOUNT_CLONES
#endif
