#pragma once
// A ring laid out for the bit-sliced step over many generations: word w holds cells w, w + W,
// w + 2W, ... (bit b of word w is cell b·W + w, W the ring's words). Neighbour i ± d of every
// cell of word w is then the same bit of word w ± d, so the step loads whole words where the
// ordinary layout shifts and joins two; only across the ring's two ends is the word rotated by
// one bit, which makes the wrap-around exact. Changing layouts is a bit-matrix transpose, cheap
// once in a run and far too dear every generation, so the measures read the ordinary layout.
// Pure: no screen, no keyboard, no state between calls.
#include <cstdint>
#include <vector>

#include "evolve/bit_ring.h"

namespace kesh {

class InterleavedRing {
public:
    // The farthest neighbour: words -REACH ... -1 and W ... W + REACH - 1 are the words across
    // the ends, kept so that every word's neighbours can be read in place.
    static constexpr int REACH = 4;

    // `ring.length()` a multiple of 4096 (what interleaves() says: the transpose is of 64 x 64 blocks).
    explicit InterleavedRing(const BitRing& ring);
    static bool interleaves(int length) { return length % 4096 == 0; }
    void toRing(BitRing& ring) const;  // made the ring's length

    int wordCount() const { return static_cast<int>(words_.size()) - 2 * REACH; }
    const uint64_t* data() const { return words_.data() + REACH; }
    // After writing words 0 ... W - 1 call wrapAround(), which sets the words across the ends.
    uint64_t* data() { return words_.data() + REACH; }
    void wrapAround();

private:
    std::vector<uint64_t> words_;
};

}  // namespace kesh
