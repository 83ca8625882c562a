#pragma once
// What the subcommands share: the rule and line options, refusal of bad arguments, and the
// records they print as CSV or JSON lines.
#include <CLI/CLI.hpp>

#include <array>
#include <optional>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "debruijn/progress.h"
#include "files/atomic_file.h"
#include "files/text_file.h"
#include "files/whole_number.h"
#include "research/survey_row.h"
#include "state/program_state.h"

namespace kesh::cli {

// A bad argument found after parsing: the message names it; the command exits 2.
struct BadArgument : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// The check of every whole-number option: parseWholeNumber's digits, within min ... max, so that
// an empty value, a sign, an overflow or 1e3 is refused with one line rather than read as
// something else.
template <typename Number>
CLI::Validator wholeNumber(Number min, Number max) {
    return CLI::Validator(
        [min, max](std::string& text) {
            return parseWholeNumber<Number>(text, min, max) ? std::string() : quotedText(text) + " is not " + wholeNumberRange(min, max);
        },
        "[" + std::to_string(min) + " - " + std::to_string(max) + "]");
}

// An option's help with its default, the value the option holds before the command line is read.
inline std::string withDefault(const std::string& help, long long value) {
    return help + " (default " + std::to_string(value) + ")";
}

// The check of every --density: a fraction 0.5 or thousandths 500 (files/density.h), turned
// into the thousandths the option holds.
CLI::Validator densityValue();

// How each rule of a set is run (kesh survey, kesh gallery): --generations, --window, --density,
// --seed and --ring, and the --threads that share the rules.
struct RuleRunOptions {
    int threads = 0;
    int generations = research::SurveySettings{}.evolution.generations;
    int window = research::SurveySettings{}.evolution.window;
    int density = research::SurveySettings{}.density;
    uint64_t seed = research::SurveySettings{}.seed;
    int ring = research::SurveySettings{}.ring;
    void addThreads(CLI::App& app);
    void add(CLI::App& app);  // all but --threads and --ring
    void addRing(CLI::App& app, const std::string& help);
    research::SurveySettings settings() const;
    int threadCount() const;  // --threads, or every core
};

// --rule R: any rule text of the rule files (512 digits, 128 hex digits, B3/S23, T-992, #3,
// E110) or the name of a rule file.
struct RuleOption {
    std::string text;
    void add(CLI::App& app);
    RuleText rule() const;  // throws BadArgument
};

// --line L (a line text or file) or --density P with --seed N (a random line from the
// program's generator seeded with N), the geometry --dn, --co, and the ring's length --ring.
struct LineOptions {
    std::string line;
    int density = research::SurveySettings{}.density;
    uint32_t seed = static_cast<uint32_t>(research::SurveySettings{}.seed);
    int dn = research::SurveySettings{}.evolution.dn;
    int co = research::SurveySettings{}.evolution.co;
    int ringLength = research::SurveySettings{}.ring;
    void add(CLI::App& app);
    std::array<uint8_t, RING_SIZE> cells() const;  // throws BadArgument
    // The line on a ring of --ring cells (one dimension, in place): the random line's first
    // draws, or a given line's first cells. Throws BadArgument.
    std::vector<uint8_t> ringCells() const;
};

// A flat record, key by key in order: one CSV row under a header, or one JSON object.
class Record {
public:
    void number(const std::string& key, double value);
    void integer(const std::string& key, long long value);
    void boolean(const std::string& key, bool value);  // JSON true/false, CSV 1/0
    void text(const std::string& key, const std::string& value);
    void raw(const std::string& key, const std::string& json, const std::string& csv);
    std::string csvHeader() const;
    std::string csvRow() const;
    std::string json() const;

private:
    struct Field {
        std::string key, json, csv;
    };
    std::vector<Field> fields_;
};

// -o FILE or standard output, opened before any work so that an unwritable path is refused.
// A file appears whole at finish() or not at all (see files/atomic_file.h); standard output
// gets whole lines only, so a run stopped or killed ends it on a whole line.
// All of `text` into `fd`, a short write (a full disk) carried on, never left half; throws
// std::runtime_error "FAILURE: reason".
void writeWhole(int fd, std::string_view text, const char* failure);

class Output {
public:
    void open(const std::string& path);  // "" or "-": standard output; throws BadArgument
    void write(const std::string& text);
    // Everything written out; throws when it could not be (a full disk).
    void finish();
    // Unfinished (an error on the way): a file is dropped, standard output gets its whole lines.
    ~Output();

private:
    void writeLines(bool all);
    std::optional<AtomicFile> file_;
    std::string pending_;  // standard output's text not yet written
};

// A number in the JSON and CSV texts: the shortest text that reads back as the same double.
std::string realText(double value);

// --cells FROM:TO, cells FROM ... TO-1 of a ring of `ring` cells ("" the whole ring); throws
// BadArgument.
void parseStretch(const std::string& text, int ring, int& from, int& to);

}  // namespace kesh::cli
