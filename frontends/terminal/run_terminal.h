#pragma once
#include <cstdint>
#include <optional>
#include <string>

namespace kesh {

class RunFiles;

// Runs the program in the terminal on standard input and output: its exit status, or nullopt
// (with the reason in `error`) when they are not a terminal.
std::optional<int> runTerminal(uint32_t seed, RunFiles* files, std::string& error);

}  // namespace kesh
