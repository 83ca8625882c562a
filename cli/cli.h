#pragma once
// The research subcommands: kesh evolve | measure | theory | debruijn | basins | survey | help.

#include <string>
#include <vector>

namespace kesh::cli {

// True when argv[1] names a subcommand (then runCli takes the whole command line).
bool isSubcommand(const char* word);
// The subcommands' names, help included.
const std::vector<std::string>& subcommandNames();
// "unknown subcommand 'evolv'; did you mean 'evolve'?" (without the hint when nothing is near).
std::string unknownSubcommand(const std::string& word);

// Exit 0 on success, 2 for a bad argument (one line on stderr naming it), 1 for a failure
// during the work, 130 for work stopped by a signal (a survey after writing its complete rows).
int runCli(int argc, char** argv);

}  // namespace kesh::cli
