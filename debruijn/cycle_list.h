#pragma once
// The shortest cycles of the subdiagram written out as the cells of the periodic
// configurations they stand for. Pure: no screen, no keyboard.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "debruijn/word_ring.h"
#include "debruijn/progress.h"
#include "debruijn/subdiagram.h"

namespace kesh::debruijn {

using Cells = std::vector<uint8_t>;  // cell values 0 and 1

// Most search steps a listing takes before it says that its bound was reached.
constexpr uint64_t CYCLE_LIST_WORK_LIMIT = uint64_t{1} << 28;

struct CycleList {
    Outcome outcome = Outcome::complete;
    // Shortest first, each length in lexicographic order; every word has least period its
    // length and is the least of its rotations (a Lyndon word), so each configuration of the
    // subdiagram stands here once, in one position.
    std::vector<Cells> cycles;
};

// Longest cycle listed: its cells and the window that wraps round them fit in one word.
constexpr int MAX_LISTED_LENGTH = 32;

// Up to `maxCount` cycles of lengths 1 ... maxLength (at most MAX_LISTED_LENGTH).
CycleList shortestCycles(const Subdiagram& diagram, const CycleCore& core, int maxCount, int maxLength,
                         Progress& progress, uint64_t workLimit = CYCLE_LIST_WORK_LIMIT);

// The fewest generations q, a divisor of `period`, after which the ring of the word's cells
// comes back, moved by any number of cells.
int leastTimePeriod(const WordRingRule& rule, const Cells& word, int period);

// True when every window of the configuration that repeats `word` lies on a kept link.
bool isCycleOf(const Subdiagram& diagram, const Cells& word);

}  // namespace kesh::debruijn
