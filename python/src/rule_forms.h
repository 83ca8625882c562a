#pragma once
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>

#include "python/src/rule.h"

// The forms a rule is written in, both ways. Builders throw std::invalid_argument, with the
// message a person is shown, for anything that is not a rule of that form.
namespace kesh::python {

Entries entriesFromDigits(std::string_view digits);  // 512 characters '0'/'1'
Entries entriesFromHex(std::string_view hex);         // 128 hex digits
Entries entriesFromBornLive(long long born, long long live);
Entries entriesFromTotalistic(long long number);
Entries entriesFromStored(long long number);     // 1 ... 4
Entries entriesFromElementary(long long number);  // 0 ... 255, the three middle cells
// A rule of radius r = 0 ... 4 (2^(2r+1) entries, the 2r+1 middle cells as the index, leftmost
// highest) embedded in the nine-cell neighbourhood.
Entries entriesFromEmbedded(std::span<const uint8_t> entries);
// Any written form: 512 digits or 128 hex digits, blanks around them ignored.
Entries entriesFromText(std::string_view text);

std::string digitsOf(const Entries& entries);
std::string hexOf(const Entries& entries);
std::optional<std::pair<int, int>> bornLiveOf(const Entries& entries);
std::optional<int> totalisticOf(const Entries& entries);
std::optional<int> storedOf(const Entries& entries);
std::optional<int> elementaryOf(const Entries& entries);

}  // namespace kesh::python
