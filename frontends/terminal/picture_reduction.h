#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

namespace kesh {

// A picture of colours 0 (the background) ... 3, row after row.
struct Pixels {
    int width = 0, height = 0;
    std::vector<uint8_t> colour;

    Pixels() = default;
    Pixels(int w, int h) : width(w), height(h), colour(static_cast<size_t>(w) * h) {}
    uint8_t& at(int y, int x) { return colour[static_cast<size_t>(y) * width + x]; }
    uint8_t at(int y, int x) const { return colour[static_cast<size_t>(y) * width + x]; }
};

// The picture as `width` x `height` dots, each standing for a box of its pixels, keeping
// both kinds of content a cellular automaton draws:
// - a texture keeps its density: the share of lit pixels of each box is spread over the dots
//   by error diffusion, so that about that share of the dots is lit;
// - a thin line or a lone point lights every dot it passes through: a lit pixel whose 9x9
//   neighbourhood holds few lit pixels (three lines' worth at most), nearly all of them either
//   on pieces longer than half the neighbourhood or close to one straight line (a curve
//   plotted point by point, with gaps).
// A box with no lit pixel is never lit, one with nothing but lit pixels always is; a lit dot
// takes the colour most of its box's lit pixels have.
Pixels reducePicture(const Pixels& picture, int width, int height);

}  // namespace kesh
