#pragma once
// Each subcommand adds itself to the command line; when it is the one given, its callback
// leaves the work to do in `run`, which returns the exit status.
#include <functional>

#include "cli/common.h"

namespace kesh::cli {

void addEvolve(CLI::App& parent, std::function<int()>& run);
void addMeasure(CLI::App& parent, std::function<int()>& run);
void addTheory(CLI::App& parent, std::function<int()>& run);
void addDebruijn(CLI::App& parent, std::function<int()>& run);
void addBasins(CLI::App& parent, std::function<int()>& run);
void addSurvey(CLI::App& parent, std::function<int()>& run);
void addGallery(CLI::App& parent, std::function<int()>& run);
void addParticles(CLI::App& parent, std::function<int()>& run);

}  // namespace kesh::cli
