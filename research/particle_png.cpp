/*
 * Draws the analysed generations as a palette image, a row of pixels a generation. filteredDiagram
 * says what each cell belongs to, the diagram itself whether the cell is 1, and the two together
 * pick the palette entry.
 */
#include "research/particle_png.h"

#include <array>
#include <stdexcept>

#include "files/atomic_file.h"
#include "files/format_error.h"
#include "files/png_writer.h"

namespace kesh::research {

namespace {

using Rgb = std::array<uint8_t, 3>;

// Palette entry 2c + state: c = 0 background, 1 no particle, 2 + k kind k (the eight colours
// taken in turn).
constexpr int KIND_COLOURS = 8;
constexpr std::array<Rgb, KIND_COLOURS> KIND_DARK{{{214, 39, 40}, {31, 119, 180}, {44, 160, 44}, {255, 127, 14},
                                                   {148, 103, 189}, {23, 190, 207}, {140, 86, 75}, {227, 119, 194}}};

// Keeps a quarter of the distance from white, in whole numbers: 39 gives 255 - 216 / 4 = 201.
Rgb pale(const Rgb& c) {
    Rgb p;
    for (int i = 0; i < 3; ++i) p[i] = static_cast<uint8_t>(255 - (255 - c[i]) / 4);
    return p;
}

std::vector<Rgb> palette() {
    std::vector<Rgb> colours{{255, 255, 255}, {200, 200, 200}, {255, 244, 214}, {0, 0, 0}};
    for (const Rgb& c : KIND_DARK) {
        // Pale before dark, since the entry for state 0 is the even one.
        colours.push_back(pale(c));
        colours.push_back(c);
    }
    return colours;
}

}  // namespace

void writeParticlePng(const std::string& path, const Diagram& rows, const ParticleReport& report, const TrackMap& map,
                      int from, int to) {
    const int width = to - from, height = report.analysed;
    const std::vector<uint8_t> filtered = filteredDiagram(map, rows.front().length(), from, to);
    AtomicFile file(path);
    try {
        PngWriter png(file.stream(), {width, height, 8, PngFormat::Colours::palette, palette(), false});
        std::vector<uint8_t> line(static_cast<size_t>(width));
        for (int t = 0; t < height; ++t) {
            for (int x = 0; x < width; ++x) {
                int c = filtered[static_cast<size_t>(t) * width + x];
                // Kind 9 has c = 11, folded to 2 + 9 % 8 = 3, so entries 6 and 7, those of kind 1.
                if (c >= FIRST_KIND) c = FIRST_KIND + (c - FIRST_KIND) % KIND_COLOURS;
                // The map's row 0 is the diagram's row report.first.
                line[x] = static_cast<uint8_t>(2 * c + (rows[report.first + t].cell(from + x) ? 1 : 0));
            }
            png.row(line.data());
        }
        png.finish();
    } catch (const std::runtime_error& e) {
        throw FormatError(path, 0, std::string("cannot write: ") + e.what());
    }
    // Reached only when every row was written; an exception leaves before it.
    file.commit();
}

}  // namespace kesh::research
