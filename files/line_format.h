#pragma once
// Lines (the ring's cells) as text (see docs/line-file.md). Pure: no screen, no program state.
//
// A line text is cells '0', '1' and '.' (unknown, the line editor's 2), up to 16384 of them,
// repeated to fill the ring when shorter; or "random:D:S", a random line of density D (a
// fraction 0.5 or thousandths 500, files/density.h) drawn with the program's generator seeded
// with S; or "bits:B", the ring's 16384 cells packed eight a byte (cell 8k + j in bit 7 - j
// of byte k), the bytes in base64url without padding (2731 characters: a link's line).
#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "files/format_error.h"

namespace kesh {

constexpr int LINE_CELLS = 16384;
using RingCells = std::array<uint8_t, LINE_CELLS>;

RingCells parseLineText(std::string_view text, const std::string& source);
// The content of a line file (versioned, or one line text alone); `source` names it in errors.
RingCells parseLineFile(std::string_view content, const std::string& source);
RingCells readLineFile(const std::string& path);
// A command-line argument: a line text if it is one, else the name of a line file.
RingCells loadLineArgument(const std::string& argument, const std::string& option);

// The cells as "bits:..." when none is unknown, else "".
std::string cellsToBits(const RingCells& cells);

// The cells as '0', '1' and '.' (any other value as '.': the editor's unknown).
std::string cellsToText(const RingCells& cells);
// Throws FormatError (source, line) on a character that is no cell or a text too long.
RingCells cellsFromText(std::string_view text, const std::string& source, int line);

std::string formatLineFile(const RingCells& cells);
void writeLineFile(const std::string& path, const RingCells& cells);

}  // namespace kesh
