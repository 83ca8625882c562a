#include "cli/evolve_figure.h"

#include <algorithm>
#include <cstring>
#include <functional>
#include <optional>
#include <vector>

#include "evolve/cell_packing.h"
#include "evolve/generation.h"
#include "evolve/packed_step.h"
#include "files/atomic_file.h"
#include "files/format_error.h"
#include "files/png_writer.h"
#include "screen/render.h"

namespace kesh::cli {

namespace {

// The display's colour numbers of a cell value in a scheme: c, 3c, c + 2, kept to two bits.
uint8_t schemeColour(int scheme, uint8_t cell) {
    const int c = scheme == 0 ? cell : scheme == 1 ? 3 * cell : cell + 2;
    return static_cast<uint8_t>(c & 3);
}

uint64_t bitsReversedInBytes(uint64_t w) {
    w = (w >> 1 & 0x5555555555555555) | (w & 0x5555555555555555) << 1;
    w = (w >> 2 & 0x3333333333333333) | (w & 0x3333333333333333) << 2;
    return (w >> 4 & 0x0F0F0F0F0F0F0F0F) | (w & 0x0F0F0F0F0F0F0F0F) << 4;
}

// The figure's rows as the PNG holds them: palette indices `depth` bits a pixel, the first
// pixel in the highest bits, each cell `scale` pixels wide.
class FigureRows {
public:
    FigureRows(const FigureSpec& figure, int depth, const std::array<uint8_t, 4>& indexOfCell)
        : figure_(figure), depth_(depth), indexOfCell_(indexOfCell) {
        const size_t width = static_cast<size_t>(figure.to - figure.from) * figure.scale;
        // Room for the whole bytes, and words, of the packed ring past the stretch's end.
        bytes_.resize((width * depth + 7) / 8 + 8);
        for (int byte = 0; byte < 256; ++byte)
            for (int j = 0; j < 8; ++j)
                eightCells_[byte] = static_cast<uint16_t>(eightCells_[byte] | indexOfCell[(byte >> j) & 1]
                                                                                  << (16 - depth * (j + 1)));
    }

    // Whole bytes of the packed ring can go straight into pixels, eight cells at a time.
    bool direct() const { return figure_.scale == 1 && figure_.from % 8 == 0; }

    const uint8_t* ofCells(const uint8_t* ring) {
        std::fill(bytes_.begin(), bytes_.end(), 0);
        size_t bit = 0;
        for (int i = figure_.from; i < figure_.to; ++i) {
            const uint8_t index = indexOfCell_[ring[i] & 3];
            for (int s = 0; s < figure_.scale; ++s, bit += static_cast<size_t>(depth_))
                bytes_[bit / 8] = static_cast<uint8_t>(bytes_[bit / 8] | index << (8 - depth_ - bit % 8));
        }
        return bytes_.data();
    }

