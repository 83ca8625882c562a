#pragma once
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>

#include "python/src/rule.h"

// The forms a rule is written in, both ways, through the program's own rule texts and files.
// Builders throw std::invalid_argument or FormatError, with the message a person is shown.
namespace kesh::python {

// Any rule text the command line takes: 512 digits, 128 hex digits, B3/S23, S-104,150,
// T-992, #1 ... #4, E110. `source` names it in the message.
Entries entriesFromText(std::string_view text, const std::string& source);
Entries entriesFromFile(const std::string& path);
Entries entriesFromBornLive(int born, int live);
Entries entriesFromTotalistic(int number);
Entries entriesFromStored(int number);      // 1 ... 4
Entries entriesFromElementary(int number);  // 0 ... 255, the three middle cells
// A rule of radius r = 0 ... 4 (2^(2r+1) entries, the 2r+1 middle cells as the index, leftmost
// highest) embedded in the nine-cell neighbourhood.
Entries entriesFromEmbedded(std::span<const uint8_t> entries);

std::string digitsOf(const Entries& entries);
std::string hexOf(const Entries& entries);
std::string shortTextOf(const Entries& entries);
std::optional<std::pair<int, int>> bornLiveOf(const Entries& entries);
std::optional<int> totalisticOf(const Entries& entries);
std::optional<int> storedOf(const Entries& entries);
std::optional<int> elementaryOf(const Entries& entries);

}  // namespace kesh::python
