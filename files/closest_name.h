#pragma once
// "Did you mean" for a name that is none of the known ones: the known name nearest to it.
#include <string>
#include <string_view>
#include <vector>

namespace kesh {

// The known name closest to `given` (edits of one letter: insert, delete, change, swap two
// neighbours; case ignored), or "" when none is near enough to be what was meant.
std::string closestName(std::string_view given, const std::vector<std::string>& known);

// "; did you mean 'NAME'?" for the closest name, or "" when there is none.
std::string didYouMean(std::string_view given, const std::vector<std::string>& known);

}  // namespace kesh
