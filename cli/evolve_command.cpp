// kesh evolve: the space-time diagram of a stretch of the ring as a PNG, one pixel a cell
// (or scale × scale), in the colours of the evolution display, written row by row.
#include <array>
#include <vector>

#include "cli/commands.h"
#include "cli/evolve_figure.h"
#include "cli/png_rows.h"
#include "evolve/generation.h"
#include "research/bit_ring.h"
#include "research/packed_ring.h"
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
    try {
        size_t used = 0;
        if (colon == std::string::npos) throw std::invalid_argument("");
        from = std::stoi(text.substr(0, colon), &used);
        if (used != colon) throw std::invalid_argument("");
        const std::string rest = text.substr(colon + 1);
        to = std::stoi(rest, &used);
        if (used != rest.size()) throw std::invalid_argument("");
    } catch (const std::logic_error&) {
        throw BadArgument("bad --cells " + text + ": give FROM:TO, cells FROM ... TO-1 of 0 ... " + std::to_string(ring));
    }
    if (from < 0 || to > ring || from >= to)
        throw BadArgument("bad --cells " + text + ": need 0 <= FROM < TO <= " + std::to_string(ring));
}

// A ring of another length than the workbench's: the bit ring's step, each row unpacked.
void writeRingFigure(const FigureSpec& figure, const std::vector<uint8_t>& line) {
    std::array<std::array<uint8_t, 3>, 4> palette;
    for (int c = 0; c < 4; ++c) {
        const Rgb rgb = graphicsColour(1, c);
        palette[c] = {rgb.r, rgb.g, rgb.b};
    }
    const int width = (figure.to - figure.from) * figure.scale;
    PngRows png(figure.path, width, figure.generations * figure.scale, palette);
    const research::EightCellRule rule = research::eightCellRuleOf(ruleEntriesOf(figure.rule));
    research::BitRing ring(line.data(), static_cast<int>(line.size())), next;
    std::vector<uint8_t> cells(line.size()), row(static_cast<size_t>(width));
    for (int g = 0; g < figure.generations; ++g) {
        if (g > 0) {
            research::stepRing(rule, ring, next);
            std::swap(ring, next);
        }
        ring.toCells(cells.data());
        uint8_t* out = row.data();
        for (int i = figure.from; i < figure.to; ++i)
            for (int s = 0; s < figure.scale; ++s) *out++ = schemeColour(figure.colours, cells[i]);
        for (int s = 0; s < figure.scale; ++s) png.row(row.data());
    }
    png.finish();
}

}  // namespace

void writeEvolutionFigure(const FigureSpec& figure, std::array<uint8_t, RING_SIZE> cells) {
    const int width = (figure.to - figure.from) * figure.scale;
    const int height = figure.generations * figure.scale;
    std::array<std::array<uint8_t, 3>, 4> palette;
    for (int c = 0; c < 4; ++c) {
        const Rgb rgb = graphicsColour(1, c);
        palette[c] = {rgb.r, rgb.g, rgb.b};
    }
    PngRows png(figure.path, width, height, palette);

    std::vector<uint8_t> row(static_cast<size_t>(width));
    auto emit = [&](const uint8_t* ring) {
        uint8_t* out = row.data();
        for (int i = figure.from; i < figure.to; ++i) {
            const uint8_t colour = schemeColour(figure.colours, ring[i]);
            for (int s = 0; s < figure.scale; ++s) *out++ = colour;
        }
        for (int s = 0; s < figure.scale; ++s) png.row(row.data());
    };
    const RuleEntries table = ruleEntriesOf(figure.rule);
    emit(cells.data());
    if (figure.dn == 1 && figure.co == 1) {
        // The survey's packed step: the same generations as the display's byte step.
        const research::PackedRule packedRule = research::packedRuleOf(table);
        research::PackedRing rings[2] = {research::packRing(cells.data()), {}};
        // Whole bytes of the packed ring straight into pixels, eight cells at a time.
        const bool direct = figure.scale == 1 && figure.from % 8 == 0;
        std::array<uint16_t, 256> pixels{};
        for (int byte = 0; byte < 256; ++byte)
            for (int j = 0; j < 8; ++j)
                pixels[byte] = static_cast<uint16_t>(pixels[byte] | schemeColour(figure.colours, (byte >> j) & 1)
                                                                        << (14 - 2 * j));
        std::vector<uint8_t> packedRow(static_cast<size_t>((width + 3) / 4) + 2);
        for (int g = 1; g < figure.generations; ++g) {
            const research::PackedRing& ring = rings[g & 1];
            research::packedStep(packedRule, rings[(g - 1) & 1], rings[g & 1]);
            if (!direct) {
                research::unpackRing(ring, cells.data());
                emit(cells.data());
                continue;
            }
            for (int i = figure.from, k = 0; i < figure.to; i += 8, k += 2) {
                const auto byte = static_cast<uint8_t>(ring[i / 64] >> (i % 64));
                packedRow[k] = static_cast<uint8_t>(pixels[byte] >> 8);
                packedRow[k + 1] = static_cast<uint8_t>(pixels[byte]);
            }
            png.packedRow(packedRow.data());
        }
    } else {
        std::vector<uint8_t> next(RING_SIZE);
        for (int g = 1; g < figure.generations; ++g) {
            generationStep(table, cells.data(), next.data(), RING_SIZE, static_cast<int16_t>(figure.dn),
                           static_cast<int16_t>(figure.co));
            emit(cells.data());
        }
    }
    png.finish();
}

void addEvolve(CLI::App& parent, std::function<int()>& run) {
    auto* app = parent.add_subcommand("evolve", "space-time diagram of the ring as a PNG, rows written as they come");
    auto o = std::make_shared<EvolveOptions>();
    o->rule.add(*app);
    o->line.add(*app);
    app->add_option("--cells", o->cells, "the stretch shown: cells FROM ... TO-1 (default the whole ring, 0:16384)");
    app->add_option("--generations", o->generations, "rows: the line and the generations after it (default 512)")
        ->check(CLI::Range(1, 1 << 20));
    app->add_option("--scale", o->scale, "pixels a cell, across and down (default 1)")->check(CLI::Range(1, 16));
    app->add_option("--colours", o->colours, "scheme of the evolution display: 0 black/cyan, 1 black/white, 2 magenta/white")
        ->check(CLI::Range(0, 2));
    app->add_option("-o,--output", o->output, "the PNG file")->required();
    app->callback([o, &run] {
        run = [o] {
            int from = 0, to = 0;
            parseStretch(o->cells, o->line.ringLength, from, to);
            const RuleText rule = o->rule.rule();
            const int width = (to - from) * o->scale;
            const long long height = static_cast<long long>(o->generations) * o->scale;
            if (static_cast<long long>(width) * height > (1ll << 34) || height > 0x7FFFFFFF)
                throw BadArgument("picture too large: at most 2^34 pixels");
            FigureSpec figure{rule, from, to, o->generations, o->scale, o->colours, o->line.dn, o->line.co, o->output};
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
