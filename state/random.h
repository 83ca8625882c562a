#pragma once
#include <cstdint>
#include <string>

namespace kesh {

// The generator's draws never see bit 31 of its state (a product and a sum carry only upwards,
// and a draw is bits 16 ... 30), so seeds s and s + 2^31 give one sequence: a seed is
// 0 ... MAX_SEED, and each of them gives a sequence of its own.
constexpr uint32_t MAX_SEED = 0x7FFFFFFF;

// What is said of a seed beyond MAX_SEED: the range, and for one that fits 32 bits (a line
// seed of a table made before seeds were 31 bits) the seed that gives its draws.
inline std::string seedRangeNote(uint64_t seed) {
    std::string note = "seeds are 0 ... " + std::to_string(MAX_SEED);
    if (seed > MAX_SEED && seed <= UINT32_MAX)
        note += "; " + std::to_string(seed) + " gives the draws of " + std::to_string(seed & MAX_SEED);
    return note;
}

// The C standard's reference rand(): the same sequence on every machine.
class Random {
public:
    explicit Random(uint32_t seed = 1) : next_(seed) {}
    void seed(uint32_t seed) { next_ = seed; }
    // The whole state: seed(state()) goes on with the same draws.
    uint32_t state() const { return next_; }
    // 0 ... 32767
    int rand() {
        next_ = next_ * 1103515245u + 12345u;
        return static_cast<int>((next_ / 65536u) % 32768u);
    }

private:
    uint32_t next_;
};

}  // namespace kesh
