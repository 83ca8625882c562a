/*
 * Turns a density's text into whole thousandths from 0 to 1000, or into nothing when the text fits
 * neither form.
 */
#include "files/density.h"

#include "files/whole_number.h"

namespace kesh {

std::optional<int> parseDensity(std::string_view text) {
    const std::size_t point = text.find('.');
    // Without a point the text counts thousandths: 1 is 0.001, while "1." is the full 1000.
    if (point == std::string_view::npos) return parseWholeNumber<int>(text, 0, 1000);
    const std::string_view whole = text.substr(0, point), fraction = text.substr(point + 1);
    if ((whole.empty() && fraction.empty()) || whole.size() > 1 || whole.find_first_not_of("01") != std::string_view::npos ||
        fraction.find_first_not_of("0123456789") != std::string_view::npos)
        return std::nullopt;
    // Digits beyond the third must be zeros: 0.5000 is 500 thousandths, 0.0005 none.
    if (fraction.size() > 3 && fraction.find_first_not_of('0', 3) != std::string_view::npos) return std::nullopt;
    int mils = 0;
    // Missing digits count as zeros, so .25 gives 250; 1.001 comes to 1001 and is refused below.
    for (std::size_t k = 0; k < 3; ++k) mils = mils * 10 + (k < fraction.size() ? fraction[k] - '0' : 0);
    const int value = (whole == "1" ? 1000 : 0) + mils;
    if (value > 1000) return std::nullopt;
    return value;
}

}  // namespace kesh
