#pragma once
// A counter of as many 64-bit limbs as it is given: exact for any count below 2^(64 limbs).
#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

namespace kesh::debruijn {

class WideCount {
public:
    explicit WideCount(size_t limbs = 1) : limbs_(limbs, 0) {}

    static WideCount of(const uint64_t* limbs, size_t count) {
        WideCount c(count);
        std::copy(limbs, limbs + count, c.limbs_.begin());
        return c;
    }
    static WideCount one(size_t limbs) {
        WideCount c(limbs);
        c.limbs_[0] = 1;
        return c;
    }
    // this += other over the low `active` limbs (the rest of other being zero); the caller
    // sizes the counter so that no carry leaves it.
    void add(const WideCount& other, size_t active);
    void add(const WideCount& other) { add(other, limbs_.size()); }
    void clear() { std::fill(limbs_.begin(), limbs_.end(), 0); }
    bool isZero() const;
    size_t limbs() const { return limbs_.size(); }
    std::string decimal() const;

private:
    std::vector<uint64_t> limbs_;  // lowest first
};

}  // namespace kesh::debruijn
