#include <gtest/gtest.h>

#include <stdexcept>
#include <vector>

#include "evolve/interleaved_ring.h"
#include "state/random.h"

namespace kesh {
namespace {

BitRing randomRing(int length, uint32_t seed) {
    Random random(seed);
    std::vector<uint8_t> cells(static_cast<size_t>(length));
    for (auto& c : cells) c = static_cast<uint8_t>(random.rand() & 1);
    return BitRing(cells.data(), length);
}

// Bit b of word w is cell b·W + w around the ring, for the words across both ends too; and
// the ring comes back unchanged.
TEST(InterleavedRing, BitBOfWordWIsCellBTimesTheWordCountPlusW) {
    for (int length : {4096, 16384, 4096 * 3}) {
        SCOPED_TRACE(length);
        const BitRing ring = randomRing(length, static_cast<uint32_t>(length));
        const InterleavedRing interleaved(ring);
        const int words = interleaved.wordCount();
        ASSERT_EQ(words, length / 64);
        for (int w = -InterleavedRing::REACH; w < words + InterleavedRing::REACH; ++w)
            for (int b = 0; b < 64; ++b)
                ASSERT_EQ((interleaved.data()[w] >> b) & 1, ring.cell(((b * words + w) % length + length) % length))
                    << "word " << w << " bit " << b;
        BitRing back;
        interleaved.toRing(back);
        EXPECT_EQ(back, ring);
    }
    EXPECT_THROW(InterleavedRing(BitRing(1000)), std::invalid_argument);
}

}  // namespace
}  // namespace kesh
