#pragma once
// The filtered space-time diagram as a PNG: the background faded, each particle kind in a
// colour of its own (dark where a cell is 1, pale where it is 0), cells off the background in
// no particle black and cream.
#include <string>

#include "research/particle_report.h"

namespace kesh::research {

// Cells from ... to - 1 of the analysed rows of `rows`, one pixel a cell. Written to a temporary file
// and renamed; throws FormatError naming the file when it cannot be written.
void writeParticlePng(const std::string& path, const Diagram& rows, const ParticleReport& report, const TrackMap& map,
                      int from, int to);

}  // namespace kesh::research
