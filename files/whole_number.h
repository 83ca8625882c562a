#pragma once
// The one reader of whole numbers given from outside (options of the program, of every
// subcommand and of the Python module): decimal digits, a leading '-' only where the range
// has negative numbers; nothing else (no '+', blanks, exponent, hex, empty text), and nothing
// outside min ... max (an overflow included).
#include <charconv>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace kesh {

template <typename Number>
std::optional<Number> parseWholeNumber(std::string_view text, Number min, Number max) {
    const std::string_view digits = !text.empty() && text.front() == '-' && min < 0 ? text.substr(1) : text;
    if (digits.empty() || digits.find_first_not_of("0123456789") != std::string_view::npos) return std::nullopt;
    Number value{};
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size() || value < min || value > max) return std::nullopt;
    return value;
}

// What a refusal says of the range: "a whole number MIN ... MAX".
template <typename Number>
std::string wholeNumberRange(Number min, Number max) {
    return "a whole number " + std::to_string(min) + " ... " + std::to_string(max);
}

}  // namespace kesh
