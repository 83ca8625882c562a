/*
 * Turns option text into checked values, settings and cells, and carries results out as records
 * and lines of text. Checks happen at two times: validators refuse a single option during the
 * parse, while rule(), cells(), ringCells() and parseStretch load or combine values and throw
 * BadArgument once the work has begun. For results, a Record holds each value in its JSON and its
 * CSV form, and the text goes through an Output: open, any number of writes, then finish. The
 * Output's destructor covers a run that throws before finish.
 */
#include "cli/common.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>

#include <pthread.h>
#include <signal.h>
#include <unistd.h>

#include <nlohmann/json.hpp>

#include "files/density.h"
#include "files/format_error.h"
#include "files/line_format.h"
#include "files/rule_format.h"
#include "line/random_cells.h"
#include "evolve/bit_ring.h"
#include "research/survey_row.h"
#include "research/survey_run.h"
#include "state/random.h"

namespace kesh::cli {

// The text is rewritten in place, 0.5 to 500, before CLI11 converts it to the option's int. It
// must be attached with transform(): check() discards a validator's changes. An empty string
// returned means accepted.
CLI::Validator densityValue() {
    return CLI::Validator(
        [](std::string& text) {
            const std::optional<int> mils = parseDensity(text);
            if (!mils) return quotedText(text) + " is not " + densityForms();
            text = std::to_string(*mils);
            return std::string();
        },
        "[0 - 1]");
}

void RuleOption::add(CLI::App& app) {
    app.add_option("--rule", text, "the rule: 512 digits, 128 hex digits, B3/S23, T-992, #1 ... #4, E110, or a rule file")
        ->required();
}

// Nothing is cached: each call loads the argument again.
RuleText RuleOption::rule() const {
    try {
        return loadRuleArgument(text, "--rule").ruleText;
    } catch (const FormatError& e) {
        throw BadArgument(e.what());
    }
}

void RuleRunOptions::addThreads(CLI::App& app) {
    app.add_option("--threads", threads, "threads (default: every core this process may use, as its CPU affinity and cgroup quota allow)")->check(wholeNumber(1, research::MAX_THREADS));
}

void RuleRunOptions::add(CLI::App& app) {
    app.add_option("--generations", generations, withDefault("generations evolved for each rule", generations))
        ->check(wholeNumber(1, research::MAX_GENERATIONS));
    app.add_option("--window", window, withDefault("the last so many generations measured", window))
        ->check(wholeNumber(1, research::MAX_GENERATIONS));
    app.add_option("--density", density, "density of each rule's random line: a fraction, or thousandths (default 0.5)")
        ->transform(densityValue())
        ->type_name("DENSITY");
    // The type is spelled out because 0 and UINT64_MAX would deduce two different Numbers.
    app.add_option("--seed", seed, withDefault("seed of the random lines and random rules", static_cast<long long>(seed)))
        ->check(wholeNumber<uint64_t>(0, UINT64_MAX));
}

void RuleRunOptions::addRing(CLI::App& app, const std::string& help) {
    app.add_option("--ring", ring, help)->check(wholeNumber(MIN_RING, MAX_RING));
}

// Fields not set here, such as evolution.dn, evolution.co and basinLength, keep the defaults of
// SurveySettings.
research::SurveySettings RuleRunOptions::settings() const {
    research::SurveySettings s;
    s.seed = seed;
    s.density = density;
    s.evolution.generations = generations;
    s.evolution.window = window;
    s.ring = ring;
    return s;
}

// 0 stands for "not given"; the check on --threads starts at 1, so it cannot be typed.
int RuleRunOptions::threadCount() const {
    return threads > 0 ? threads : research::everyCore();
}

// --line is added first because --density and --seed need its pointer for excludes(): either of
// them beside --line is refused during the parse.
void LineOptions::add(CLI::App& app) {
    auto* lineOption = app.add_option("--line", line, "the line: cells '0' '1' '.', random:DENSITY:SEED, or a line file");
    app.add_option("--density", density, "density of a random line: a fraction, or thousandths (default 0.5)")
        ->transform(densityValue())
        ->type_name("DENSITY")
        ->excludes(lineOption);
    app.add_option("--seed", seed, withDefault("seed of the program's generator for the random line", seed))
        ->check(wholeNumber<uint32_t>(0, 0xFFFFFFFFu))
        ->excludes(lineOption);
    app.add_option("--dn", dn, withDefault("geometry: 1 ring, 2 Moore 128x128, 3 three-, 4 four-dimensional, 7 von Neumann", dn))
        ->check(wholeNumber(1, 7));
    app.add_option("--co", co, withDefault("write-back of the ring: 1 in place, 0 and 2 ... 6 scattered", co))
        ->check(wholeNumber(0, 6));
    app.add_option("--ring", ringLength,
                   "cells of the ring (default " + std::to_string(ringLength) + ", as the workbench; " + std::to_string(MIN_RING) + " ... " +
                       std::to_string(MAX_RING) + "; other lengths take --dn 1 --co 1)")
        ->check(wholeNumber(MIN_RING, MAX_RING));
}

// Refuses every geometry but --dn 1 --co 1 whatever the ring's length, so callers with another
// geometry need cells().
std::vector<uint8_t> LineOptions::ringCells() const {
    if (dn != 1 || co != 1) throw BadArgument("a ring other than 16384 cells takes --dn 1 --co 1");
    if (!line.empty()) {
        // Without this check the copy below would run past the end of the RING_SIZE array.
        if (ringLength > RING_SIZE) throw BadArgument("--line gives 16384 cells: a longer --ring takes a random line");
        const std::array<uint8_t, RING_SIZE> given = cells();
        return {given.begin(), given.begin() + ringLength};
    }
    std::vector<uint8_t> drawn(static_cast<size_t>(ringLength));
    // Seeded afresh at each call, so a second call does not carry on from the first one's draws.
    Random random(seed);
    randomCells(drawn.data(), ringLength, random, density);
    return drawn;
}

std::array<uint8_t, RING_SIZE> LineOptions::cells() const {
    std::array<uint8_t, RING_SIZE> ring{};
    if (!line.empty()) {
        try {
            const RingCells given = loadLineArgument(line, "--line");
            std::copy(given.begin(), given.end(), ring.begin());
        } catch (const FormatError& e) {
            throw BadArgument(e.what());
        }
        return ring;
    }
    Random random(seed);
    randomCells(ring.data(), RING_SIZE, random, density);
    return ring;
}

std::string realText(double value) {
    // NaN is tested before the sign: it compares false with 0 and would otherwise come out as
    // "-inf".
    if (!std::isfinite(value)) return std::isnan(value) ? "nan" : (value > 0 ? "inf" : "-inf");
    return research::real(value);
}

namespace {

// Control characters escaped too, and a byte that is not UTF-8 replaced: the line stays JSON.
std::string jsonString(const std::string& s) {
    // The default error handler would throw on such a byte. An indent of -1 keeps the text on one
    // line, and false leaves non-ASCII letters unescaped.
    return nlohmann::json(s).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

}  // namespace

void Record::number(const std::string& key, double value) {
    const std::string text = realText(value);
    // JSON has no NaN or infinity: they are null there.
    fields_.push_back({key, std::isfinite(value) ? text : "null", text});
}

void Record::integer(const std::string& key, long long value) {
    fields_.push_back({key, std::to_string(value), std::to_string(value)});
}

void Record::boolean(const std::string& key, bool value) {
    fields_.push_back({key, value ? "true" : "false", value ? "1" : "0"});
}

void Record::text(const std::string& key, const std::string& value) { fields_.push_back({key, jsonString(value), value}); }

// Both texts are taken as they are, so the caller must pass valid JSON.
void Record::raw(const std::string& key, const std::string& json, const std::string& csv) {
    fields_.push_back({key, json, csv});
}

// Header and row follow the order in which fields were added; records printed under one header
// must add the same keys in the same order.
std::string Record::csvHeader() const {
    std::vector<std::string> keys;
    for (const Field& f : fields_) keys.push_back(f.key);
    return research::csvLine(keys);
}

std::string Record::csvRow() const {
    std::vector<std::string> values;
    for (const Field& f : fields_) values.push_back(f.csv);
    return research::csvLine(values);
}

// A record with period 2 and shift 0 gives {"period": 2, "shift": 0} and a newline, the line end
// that Output looks for. A key added twice appears twice.
std::string Record::json() const {
    std::string line = "{";
    for (size_t k = 0; k < fields_.size(); ++k) line += (k ? ", " : "") + jsonString(fields_[k].key) + ": " + fields_[k].json;
    return line + "}\n";
}

void Output::open(const std::string& path) {
    // file_ stays empty for standard output, which is how write, finish and the destructor tell
    // the two apart.
    if (path.empty() || path == "-") return;
    try {
        file_.emplace(path);
    } catch (const FormatError& e) {
        throw BadArgument(e.what());
    }
}

void Output::write(const std::string& text) {
    if (file_) {
        file_->write(text);
        return;
    }
    constexpr std::size_t BATCH = 64 << 10;
    pending_ += text;
    // Text gathers until it reaches 65536 bytes, then its whole lines go out in one batch.
    if (pending_.size() >= BATCH) writeLines(false);
}

void Output::writeLines(bool all) {
    // "a\nbc" has its last newline at 1, so end is 2: "a\n" is written and "bc" stays pending.
    // With no newline, rfind gives npos, which plus 1 wraps to 0, and nothing is written yet.
    const std::size_t end = all ? pending_.size() : pending_.rfind('\n') + 1;
    // A signal that ends the program waits for the write to end: a fatal one could cut it short.
    sigset_t ending, earlier;
    sigemptyset(&ending);
    for (const int signal : {SIGINT, SIGTERM, SIGHUP, SIGPIPE}) sigaddset(&ending, signal);
    pthread_sigmask(SIG_BLOCK, &ending, &earlier);
    // The destructor puts the mask back even when writeWhole throws. It restores the earlier mask
    // rather than unblocking the four signals, so one the caller had blocked stays blocked.
    struct Unblock {
        sigset_t* earlier;
        ~Unblock() { pthread_sigmask(SIG_SETMASK, earlier, nullptr); }
    } unblock{&earlier};
    writeWhole(STDOUT_FILENO, std::string_view(pending_).substr(0, end), "cannot write the standard output");
    pending_.erase(0, end);
}

void writeWhole(int fd, std::string_view text, const char* failure) {
    size_t done = 0;
    while (done < text.size()) {
        const ssize_t n = ::write(fd, text.data() + done, text.size() - done);
        // Interrupted before any byte was written: the same call is made again.
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) throw std::runtime_error(std::string(failure) + ": " + std::strerror(errno));
        done += static_cast<size_t>(n);
    }
}

// Passing true also writes a last line that lacks its newline, which the destructor would leave
// out.
void Output::finish() {
    if (file_) file_->commit();
    else writeLines(true);
}

Output::~Output() {
    // After a successful finish() nothing is pending, so this returns at once.
    if (file_ || pending_.empty()) return;
    // An exception leaving a destructor would terminate the program.
    try {
        writeLines(false);
    } catch (const std::exception&) {
        // The error that ended the run is the one to report.
    }
}

// "10:20" gives from 10 and to 20, ten cells. Both outputs are set to the whole ring before any
// check, so they are overwritten even when this throws.
void parseStretch(const std::string& text, int ring, int& from, int& to) {
    from = 0;
    to = ring;
    if (text.empty()) return;
    const size_t colon = text.find(':');
    const auto first = parseWholeNumber(std::string_view(text).substr(0, colon), 0, ring);
    // Without a colon, as in "10", the first number is read but the last is missing, and the text
    // is refused.
    const auto last = colon == std::string::npos ? std::nullopt : parseWholeNumber(std::string_view(text).substr(colon + 1), 0, ring);
    if (!first || !last)
        throw BadArgument("bad --cells " + text + ": give FROM:TO, cells FROM ... TO-1 of 0 ... " + std::to_string(ring));
    from = *first;
    to = *last;
    // Both numbers already lie in 0 ... ring, so this refuses an empty or reversed stretch such as
    // 5:5 or 9:3.
    if (from < 0 || to > ring || from >= to)
        throw BadArgument("bad --cells " + text + ": need 0 <= FROM < TO <= " + std::to_string(ring));
}

}  // namespace kesh::cli
