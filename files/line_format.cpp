/*
 * Converts a ring of cells to and from its text forms. The readers try the prefixed forms first
 * and fall back to plain cells, which cellsFromText checks and repeats around the ring. A form's
 * parser returns nothing only when its prefix is absent; once the prefix matches, bad content
 * throws, so it is never tried as another form. Writing goes through cellsToText, or through
 * cellsToBits when each cell is known.
 */
#include "files/line_format.h"

#include <charconv>
#include <optional>
#include <vector>

#include "files/density.h"
#include "files/text_file.h"
#include "line/random_cells.h"
#include "state/random.h"

namespace kesh {

namespace {

constexpr uint8_t UNKNOWN = 2;
constexpr std::size_t CELLS_PER_ROW = 64;  // in files, so that the text stays readable

// The whole text must be the number: from_chars stops at the first character it can't use, so
// "12x" is caught by the end check, and an overflow by the error code.
template <typename Number>
std::optional<Number> number(std::string_view text) {
    Number value{};
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (text.empty() || error != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return value;
}

// "random:D:S" (in files "random D S"), separators given.
std::optional<RingCells> randomForm(std::string_view text, char separator, const std::string& source, int line) {
    const std::string head = std::string("random") + separator;
    if (text.substr(0, head.size()) != head) return std::nullopt;
    text.remove_prefix(head.size());
    const std::size_t split = text.find(separator);
    const auto density = parseDensity(text.substr(0, split));
    // Read as 64 bits and held against MAX_SEED before the cast to 32 bits below, so a larger seed
    // is refused instead of being cut to another one.
    const auto seed = split == std::string_view::npos ? std::nullopt : number<uint64_t>(text.substr(split + 1));
    if (!density || !seed || *seed > MAX_SEED)
        throw FormatError(source, line, "a random line is random" + std::string(1, separator) + "DENSITY" +
                                            std::string(1, separator) + "SEED, density " + densityForms() + ", " +
                                            seedRangeNote(seed.value_or(0)));
    RingCells cells;
    Random random(static_cast<uint32_t>(*seed));
    randomCells(cells.data(), LINE_CELLS, random, *density);
    return cells;
}

// A digit's value is its position here, for reading and writing alike, so the order must not
// change.
constexpr std::string_view BASE64URL = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-_";
constexpr std::size_t PACKED_BYTES = LINE_CELLS / 8;

// "bits:B": the packed cells in base64url.
std::optional<RingCells> bitsForm(std::string_view text, const std::string& source) {
    if (text.substr(0, 5) != "bits:") return std::nullopt;
    text.remove_prefix(5);
    const auto fault = [&](const std::string& what) {
        return FormatError(source, 0, "a packed line is bits: and the " + std::to_string(LINE_CELLS) + " cells' " +
                                          std::to_string(PACKED_BYTES) + " bytes in base64url; " + what);
    };
    // 2048 bytes need (8192 + 2) / 3 = 2731 digits. This exact length also ensures that the loop
    // below yields all 2048 bytes the cells are then read from.
    if (text.size() != (PACKED_BYTES * 4 + 2) / 3) throw fault(std::to_string(text.size()) + " characters given");
    std::vector<uint8_t> bytes;
    uint32_t pending = 0;
    int bits = 0;
    for (const char c : text) {
        const std::size_t value = BASE64URL.find(c);
        if (value == std::string_view::npos) throw fault(quotedText(std::string_view(&c, 1)) + " is no base64url digit");
        // `pending` holds the bits not yet made into a byte, the earliest highest. Two digits
        // bring 12 bits: the upper 8 leave as a byte and 4 stay. At the end 2731 * 6 = 16386 bits
        // have come in, so the last 2 belong to no cell.
        pending = pending << 6 | static_cast<uint32_t>(value);
        bits += 6;
        if (bits >= 8) {
            bits -= 8;
            bytes.push_back(static_cast<uint8_t>(pending >> bits));
            pending &= (1u << bits) - 1;
        }
    }
    RingCells cells;
    // Cell 10 is bit 5 of byte 1: the first cell of a byte is its highest bit.
    for (std::size_t i = 0; i < cells.size(); ++i) cells[i] = bytes[i / 8] >> (7 - i % 8) & 1;
    return cells;
}

// Cells repeated to fill the ring.
RingCells repeated(const std::string& pattern) {
    // The pattern must not be empty, as its size is the divisor below; cellsFromText refuses that
    // first. "01." gives 0, 1, 2, 0 and so on, and is cut off where the ring ends.
    RingCells cells;
    for (std::size_t i = 0; i < cells.size(); ++i) {
        const char c = pattern[i % pattern.size()];
        cells[i] = c == '.' ? UNKNOWN : static_cast<uint8_t>(c - '0');
    }
    return cells;
}

}  // namespace

std::string cellsToText(const RingCells& cells) {
    std::string text(cells.size(), '.');
    for (std::size_t i = 0; i < cells.size(); ++i)
        if (cells[i] <= 1) text[i] = static_cast<char>('0' + cells[i]);
    return text;
}

RingCells cellsFromText(std::string_view text, const std::string& source, int line) {
    if (text.empty()) throw FormatError(source, line, "no cells given");
    if (text.size() > LINE_CELLS)
        throw FormatError(source, line, std::to_string(text.size()) + " cells; the ring holds " + std::to_string(LINE_CELLS));
    const std::size_t bad = text.find_first_not_of("01.");
    if (bad != std::string_view::npos)
        throw FormatError(source, line, "character " + std::to_string(bad + 1) + " is " + quotedText(text.substr(bad, 1)) +
                                            ", not a cell ('0', '1' or '.' for unknown)");
    return repeated(std::string(text));
}

// One unknown cell makes the result empty, since a single bit has no room for a third value.
std::string cellsToBits(const RingCells& cells) {
    std::vector<uint8_t> bytes(PACKED_BYTES, 0);
    for (std::size_t i = 0; i < cells.size(); ++i) {
        if (cells[i] > 1) return "";
        bytes[i / 8] = static_cast<uint8_t>(bytes[i / 8] | cells[i] << (7 - i % 8));
    }
    std::string text = "bits:";
    uint32_t pending = 0;
    int bits = 0;
    for (const uint8_t byte : bytes) {
        pending = pending << 8 | byte;
        bits += 8;
        while (bits >= 6) {
            bits -= 6;
            text += BASE64URL[pending >> bits & 63];
        }
        pending &= (1u << bits) - 1;
    }
    // 16384 bits make 2730 whole digits and leave 4 bits, which are moved up by 2 zero bits to
    // form the last digit.
    if (bits > 0) text += BASE64URL[pending << (6 - bits) & 63];
    return text;
}

RingCells parseLineText(std::string_view raw, const std::string& source) {
    const std::string_view text = trimmed(raw);
    if (auto cells = randomForm(text, ':', source, 0)) return *cells;
    if (auto cells = bitsForm(text, source)) return *cells;
    return cellsFromText(text, source, 0);
}

// A lone line text is read at once; otherwise a version line must come first, followed by either
// cells rows, joined in order, or a single random line.
RingCells parseLineFile(std::string_view content, const std::string& source) {
    if (const auto one = oneText(content)) {
        if (auto cells = randomForm(one->text, ':', source, one->line)) return *cells;
        return cellsFromText(one->text, source, one->line);
    }
    const auto lines = splitLines(content);
    expectVersionLine(lines, "line", source, ", or the file holds one line text alone");
    std::string cells;
    std::optional<RingCells> random;
    int firstCellsLine = 0;
    for (std::size_t n = 1; n < lines.size(); ++n) {
        const int lineNumber = static_cast<int>(n + 1);
        const std::string_view line = trimmed(lines[n]);
        if (line.empty() || line.front() == '#') continue;
        // Only blank lines and # lines may follow a random line. With the check for earlier cells
        // below, this keeps the two kinds from mixing.
        if (random) throw FormatError(source, lineNumber, "more after the random line");
        if (line.substr(0, 7) == "random ") {
            if (!cells.empty()) throw FormatError(source, lineNumber, "a random line after cells");
            random = randomForm(line, ' ', source, lineNumber);
            continue;
        }
        if (line.substr(0, 6) != "cells ")
            throw FormatError(source, lineNumber, "unknown line " + quotedText(line.substr(0, line.find(' '))) +
                                                      "; a line file has \"cells ...\" lines or one \"random D S\" line");
        const std::string_view row = trimmed(line.substr(6));
        if (cells.size() + row.size() > LINE_CELLS)
            throw FormatError(source, lineNumber, "more than " + std::to_string(LINE_CELLS) + " cells");
        // Checked row by row so that an error names the row's own line, which the joined text
        // could no longer tell.
        cellsFromText(row, source, lineNumber);  // checks the row's characters
        if (cells.empty()) firstCellsLine = lineNumber;
        cells += row;
    }
    if (random) return *random;
    if (cells.empty()) throw FormatError(source, 0, "has no \"cells ...\" line");
    // The rows are repeated as one pattern, not each alone: two rows of 64 cells give a period of
    // 128.
    return cellsFromText(cells, source, firstCellsLine);
}

RingCells readLineFile(const std::string& path) { return parseLineFile(readTextFile(path), path); }

// Text that looks like a line wins over a file of the same name; a file called 0101 can still be
// given as ./0101, because the slash is no cell.
RingCells loadLineArgument(const std::string& argument, const std::string& option) {
    const std::string_view text = trimmed(argument);
    const bool looksLikeText = !text.empty() && (text.find_first_not_of("01.") == std::string_view::npos || text.substr(0, 7) == "random:" ||
                              text.substr(0, 5) == "bits:");
    if (!looksLikeText && namesAFile(argument)) return readLineFile(argument);
    // Digits and points are meant as cells: say which one is no cell.
    if (!looksLikeText && text.find_first_not_of("0123456789.") != std::string_view::npos)
        throw FormatError(option, 0, "no file " + quotedText(argument) + ", nor a line (cells '0' '1' '.', random:DENSITY:SEED or bits:PACKED)");
    return parseLineText(text, option);
}

// Writes the full ring as 256 rows of 64, even if it came from a short pattern or a random line,
// so reading it back needs no repeating.
std::string formatLineFile(const RingCells& cells) {
    std::string text = versionLine("line") + "\n";
    const std::string all = cellsToText(cells);
    for (std::size_t i = 0; i < all.size(); i += CELLS_PER_ROW) text += "cells " + all.substr(i, CELLS_PER_ROW) + "\n";
    return text;
}

void writeLineFile(const std::string& path, const RingCells& cells) { writeTextFileAtomically(path, formatLineFile(cells)); }

}  // namespace kesh
