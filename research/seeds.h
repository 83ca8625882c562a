#pragma once
// Seeds of batch work: every item's randomness comes from the run's seed and the item's place,
// so results never depend on the thread count, the shard or a resume.
#include <cstdint>

#include "state/random.h"

namespace kesh::research {

constexpr uint64_t splitmix64(uint64_t x) {
    x += 0x9E3779B97F4A7C15ull;
    x = (x ^ (x >> 30)) * 0xBF58476D1CE4E5B9ull;
    x = (x ^ (x >> 27)) * 0x94D049BB133111EBull;
    return x ^ (x >> 31);
}

// What a seed is for: the same place has one seed per stream.
enum class SeedStream : uint64_t { Line = 1, Rule = 2 };

// The 32 bits drawn for the item at `place`: the high word of the mix.
constexpr uint32_t itemBits(uint64_t runSeed, uint64_t place, SeedStream stream) {
    const uint64_t mixed = splitmix64(splitmix64(runSeed) ^ splitmix64(2 * place + static_cast<uint64_t>(stream)));
    return static_cast<uint32_t>(mixed >> 32);
}

// The seed of the program's generator (0 ... MAX_SEED) for the item at `place`: its bits
// without the top one, which the generator never sees, so two items' seeds differ exactly
// when their draws do.
constexpr uint32_t itemSeed(uint64_t runSeed, uint64_t place, SeedStream stream) {
    return itemBits(runSeed, place, stream) & MAX_SEED;
}

}  // namespace kesh::research
