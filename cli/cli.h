#pragma once
// The research subcommands: kesh evolve | measure | theory | debruijn | survey | help.

namespace kesh::cli {

// True when argv[1] names a subcommand (then runCli takes the whole command line).
bool isSubcommand(const char* word);

// Exit 0 on success, 2 for a bad argument (one line on stderr naming it), 1 for a failure
// during the work, 130 for a survey stopped by a signal after writing its complete rows.
int runCli(int argc, char** argv);

}  // namespace kesh::cli
