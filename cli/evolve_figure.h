#pragma once
// The space-time figure of kesh evolve: cells from ... to-1 over `generations` rows (the line,
// then each generation), `scale` pixels a cell, in a colour scheme of the evolution display,
// written to a PNG row by row, one bit a pixel where the figure has two colours, deflated in
// pieces on one thread or many (the same file for any number of threads).
#include <array>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

#include "state/program_state.h"

namespace kesh::cli {

// The file could not be made at all (before any row). A picture appears whole or not at all
// (see files/atomic_file.h): until it is finished the earlier file of the name stays.
struct OutputRefused : std::runtime_error {
    using std::runtime_error::runtime_error;
};

struct FigureSpec {
    RuleText rule;
    int from = 0, to = RING_SIZE;
    int generations = 1;
    int scale = 1;
    int colours = 0;
    int dn = 1, co = 1;
    std::string path;  // empty: the generations only, no figure
    int threads = 1;   // threads deflating the pieces
};

// Throws OutputRefused when the file cannot be made, std::runtime_error when it cannot be
// written whole.
void writeEvolutionFigure(const FigureSpec& figure, std::array<uint8_t, RING_SIZE> cells);
// The same for a ring of another length than the workbench's, `line` its cells.
void writeRingFigure(const FigureSpec& figure, const std::vector<uint8_t>& line);

}  // namespace kesh::cli
