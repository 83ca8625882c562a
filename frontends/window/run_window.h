#pragma once
#include <cstdint>
#include <optional>
#include <string>

namespace kesh {

// Runs the program in a window: its exit status, or nullopt (with the reason in `error`) when
// no window can be opened.
std::optional<int> runWindow(uint32_t seed, std::string& error);

}  // namespace kesh
