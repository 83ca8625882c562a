#pragma once
#include <cstdint>
#include <optional>
#include <string>

namespace kesh {

class RunFiles;

// Runs the program in a window: its exit status, or nullopt (with the reason in `error`) when
// no window can be opened.
std::optional<int> runWindow(uint32_t seed, RunFiles* files, std::string& error);

}  // namespace kesh
