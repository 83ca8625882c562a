#pragma once
// Sets of de Bruijn nodes (blocks of eight cells) as 256-bit masks, for the subset search of
// onto.h: a table that numbers the different sets as they come, and a finder of a set with no
// node in common with a given one. Pure: no screen, no keyboard.
#include <array>
#include <cstdint>
#include <utility>
#include <vector>

#include "debruijn/local_rule.h"

namespace kesh::debruijn {

// Node n is bit n % 64 of word n / 64.
using NodeSet = std::array<uint64_t, BASE_NODES / 64>;

// Numbers sets in the order they are first added (open addressing, no allocation a set).
class NodeSetIndex {
public:
    // Room for `expected` sets before the table grows.
    explicit NodeSetIndex(size_t expected = 512);
    // The set's number, and whether it is new.
    std::pair<uint32_t, bool> add(const NodeSet& set);
    size_t size() const { return sets_.size(); }

private:
    std::vector<NodeSet> sets_;
    std::vector<uint32_t> slots_;  // set number + 1, 0 for an empty slot; a power of two long
};

// The nodes of a set in ascending order, padded to a multiple of four by repeating the last.
struct NodeList {
    std::array<uint8_t, BASE_NODES + 8> nodes;
    int count = 0;  // before the padding
};
NodeList nodeList(const NodeSet& set);

// Finds a set of `right` with no node of a set `left`: for each 256 sets of `right`, the union
// over the nodes of `left` of the bits of the sets that hold the node; a bit still clear is a
// disjoint set. The union mostly fills after a few nodes, which ends the block.
class DisjointFinder {
public:
    static constexpr size_t BLOCK = 256;  // sets a row covers

    explicit DisjointFinder(const std::vector<NodeSet>& right);
    // The index of a set of `right` disjoint from `left` (given by its nodeList), or UINT32_MAX.
    uint32_t find(const NodeList& left) const;
    size_t blocks() const { return blocks_; }

private:
    size_t count_;
    size_t blocks_;
    // For each block, a row of four words for each node: bit j of row n when set j of the
    // block holds node n. Then one row a block with the bits of the sets past the end of
    // `right` set.
    std::vector<uint64_t> rows_;
};

}  // namespace kesh::debruijn
