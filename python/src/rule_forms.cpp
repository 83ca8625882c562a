#include "python/src/rule_forms.h"

#include <bit>
#include <memory>
#include <stdexcept>

#include "rules/rule_tables.h"

namespace kesh::python {

namespace {

constexpr int HEX_DIGITS = RULE_SIZE / 4;

[[noreturn]] void refuse(const std::string& message) { throw std::invalid_argument(message); }

void requireRange(long long value, long long low, long long high, const char* what) {
    if (value < low || value > high)
        refuse(std::string(what) + " is " + std::to_string(low) + " ... " + std::to_string(high) + ", not " +
               std::to_string(value));
}

// The rule functions of the program work on its state record; a rule's entries go through one.
Entries entriesOf(const ProgramState& state) {
    Entries entries;
    for (int k = 0; k < RULE_SIZE; ++k) entries[k] = state.ruleText[k] == '1' ? 1 : 0;
    return entries;
}

std::unique_ptr<ProgramState> freshState() { return std::make_unique<ProgramState>(); }

int hexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

std::string_view trimmed(std::string_view text) {
    const auto first = text.find_first_not_of(" \t\r\n");
    if (first == std::string_view::npos) return {};
    const auto last = text.find_last_not_of(" \t\r\n");
    return text.substr(first, last - first + 1);
}

// The neighbourhood with `ones` 1s among the eight outer cells (leftmost first) and the centre
// as given: one representative of each born/live class.
int outerRepresentative(int ones, int centre) {
    int index = centre << CENTRE_BIT;
    for (int bit = 8; bit >= 0 && ones > 0; --bit) {
        if (bit == CENTRE_BIT) continue;
        index |= 1 << bit;
        --ones;
    }
    return index;
}

}  // namespace

Entries entriesFromDigits(std::string_view digits) {
    digits = trimmed(digits);
    if (digits.size() != RULE_SIZE)
        refuse("a rule has 512 entries, not " + std::to_string(digits.size()));
    Entries entries;
    for (int k = 0; k < RULE_SIZE; ++k) {
        if (digits[k] != '0' && digits[k] != '1')
            refuse("rule entry " + std::to_string(k) + " is not 0 or 1");
        entries[k] = static_cast<uint8_t>(digits[k] - '0');
    }
    return entries;
}

// Hex digit j holds entries 4j ... 4j+3, entry 4j as its highest bit: the 512 digits read as
// one binary number, four at a time.
Entries entriesFromHex(std::string_view hex) {
    hex = trimmed(hex);
    if (hex.size() != HEX_DIGITS) refuse("a rule in hex has 128 digits, not " + std::to_string(hex.size()));
    Entries entries;
    for (int j = 0; j < HEX_DIGITS; ++j) {
        const int value = hexValue(hex[j]);
        if (value < 0) refuse("character " + std::to_string(j + 1) + " of the hex rule is not a hex digit");
        for (int b = 0; b < 4; ++b) entries[4 * j + b] = static_cast<uint8_t>((value >> (3 - b)) & 1);
    }
    return entries;
}

Entries entriesFromBornLive(long long born, long long live) {
    requireRange(born, 0, 511, "a born number");
    requireRange(live, 0, 511, "a live number");
    auto state = freshState();
    for (int c = 0; c < 9; ++c) {
        state->bornLive[0][c] = static_cast<char>('0' + ((born >> c) & 1));
        state->bornLive[1][c] = static_cast<char>('0' + ((live >> c) & 1));
    }
    ruleFromBornLive(*state);
    return entriesOf(*state);
}

Entries entriesFromTotalistic(long long number) {
    requireRange(number, 0, 1023, "a totalistic number");
    auto state = freshState();
    totalisticFromNumber(*state, static_cast<int>(number));
    ruleFromTotalistic(*state);
    return entriesOf(*state);
}

Entries entriesFromStored(long long number) {
    requireRange(number, 1, 4, "a stored rule");
    auto state = freshState();
    loadStoredRule(*state, static_cast<int>(number - 1));
    ruleFromBornLive(*state);
    return entriesOf(*state);
}

Entries entriesFromElementary(long long number) {
    requireRange(number, 0, 255, "an elementary rule");
    Entries entries;
    for (int k = 0; k < RULE_SIZE; ++k) entries[k] = static_cast<uint8_t>((number >> ((k >> 3) & 7)) & 1);
    return entries;
}

Entries entriesFromEmbedded(std::span<const uint8_t> table) {
    const auto size = table.size();
    if (size < 2 || size > RULE_SIZE || !std::has_single_bit(size) || std::countr_zero(size) % 2 == 0)
        refuse("a rule of radius r has 2, 8, 32, 128 or 512 entries (2^(2r+1)), not " + std::to_string(size));
    for (size_t k = 0; k < size; ++k)
        if (table[k] > 1) refuse("rule entry " + std::to_string(k) + " is not 0 or 1");
    const int radius = (std::countr_zero(size) - 1) / 2;
    const int shift = 4 - radius;
    Entries entries;
    for (int k = 0; k < RULE_SIZE; ++k) entries[k] = table[(k >> shift) & (size - 1)];
    return entries;
}

Entries entriesFromText(std::string_view text) {
    text = trimmed(text);
    if (text.size() == HEX_DIGITS) return entriesFromHex(text);
    if (text.size() == RULE_SIZE) return entriesFromDigits(text);
    refuse("a rule is 512 digits 0/1 or 128 hex digits, not " + std::to_string(text.size()) + " characters");
}

std::string digitsOf(const Entries& entries) {
    std::string digits(RULE_SIZE, '0');
    for (int k = 0; k < RULE_SIZE; ++k) digits[k] = static_cast<char>('0' + entries[k]);
    return digits;
}

std::string hexOf(const Entries& entries) {
    static constexpr char DIGITS[] = "0123456789abcdef";
    std::string hex(HEX_DIGITS, '0');
    for (int j = 0; j < HEX_DIGITS; ++j) {
        int value = 0;
        for (int b = 0; b < 4; ++b) value = 2 * value + entries[4 * j + b];
        hex[j] = DIGITS[value];
    }
    return hex;
}

// Each form is read off one representative entry per class and then checked by building it.
std::optional<std::pair<int, int>> bornLiveOf(const Entries& entries) {
    int born = 0, live = 0;
    for (int c = 0; c < 9; ++c) {
        born |= entries[outerRepresentative(c, 0)] << c;
        live |= entries[outerRepresentative(c, 1)] << c;
    }
    if (entriesFromBornLive(born, live) != entries) return std::nullopt;
    return std::pair{born, live};
}

std::optional<int> totalisticOf(const Entries& entries) {
    int number = 0;
    for (int ones = 0; ones <= 9; ++ones) number |= entries[(1 << ones) - 1] << ones;
    if (entriesFromTotalistic(number) != entries) return std::nullopt;
    return number;
}

std::optional<int> storedOf(const Entries& entries) {
    for (int k = 1; k <= 4; ++k)
        if (entriesFromStored(k) == entries) return k;
    return std::nullopt;
}

std::optional<int> elementaryOf(const Entries& entries) {
    int number = 0;
    for (int m = 0; m < 8; ++m) number |= entries[m << 3] << m;
    if (entriesFromElementary(number) != entries) return std::nullopt;
    return number;
}

}  // namespace kesh::python
