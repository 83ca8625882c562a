#pragma once
// The options every front-end takes, parsed once for all three, and the usage text.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "app/run_files.h"
#include "files/whole_number.h"

namespace kesh {

struct CommonOptions {
    uint32_t seed = 1;
    std::optional<std::string> rule, line, session, record;
    bool resume = false;
};

enum class OptionResult { Taken, NotCommon, Bad };

// The option at argv[k] (and its value, k advanced past it) when it is a common one; on Bad,
// `error` says what is wrong.
OptionResult takeCommonOption(int argc, char** argv, int& k, CommonOptions& options, std::string& error);

// The files the options name, read into `files` before the run. keepSession: keep the session
// at the end of the run (the interactive front-ends). False with `error` naming the file, the
// line and the fault.
bool prepareRunFiles(const CommonOptions& options, bool keepSession, RunFiles& files, std::string& error);

// Says on stderr what went wrong with the run's files (the record, the kept session), once
// the screen is given back; true when anything did, and such a run ends with status 1.
bool reportRunProblems(const RunFiles& files);

// The options only --headless takes.
bool isHeadlessOption(const std::string& option);

// Every option of the front-ends, as kesh --help lists them.
const std::vector<std::string>& frontEndOptions();
// "unknown option: --widow; did you mean '--window'?" (without the hint when nothing is near).
std::string unknownOption(const std::string& option);

// One line on stderr, "kesh: ...", with the pointer to --help; returns the exit status 2.
int refuseUsage(const std::string& message);

const char* usageText();
const char* versionText();

}  // namespace kesh
