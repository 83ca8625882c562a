// The terminal's graphics frame, made up to 60 times a second while a display runs. The
// full-size frame (each pixel copied into its half cell) is the yardstick beside the reduced
// ones, on a chaotic rule's space-time picture (a texture), on a sparse texture and on plot
// lines.
#include <benchmark/benchmark.h>

#include "frontends/terminal/block_picture.h"
#include "state/random.h"

namespace kesh {
namespace {

Screen textureOf(int mils) {
    Screen screen;
    screen.setVideoMode(4);
    Random random(7);
    for (int y = 8; y < Screen::PIXEL_ROWS; ++y)
        for (int x = 0; x < Screen::PIXEL_COLUMNS; ++x) screen.plotPixel(y, x, random.rand() % 1000 < mils);
    screen.setCursor(0, 0, 0);
    screen.putText("S: 101100110,100101101");
    return screen;
}

Screen texture() { return textureOf(500); }
// Sparse enough that most lit pixels must be looked at closely as possible points of lines.
Screen sparseTexture() { return textureOf(150); }

// Three plot boxes, a diagonal and a curve in each.
Screen plotLines() {
    Screen screen;
    screen.setVideoMode(4);
    for (const int left : {0, 109, 219}) {
        for (int k = 0; k <= 100; ++k) {
            screen.plotPixel(99, left + k, 3), screen.plotPixel(199, left + k, 3);
            screen.plotPixel(99 + k, left, 3), screen.plotPixel(99 + k, left + 100, 3);
            screen.plotPixel(199 - k, left + k, 1);
            screen.plotPixel(199 - k, left + k * k / 100, 2);
        }
    }
    return screen;
}

void frame(benchmark::State& state, Screen (*picture)(), int columns, int rows, BlockCells cells) {
    const Screen screen = picture();
    for (auto _ : state) benchmark::DoNotOptimize(pictureFrame(screen, pictureSize(columns, rows), cells));
}

BENCHMARK_CAPTURE(frame, full_size_yardstick, texture, 320, 100, BlockCells::Halves);
BENCHMARK_CAPTURE(frame, texture_80x25_halves, texture, 80, 25, BlockCells::Halves);
BENCHMARK_CAPTURE(frame, texture_80x25_quadrants, texture, 80, 25, BlockCells::Quadrants);
BENCHMARK_CAPTURE(frame, texture_200x60_quadrants, texture, 200, 60, BlockCells::Quadrants);
BENCHMARK_CAPTURE(frame, sparse_texture_80x25_quadrants, sparseTexture, 80, 25, BlockCells::Quadrants);
BENCHMARK_CAPTURE(frame, plot_lines_80x25_quadrants, plotLines, 80, 25, BlockCells::Quadrants);
BENCHMARK_CAPTURE(frame, plot_lines_200x60_quadrants, plotLines, 200, 60, BlockCells::Quadrants);

}  // namespace
}  // namespace kesh
