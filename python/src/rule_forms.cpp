/*
 * Converts between a rule's 512 entries and its other forms. The entries hold the numbers 0 and 1
 * while the program's rule functions work on the characters '0' and '1', so conversions pass
 * through entriesOf and digitsFrom; only the embedding of a smaller table works on entries
 * directly. Stored and elementary rules are recognised by building the candidate rule and
 * comparing all its entries.
 */
#include "python/src/rule_forms.h"

#include <bit>
#include <stdexcept>

#include "files/rule_format.h"
#include "rules/rule_conversions.h"

namespace kesh::python {

namespace {

Entries entriesOf(const RuleDigits& digits) {
    Entries entries;
    // Any character but '1' becomes 0, so the entries are 0 or 1 whatever the digits hold.
    for (int k = 0; k < RULE_SIZE; ++k) entries[k] = digits[k] == '1' ? 1 : 0;
    return entries;
}

RuleDigits digitsFrom(const Entries& entries) {
    RuleDigits digits;
    // This relies on entries being 0 or 1; a larger value would give some other character.
    for (int k = 0; k < RULE_SIZE; ++k) digits[k] = static_cast<char>('0' + entries[k]);
    return digits;
}

std::array<char, 9> digitRow(int number) {
    std::array<char, 9> row;
    // The lowest bit comes first, so that place k stands for a count of k: 12 gives 001100000.
    // Bits above the ninth are ignored.
    for (int k = 0; k < 9; ++k) row[k] = static_cast<char>('0' + ((number >> k) & 1));
    return row;
}

}  // namespace

Entries entriesFromText(std::string_view text, const std::string& source) {
    return entriesOf(parseRuleText(text, source).ruleText);
}

Entries entriesFromFile(const std::string& path) { return entriesOf(readRuleFile(path).ruleText); }

Entries entriesFromBornLive(int born, int live) {
    RuleDigits digits;
    ruleFromBornLive(BornLiveRows{digitRow(born), digitRow(live)}, digits);
    return entriesOf(digits);
}

Entries entriesFromTotalistic(int number) {
    TotalDigits total;
    totalisticFromNumber(number, total);
    RuleDigits digits;
    ruleFromTotalistic(total, digits);
    return entriesOf(digits);
}

namespace {

// The short texts of the command line, so that these are the very rules it reads.
Entries entriesFromShortText(char form, int number, const std::string& source) {
    std::string text = std::to_string(number);
    text.insert(text.begin(), form);
    return entriesFromText(text, source);
}

}  // namespace

Entries entriesFromStored(int number) { return entriesFromShortText('#', number, "stored rule"); }

Entries entriesFromElementary(int number) { return entriesFromShortText('E', number, "elementary rule"); }

Entries entriesFromEmbedded(std::span<const uint8_t> table) {
    const auto size = table.size();
    // A size must be an odd power of two. 16 is a single bit but has four trailing zeros, so it is
    // refused, as are 0 and 1.
    if (size < 2 || size > RULE_SIZE || !std::has_single_bit(size) || std::countr_zero(size) % 2 == 0)
        throw std::invalid_argument("a rule of radius r has 2, 8, 32, 128 or 512 entries (2^(2r+1)), not " +
                                    std::to_string(size));
    // With 8 entries there are three trailing zeros, so the radius is 1 and the shift 3. Entry 40
    // (000101000) then reads table[5], and so does entry 41, as the shift and the mask drop the
    // outer cells. With 512 entries the shift is 0 and the table is copied as it stands.
    const int radius = (std::countr_zero(size) - 1) / 2;
    const int shift = 4 - radius;
    Entries entries;
    for (int k = 0; k < RULE_SIZE; ++k) entries[k] = table[(k >> shift) & (size - 1)];
    return entries;
}

std::string digitsOf(const Entries& entries) { return ruleToDigits(digitsFrom(entries)); }

std::string hexOf(const Entries& entries) { return ruleToHex(digitsFrom(entries)); }

std::string shortTextOf(const Entries& entries) { return ruleName(digitsFrom(entries)); }

std::optional<std::pair<int, int>> bornLiveOf(const Entries& entries) {
    const RuleDigits digits = digitsFrom(entries);
    if (!isBornLiveForm(digits)) return std::nullopt;
    BornLiveRows rows;
    bornLiveFromRule(digits, rows);
    return std::pair{digitRowNumber(rows[0]), digitRowNumber(rows[1])};
}

std::optional<int> totalisticOf(const Entries& entries) {
    const RuleDigits digits = digitsFrom(entries);
    if (!isTotalisticForm(digits)) return std::nullopt;
    TotalDigits total;
    totalisticFromRule(digits, total);
    return digitRowNumber(total);
}

std::optional<int> storedOf(const Entries& entries) {
    // Each candidate is built anew from its text, so a call may parse all the stored rules before
    // it gives up.
    for (int k = 1; k <= STORED_RULE_COUNT; ++k)
        if (entriesFromStored(k) == entries) return k;
    return std::nullopt;
}

// The entry of each of the eight middle-cell patterns with the outer cells 0, checked by
// building the elementary rule of those eight.
std::optional<int> elementaryOf(const Entries& entries) {
    int number = 0;
    // The three middle cells are bits 3 to 5 of the index, so entry 8 gives bit 1 of the number
    // and entry 56 gives bit 7.
    for (int m = 0; m < 8; ++m) number |= entries[m << 3] << m;
    if (entriesFromElementary(number) != entries) return std::nullopt;
    return number;
}

}  // namespace kesh::python
