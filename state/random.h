#pragma once
#include <cstdint>

namespace kesh {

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