    const uint8_t* ofPacked(const BitRing& ring) {
        uint8_t* out = bytes_.data();
        if (depth_ == 1 && indexOfCell_[0] == 0 && indexOfCell_[1] == 1) {
            // One bit a pixel, a cell's own value: the ring's bytes with their bits reversed
            // (the first cell in the highest bit), a word at a time.
            const int words = (figure_.to - figure_.from + 63) / 64;
            if (figure_.from % 64 == 0) {
                // From a word's start: a plain loop over the words, which the compiler vectorises.
                const uint64_t* first = ring.data() + figure_.from / 64;
                for (int k = 0; k < words; ++k) {
                    const uint64_t w = bitsReversedInBytes(first[k]);
                    std::memcpy(out + 8 * k, &w, 8);
                }
                return bytes_.data();
            }
            for (int i = figure_.from; i < figure_.to; i += 64, out += 8) {
                const uint64_t w = bitsReversedInBytes(ring.word(i / 64) >> (i % 64) | ring.word((i / 64 + 1) % ring.wordCount()) << (64 - i % 64));
                std::memcpy(out, &w, 8);
            }
            return bytes_.data();
        }
        for (int i = figure_.from; i < figure_.to; i += 8) {
            const uint16_t pixels = eightCells_[static_cast<uint8_t>(ring.word(i / 64) >> (i % 64))];
            *out++ = static_cast<uint8_t>(pixels >> 8);
            if (depth_ == 2) *out++ = static_cast<uint8_t>(pixels);
        }
        return bytes_.data();
    }

private:
    const FigureSpec& figure_;
    int depth_;
    std::array<uint8_t, 4> indexOfCell_;
    std::array<uint16_t, 256> eightCells_{};
    std::vector<uint8_t> bytes_;
};

using RowSink = std::function<void(const uint8_t* packedRow)>;

// Evolves the figure's generations and hands each row (`scale` times) to `sink`; without a
// sink only the generations are made.
void evolveRows(const FigureSpec& figure, std::array<uint8_t, RING_SIZE>& cells, FigureRows& rows, const RowSink& sink) {
    auto emit = [&](const uint8_t* row) {
        if (sink)
            for (int s = 0; s < figure.scale; ++s) sink(row);
    };
    const RuleEntries table = ruleEntriesOf(figure.rule);
    if (sink) emit(rows.ofCells(cells.data()));
    if (figure.dn == 1 && figure.co == 1) {
        // The survey's packed step: the same generations as the display's byte step.
        const PackedRule packedRule = packedRuleOf(table);
        BitRing ring(cells.data(), RING_SIZE), next;
        for (int g = 1; g < figure.generations; ++g) {
            stepRing(packedRule, ring, next);
            std::swap(ring, next);
            if (!sink) continue;
            if (rows.direct()) {
                emit(rows.ofPacked(ring));
            } else {
                ring.toCells(cells.data());
                emit(rows.ofCells(cells.data()));
            }
        }
    } else {
        std::vector<uint8_t> next(RING_SIZE);
        for (int g = 1; g < figure.generations; ++g) {
            generationStep(table, cells.data(), next.data(), RING_SIZE, static_cast<int16_t>(figure.dn),
                           static_cast<int16_t>(figure.co));
            if (sink) emit(rows.ofCells(cells.data()));
        }
    }
}

std::array<uint8_t, 3> colourOf(int colour) {
    const Rgb rgb = graphicsColour(1, colour);
    return {rgb.r, rgb.g, rgb.b};
}

// The figure in the chosen encoding: `evolve` makes the generations and hands each row, in
// the rows' form, to the sink (none without a figure). Every generation after the line holds
// only 0s and 1s, so a line without unknown cells (`twoColours`) makes a figure of two colours.
void writeFigure(const FigureSpec& figure, bool twoColours,
                 const std::function<void(FigureRows& rows, const RowSink& sink)>& evolve) {
    const int width = (figure.to - figure.from) * figure.scale;
    const int height = figure.generations * figure.scale;
    std::array<uint8_t, 4> schemeColours;
    for (int cell = 0; cell < 4; ++cell) schemeColours[cell] = schemeColour(figure.colours, static_cast<uint8_t>(cell));
    if (figure.path.empty()) {
        FigureRows rows(figure, 2, schemeColours);
        evolve(rows, {});
        return;
    }
    // One bit a pixel where two colours do, else two in the display's four colours.
    std::vector<std::array<uint8_t, 3>> palette;
    std::array<uint8_t, 4> indexOfCell = schemeColours;
    if (twoColours) {
        palette = {colourOf(schemeColours[0]), colourOf(schemeColours[1])};
        indexOfCell = {0, 1, 0, 0};
    } else {
        for (int c = 0; c < 4; ++c) palette.push_back(colourOf(c));
    }
    const int depth = twoColours ? 1 : 2;
    std::optional<AtomicFile> out;
    try {
        out.emplace(figure.path);
    } catch (const FormatError& e) {
        throw OutputRefused(e.what());
    }
    // The rows are long runs of few colours: the fastest level, no filter.
    PngWriter png(out->stream(), {width, height, depth, PngFormat::Colours::palette, palette, true}, figure.threads);
    FigureRows rows(figure, depth, indexOfCell);
    evolve(rows, [&](const uint8_t* row) { png.row(row); });
    png.finish();
    out->commit();
}

template <class Cells>
bool onlyZerosAndOnes(const Cells& cells) {
    return std::all_of(cells.begin(), cells.end(), [](uint8_t c) { return c <= 1; });
}

}  // namespace

void writeEvolutionFigure(const FigureSpec& figure, std::array<uint8_t, RING_SIZE> cells) {
    writeFigure(figure, onlyZerosAndOnes(cells),
                [&](FigureRows& rows, const RowSink& sink) { evolveRows(figure, cells, rows, sink); });
}

// A ring of another length than the workbench's: the bit ring's step, each row unpacked.
void writeRingFigure(const FigureSpec& figure, const std::vector<uint8_t>& line) {
    writeFigure(figure, onlyZerosAndOnes(line), [&](FigureRows& rows, const RowSink& sink) {
        const PackedRule rule = packedRuleOf(ruleEntriesOf(figure.rule));
        BitRing ring(line.data(), static_cast<int>(line.size())), next;
        std::vector<uint8_t> cells(line.size());
        // Only the words under the stretch shown are unpacked, whatever the ring's length.
        const int firstCell = figure.from / 64 * 64;
        const int shownCells = std::min(ring.length(), (figure.to + 63) / 64 * 64) - firstCell;
        for (int g = 0; g < figure.generations; ++g) {
            if (g > 0) {
                stepRing(rule, ring, next);
                std::swap(ring, next);
            }
            if (!sink) continue;
            unpackCells(ring.data() + firstCell / 64, shownCells, cells.data() + firstCell);
            const uint8_t* row = rows.ofCells(cells.data());
            for (int s = 0; s < figure.scale; ++s) sink(row);
        }
    });
}

}  // namespace kesh::cli
