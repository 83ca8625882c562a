#pragma once
// Each subcommand adds itself to the command line; when it is the one given, its callback
// leaves the work to do in `run`, which returns the exit status.
#include <functional>
#include <memory>

#include "cli/common.h"

namespace kesh::cli {

// The command line of every subcommand, as kesh help shows it (and the man page and the shell
// completion, made from it). The subcommand parsed leaves its work in `run`.
std::unique_ptr<CLI::App> subcommandApp(std::function<int()>& run);

void addEvolve(CLI::App& parent, std::function<int()>& run);
void addMeasure(CLI::App& parent, std::function<int()>& run);
void addTheory(CLI::App& parent, std::function<int()>& run);
void addDebruijn(CLI::App& parent, std::function<int()>& run);
void addBasins(CLI::App& parent, std::function<int()>& run);
void addSurvey(CLI::App& parent, std::function<int()>& run);
void addGallery(CLI::App& parent, std::function<int()>& run);
void addParticles(CLI::App& parent, std::function<int()>& run);

}  // namespace kesh::cli
