#pragma once
// A space-time diagram as a small black-and-white PNG: cells in state 1 black.
#include <cstdint>
#include <string>
#include <vector>

namespace kesh::research {

// `cells` holds height rows of width cells (0 or 1). Written to a temporary file and renamed;
// throws std::runtime_error naming the file when it cannot be written.
void writeDiagramPng(const std::string& path, const std::vector<uint8_t>& cells, int width, int height);

}  // namespace kesh::research
