#pragma once
// The one reader of densities given from outside (--density, random:D:S lines, random:N:D
// rule sets, the Python module's density=): a fraction 0 ... 1 with a decimal point (0.5,
// .25, 1.0), or whole thousandths 0 ... 1000 (500). Kept in thousandths, as the random lines
// and rules are drawn, so a fraction finer than 0.001 is refused rather than rounded.
#include <optional>
#include <string>
#include <string_view>

namespace kesh {

std::optional<int> parseDensity(std::string_view text);

// What a refusal says a density is.
inline const char* densityForms() { return "a fraction 0 ... 1 in steps of 0.001 (0.5) or thousandths 0 ... 1000 (500)"; }

}  // namespace kesh
