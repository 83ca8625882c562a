// kesh evolve: the space-time diagram of a stretch of the ring as a PNG, one pixel a cell
// (or scale × scale), in the colours of the evolution display, written row by row.
#include <algorithm>
#include <array>
#include <functional>
#include <thread>
#include <vector>

#include "cli/commands.h"
#include "cli/evolve_figure.h"
#include "cli/png_pieces.h"
#include "cli/png_rows.h"
#include "evolve/generation.h"
#include "research/bit_ring.h"
#include "research/packed_ring.h"
#include "research/survey_run.h"
#include "screen/render.h"

namespace kesh::cli {

namespace {

struct EvolveOptions {
    RuleOption rule;
    LineOptions line;
    std::string cells;  // the whole ring
    int generations = 512;
    int scale = 1;
    int colours = 0;
    std::string output;
    bool noPng = false;
    int threads = 1;
};

// The display's colour numbers of a cell value in a scheme: c, 3c, c + 2, kept to two bits.
uint8_t schemeColour(int scheme, uint8_t cell) {
    const int c = scheme == 0 ? cell : scheme == 1 ? 3 * cell : cell + 2;
    return static_cast<uint8_t>(c & 3);
}

void parseStretch(const std::string& text, int ring, int& from, int& to) {
    from = 0;
    to = ring;
    if (text.empty()) return;
    const size_t colon = text.find(':');
    const auto first = parseWholeNumber(std::string_view(text).substr(0, colon), 0, ring);
    const auto last = colon == std::string::npos ? std::nullopt : parseWholeNumber(std::string_view(text).substr(colon + 1), 0, ring);
    if (!first || !last)
        throw BadArgument("bad --cells " + text + ": give FROM:TO, cells FROM ... TO-1 of 0 ... " + std::to_string(ring));
    from = *first;
    to = *last;
    if (from < 0 || to > ring || from >= to)
        throw BadArgument("bad --cells " + text + ": need 0 <= FROM < TO <= " + std::to_string(ring));
}


}  // namespace

namespace {

// The figure's rows as the PNG holds them: palette indices `depth` bits a pixel, the first
// pixel in the highest bits, each cell `scale` pixels wide.
class FigureRows {
public:
    FigureRows(const FigureSpec& figure, int depth, const std::array<uint8_t, 4>& indexOfCell)
        : figure_(figure), depth_(depth), indexOfCell_(indexOfCell) {
        const size_t width = static_cast<size_t>(figure.to - figure.from) * figure.scale;
        // Room for the whole bytes of the packed ring past the stretch's end.
        bytes_.resize((width * depth + 7) / 8 + 2);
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

    const uint8_t* ofPacked(const research::PackedRing& ring) {
        uint8_t* out = bytes_.data();
        for (int i = figure_.from; i < figure_.to; i += 8) {
            const uint16_t pixels = eightCells_[static_cast<uint8_t>(ring[i / 64] >> (i % 64))];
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
        const research::PackedRule packedRule = research::packedRuleOf(table);
        research::PackedRing rings[2] = {research::packRing(cells.data()), {}};
        for (int g = 1; g < figure.generations; ++g) {
            const research::PackedRing& ring = rings[g & 1];
            research::packedStep(packedRule, rings[(g - 1) & 1], rings[g & 1]);
            if (!sink) continue;
            if (rows.direct()) {
                emit(rows.ofPacked(ring));
            } else {
                research::unpackRing(ring, cells.data());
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
    if (figure.threads <= 1) {
        // One zlib stream through libpng, two bits a pixel in the display's four colours.
        std::array<std::array<uint8_t, 3>, 4> palette;
        for (int c = 0; c < 4; ++c) palette[c] = colourOf(c);
        PngRows png(figure.path, width, height, palette);
        FigureRows rows(figure, 2, schemeColours);
        evolve(rows, [&](const uint8_t* row) { png.packedRow(row); });
        png.finish();
        return;
    }
    // Pieces on many threads, one bit a pixel where two colours do.
    std::vector<std::array<uint8_t, 3>> palette;
    std::array<uint8_t, 4> indexOfCell = schemeColours;
    if (twoColours) {
        palette = {colourOf(schemeColours[0]), colourOf(schemeColours[1])};
        indexOfCell = {0, 1, 0, 0};
    } else {
        for (int c = 0; c < 4; ++c) palette.push_back(colourOf(c));
    }
    const int depth = twoColours ? 1 : 2;
    PngPieces png(figure.path, width, height, depth, palette, figure.threads);
    FigureRows rows(figure, depth, indexOfCell);
    evolve(rows, [&](const uint8_t* row) { png.row(row); });
    png.finish();
}

template <class Cells>
bool onlyZerosAndOnes(const Cells& cells) {
    return std::all_of(cells.begin(), cells.end(), [](uint8_t c) { return c <= 1; });
}

// A ring of another length than the workbench's: the bit ring's step, each row unpacked.
void writeRingFigure(const FigureSpec& figure, const std::vector<uint8_t>& line) {
    writeFigure(figure, onlyZerosAndOnes(line), [&](FigureRows& rows, const RowSink& sink) {
        const research::EightCellRule rule = research::eightCellRuleOf(ruleEntriesOf(figure.rule));
        research::BitRing ring(line.data(), static_cast<int>(line.size())), next;
        std::vector<uint8_t> cells(line.size());
        for (int g = 0; g < figure.generations; ++g) {
            if (g > 0) {
                research::stepRing(rule, ring, next);
                std::swap(ring, next);
            }
            if (!sink) continue;
            ring.toCells(cells.data());
            const uint8_t* row = rows.ofCells(cells.data());
            for (int s = 0; s < figure.scale; ++s) sink(row);
        }
    });
}

}  // namespace

void writeEvolutionFigure(const FigureSpec& figure, std::array<uint8_t, RING_SIZE> cells) {
    writeFigure(figure, onlyZerosAndOnes(cells),
                [&](FigureRows& rows, const RowSink& sink) { evolveRows(figure, cells, rows, sink); });
}

void addEvolve(CLI::App& parent, std::function<int()>& run) {
    auto* app = parent.add_subcommand("evolve", "space-time diagram of the ring as a PNG, rows written as they come");
    auto o = std::make_shared<EvolveOptions>();
    o->rule.add(*app);
    o->line.add(*app);
    app->add_option("--cells", o->cells, "the stretch shown: cells FROM ... TO-1 (default the whole ring, 0:16384)");
    app->add_option("--generations", o->generations, "rows: the line and the generations after it (default 512)")
        ->check(wholeNumber(1, 1 << 20));
    app->add_option("--scale", o->scale, "pixels a cell, across and down (default 1)")->check(wholeNumber(1, 16));
    app->add_option("--colours", o->colours, "scheme of the evolution display: 0 black/cyan, 1 black/white, 2 magenta/white")
        ->check(wholeNumber(0, 2));
    auto* output = app->add_option("-o,--output", o->output, "the PNG file");
    auto* noPng = app->add_flag("--no-png", o->noPng, "make the generations and write no figure (to time or check a run)");
    output->excludes(noPng);
    app->add_option("--threads", o->threads,
                    "threads deflating the figure (default 1: one zlib stream, the file as it always was; 2 or more: "
                    "pieces deflated at once, one bit a pixel for a line without unknown cells, the same pixels, and "
                    "the same file for any number of threads; 0: every core)")
        ->check(wholeNumber(0, research::MAX_THREADS));
    app->callback([o, &run] {
        run = [o] {
            if (o->output.empty() && !o->noPng) throw BadArgument("-o FILE or --no-png is required");
            int from = 0, to = 0;
            parseStretch(o->cells, o->line.ringLength, from, to);
            const RuleText rule = o->rule.rule();
            const int width = (to - from) * o->scale;
            const long long height = static_cast<long long>(o->generations) * o->scale;
            if (static_cast<long long>(width) * height > (1ll << 34) || height > 0x7FFFFFFF)
                throw BadArgument("picture too large: at most 2^34 pixels");
            FigureSpec figure{rule, from, to, o->generations, o->scale, o->colours, o->line.dn, o->line.co, o->output};
            figure.threads = o->threads > 0 ? o->threads : static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
            // The file is made first: an unwritable path is a bad argument, found before any work.
            try {
                if (o->line.ringLength == RING_SIZE)
                    writeEvolutionFigure(figure, o->line.cells());
                else
                    writeRingFigure(figure, o->line.ringCells());
            } catch (const OutputRefused& e) {
                throw BadArgument(e.what());
            }
            return 0;
        };
    });
}

}  // namespace kesh::cli
