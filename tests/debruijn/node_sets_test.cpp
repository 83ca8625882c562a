// The subset search's sets against plain loops over their bits.
#include <gtest/gtest.h>

#include <random>

#include "debruijn/node_sets.h"

namespace kesh::debruijn::test {
namespace {

// Density is the chance in percent of each node, drawn separately. Node n is bit n & 63 of word n
// >> 6, so node 70 would be bit 6 of word 1.
NodeSet randomSet(std::mt19937_64& random, int density) {
    NodeSet s{};
    for (int n = 0; n < BASE_NODES; ++n)
        if (static_cast<int>(random() % 100) < density) s[n >> 6] |= uint64_t{1} << (n & 63);
    return s;
}

bool disjoint(const NodeSet& a, const NodeSet& b) {
    for (size_t w = 0; w < a.size(); ++w)
        if (a[w] & b[w]) return false;
    return true;
}

// Sizes about the finder's blocks of 256 sets, sets dense enough that a disjoint pair is rare.
TEST(DisjointFinder, FindsTheFirstDisjointSetOrNone) {
    std::mt19937_64 random(7);
    for (size_t size : {1u, 63u, 64u, 65u, 255u, 256u, 257u, 700u}) {
        std::vector<NodeSet> right;
        for (size_t j = 0; j < size; ++j) right.push_back(randomSet(random, 12));
        const DisjointFinder finder(right);
        for (int query = 0; query < 200; ++query) {
            // Query 0 is the empty set, disjoint from every set, so its answer is 0. Every fourth
            // query after it is sparse to make hits likelier than at density 20.
            const NodeSet left = query == 0 ? NodeSet{} : randomSet(random, query % 4 == 0 ? 2 : 20);
            // UINT32_MAX stands for no disjoint set and also keeps the loop going, so the lowest
            // matching j is what remains.
            uint32_t expected = UINT32_MAX;
            for (size_t j = 0; j < right.size() && expected == UINT32_MAX; ++j)
                if (disjoint(left, right[j])) expected = static_cast<uint32_t>(j);
            ASSERT_EQ(finder.find(nodeList(left)), expected) << size << " sets, query " << query;
        }
    }
}

TEST(NodeSetIndex, NumbersEachSetOnceInTheOrderFirstAdded) {
    std::mt19937_64 random(3);
    std::vector<NodeSet> sets;
    // The even sets have few bits or none, so equal ones come up again and the index meets
    // repeats.
    for (int k = 0; k < 3000; ++k) sets.push_back(randomSet(random, k % 2 ? 50 : 1));
    NodeSetIndex index(4);  // grows as it goes
    for (size_t k = 0; k < sets.size(); ++k) {
        const auto [number, fresh] = index.add(sets[k]);
        // The scan ends at k at the latest, since a set equals itself.
        size_t first = 0;
        while (sets[first] != sets[k]) ++first;
        EXPECT_EQ(fresh, first == k);
        // A new set takes the next number, which is then the last. For a repeat, adding its first
        // occurrence again must give the same number.
        if (fresh) EXPECT_EQ(number, index.size() - 1);
        else EXPECT_EQ(index.add(sets[first]).first, number);
    }
}

}  // namespace
}  // namespace kesh::debruijn::test
