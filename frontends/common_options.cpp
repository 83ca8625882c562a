/*
 * Turns the shared command-line options into a CommonOptions, loads the files they name into
 * RunFiles, and holds the usage text and the messages for refused usage. The headless front-end
 * offers its arguments to takeCommonOption one by one and handles itself what comes back as
 * NotCommon. prepareRunFiles then reads the named files before the run, and reportRunProblems
 * prints what went wrong once it is over. Faults in options and files come back as text in an
 * error string, which leaves the caller to print it and choose the exit status.
 */
#include "frontends/common_options.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>

#include "files/atomic_file.h"
#include "files/closest_name.h"

namespace kesh {

// k moves only when a value is taken, so the caller's own loop step then lands on the next option.
// With NotCommon neither k nor options has changed, and the caller can read the same word itself.
OptionResult takeCommonOption(int argc, char** argv, int& k, CommonOptions& options, std::string& error) {
    const std::string option = argv[k];
    if (option == "--resume") {
        options.resume = true;
        return OptionResult::Taken;
    }
    // Points at the field that will take the value. It stays null for --seed alone, as any other
    // name has returned by the time a value is read.
    std::optional<std::string>* text = nullptr;
    if (option == "--rule") text = &options.rule;
    else if (option == "--line") text = &options.line;
    else if (option == "--session") text = &options.session;
    else if (option == "--record") text = &options.record;
    else if (option != "--seed") return OptionResult::NotCommon;
    if (k + 1 >= argc) {
        error = "option " + option + " needs a value";
        return OptionResult::Bad;
    }
    // The next word is the value whatever it looks like: after --rule, even a word beginning with
    // "--" is taken as the rule.
    const std::string value = argv[++k];
    if (!text) {
        // The number is read as uint32_t, so 4294967296 overflows and is refused, and "-1" is
        // refused because the range has no negative numbers. A later --seed replaces an earlier
        // one, unlike the options with text below.
        if (const auto seed = parseWholeNumber<uint32_t>(value, 0, 0xFFFFFFFFu)) {
            options.seed = *seed;
            return OptionResult::Taken;
        }
        error = "bad --seed: " + value + " (a whole number 0 ... 4294967295)";
        return OptionResult::Bad;
    }
    if (*text) {
        error = "option " + option + " given twice";
        return OptionResult::Bad;
    }
    *text = value;
    return OptionResult::Taken;
}

bool prepareRunFiles(const CommonOptions& options, bool keepSession, RunFiles& files, std::string& error) {
    // Both options end in giveSession, and a run starts from one session at most.
    if (options.resume && options.session) {
        error = "give one of --session and --resume";
        return false;
    }
    try {
        if (options.session) files.giveSession(*options.session);
        if (options.resume) {
            const std::string path = lastSessionPath();
            std::error_code missing;
            // With an error_code, exists returns false instead of throwing when the path cannot be
            // examined, so that case gets the same message as a missing file.
            if (path.empty() || !std::filesystem::exists(path, missing)) {
                error = "--resume: no session was kept" + (path.empty() ? std::string(" (no HOME)") : " at " + path) +
                        "; one is kept whenever kesh ends in a window or a terminal";
                return false;
            }
            files.giveSession(path);
        }
        if (options.rule) files.giveRule(*options.rule);
        if (options.line) files.giveLine(*options.line);
        // The record is opened last, so a FormatError from the session, the rule or the line ends
        // the preparation before the record file is touched.
        if (options.record) files.openRecord(*options.record);
    } catch (const FormatError& e) {
        error = e.what();
        return false;
    }
    // keepPath is set only for a run that keeps its session. Without a path, as when there is no
    // HOME, there is nothing to clear away.
    if (keepSession) {
        files.keepPath = lastSessionPath();
        // What a run killed while it kept its session left behind.
        if (!files.keepPath.empty()) removeStaleTemporaries(files.keepPath);
    }
    return true;
}

bool reportRunProblems(const RunFiles& files) {
    for (const auto& problem : files.problems()) std::fprintf(stderr, "kesh: %s\n", problem.c_str());
    return !files.problems().empty();
}

// runHeadless has a branch for each of these names except --text, which is its last else. A name
// added here without a branch there would be taken as the text dump's file.
bool isHeadlessOption(const std::string& option) {
    return option == "--keys" || option == "--keys-file" || option == "--png" || option == "--text" ||
           option == "--clock" || option == "--scale";
}

// Built at the first call and kept until the program ends, so the reference stays valid. The list
// is written by hand: a name added to takeCommonOption or isHeadlessOption must be added here too,
// or no hint will offer it.
const std::vector<std::string>& frontEndOptions() {
    static const std::vector<std::string> options = {
        "--window", "--terminal", "--headless", "--seed", "--rule", "--line", "--session", "--resume", "--record",
        "--help", "--version", "--keys", "--keys-file", "--png", "--text", "--clock", "--scale"};
    return options;
}

std::string unknownOption(const std::string& option) {
    // The hint is sought for the part before '=', so "--sed=5" is compared as "--sed", while the
    // message shows the word as it was typed. Without '=' the whole word is compared.
    return "unknown option: " + option + didYouMean(option.substr(0, option.find('=')), frontEndOptions());
}

// Returns the status so that a caller can print and leave in one statement, as runHeadless does.
int refuseUsage(const std::string& message) {
    std::fprintf(stderr, "kesh: %s (kesh --help shows the usage)\n", message.c_str());
    return 2;
}

// The three pieces are joined when compiled, so KESH_VERSION has to be a string literal.
const char* versionText() { return "kesh " KESH_VERSION "\n"; }

const char* usageText() {
    return R"(usage: kesh [--window | --terminal] [OPTIONS]
       kesh --headless (--keys SCRIPT | --keys-file FILE) [--png FILE]
            [--text FILE] [--clock "YYYY-MM-DD HH:MM:SS"] [--scale N] [OPTIONS]

A workbench for one-dimensional cellular automata. Without a choice kesh
opens a window where there is a display, else runs in the terminal when
standard input and output are one.

Front-ends:
  --window           a window (SDL2)
  --terminal         this terminal (at least 80x25)
  --headless         no display: keys from a script, dumps of the screen
Options of every front-end:
  --seed N           seed of the random generator, 0 ... 4294967295 (1)
  --rule RULE|FILE   the rule to start with: 512 digits 0/1, 128 hex
                     digits, B3/S23, T-992, #1 ... #4, E110, or a rule file
  --line LINE|FILE   the line to start with: cells 0 1 . (repeated to fill
                     the ring), random:DENSITY:SEED, or a line file
  --session FILE     start from a saved session
  --resume           start from the session kept when kesh last ended in a
                     window or a terminal ($XDG_STATE_HOME/kesh/last-session)
  --record FILE      append every number the workbench and the de Bruijn
                     menu print to FILE, one JSON line per command
  --help, --version
Headless only:
  --keys SCRIPT      each character is its key; tokens: {Enter} {Esc}
                     {Backspace} {Tab} {Up} {Down} {Left} {Right}
                     {Ctrl-Left} {Ctrl-Right} {Ctrl-J} {Ctrl-K} {Ctrl-L}
                     {Brace} (a "{"), {key:N} (code 0 ... 255), {ahead} (the
                     next key typed ahead), {png:FILE} {text:FILE} (the
                     screen when the program next waits for a key)
  --keys-file FILE   the script from a file, pipe or terminal (line breaks
                     ignored; at most 64 MB)
  --png FILE         the screen at the end as PNG, --scale N (1 ... 16) times
  --text FILE        the screen at the end as text
  --clock TIME       the time the workbench's date line shows
Keys of the main menu, the workbench and the de Bruijn menu: Ctrl-S saves
the session, the rule or the line in the current folder; Ctrl-O loads a file
by name (main menu and workbench). F1 in any menu shows its keys.
Research subcommands, without a screen (kesh help SUBCOMMAND for each):
  kesh evolve | measure | theory | debruijn | basins | survey ...
Exit status: 0 done, 1 a failure while running, 2 bad usage or no way to run.
)";
}

}  // namespace kesh
