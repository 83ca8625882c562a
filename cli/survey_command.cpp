// kesh survey: one row a rule over a set of rules, the columns chosen, on every core. The
// table begins with the settings it was made with; rows are written in the order of the set,
// whole rows in each write, so a stop (Ctrl-C) leaves only complete rows and --resume carries
// on after the last of them.
#include <algorithm>
#include <atomic>
#include <charconv>
#include <chrono>
#include <cstring>
#include <fstream>
#include <sstream>

#include <fcntl.h>
#include <unistd.h>

#include "cli/commands.h"
#include "cli/progress_bar.h"
#include "cli/stop_signal.h"
#include "debruijn/basins.h"
#include "files/text_file.h"
#include "research/bit_ring.h"
#include "research/field_reference.h"
#include "research/rule_set.h"
#include "research/survey_header.h"
#include "research/survey_row.h"
#include "research/survey_run.h"

namespace kesh::cli {

namespace {

struct SurveyOptions {
    std::string rules;
    std::string columns = "density,lambda";
    RuleRunOptions run;
    std::string shard = "1/1";
    bool resume = false;
    bool force = false;
    std::string output;
    int dn = 1;
    int co = 1;
    int basinLength = 16;
    bool unique = false;
};

void parseShard(const std::string& text, int& k, int& n) {
    const size_t slash = text.find('/');
    const auto parts = slash == std::string::npos ? std::nullopt : parseWholeNumber(std::string_view(text).substr(slash + 1), 1, INT32_MAX);
    const auto part = parts ? parseWholeNumber(std::string_view(text).substr(0, slash), 1, *parts) : std::nullopt;
    if (!part) throw BadArgument("bad --shard " + text + ": give K/N with 1 <= K <= N");
    k = *part;
    n = *parts;
}

std::vector<std::string> linesOf(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

// What differs between a kept table's first lines and the header this run would write,
// named as the options say it: "--seed 3 there, --seed 1 here".
std::string settingsDifference(const std::string& kept, const std::string& header) {
    const std::vector<std::string> was = linesOf(kept), is = linesOf(header);
    if (was.empty()) return "no settings";
    // The settings line: "# kesh survey" and then option, value, option, value ...
    auto options = [](const std::string& line) {
        std::vector<std::string> words;
        std::istringstream in(line);
        for (std::string word; in >> word;) words.push_back(word);
        std::vector<std::pair<std::string, std::string>> pairs;
        for (size_t k = 3; k + 1 < words.size(); k += 2) pairs.emplace_back(words[k], words[k + 1]);
        return pairs;
    };
    const auto there = options(was[0]), here = options(is[0]);
    for (const auto& [option, value] : here) {
        const auto match = std::find_if(there.begin(), there.end(), [&name = option](const auto& p) { return p.first == name; });
        if (match == there.end()) return "no " + option + " there, " + option + " " + value + " here";
        if (match->second != value) return option + " " + match->second + " there, " + option + " " + value + " here";
    }
    for (size_t k = 1; k < is.size(); ++k) {
        if (k >= was.size()) return "its header cut short";
        if (was[k] != is[k])
            return is[k].rfind("# the rules:", 0) == 0 ? "other rules in the file (" + was[k].substr(2) + " there)"
                                                        : "other columns or header (line " + std::to_string(k + 1) + ")";
    }
    return "other settings";
}

// The first lines of a kept table, as many as the header has.
std::string keptHeader(const std::string& path, const std::string& header) {
    std::ifstream in(path, std::ios::binary);
    std::string text;
    const auto lines = std::count(header.begin(), header.end(), '\n');
    for (std::string line; text.size() < (1u << 20) && std::count(text.begin(), text.end(), '\n') < lines && std::getline(in, line);)
        text += line + "\n";
    return text;
}

std::string otherSettings(const std::string& path, const std::string& kept, const std::string& header) {
    return "--resume: " + path + " was made with other settings: " + settingsDifference(kept, header) +
           " (--force writes it anew)";
}

// The fields of a CSV row as csvLine writes them (a quoted field may hold commas and "").
std::size_t csvFieldCount(std::string_view row) {
    std::size_t fields = 1;
    bool quoted = false;
    for (const char c : row) {
        if (c == '"') quoted = !quoted;
        else if (c == ',' && !quoted) ++fields;
    }
    return fields;
}

// What is wrong with a kept row, or "" when nothing is.
std::string rowFault(std::string_view row, std::size_t fieldCount, uint64_t place) {
    if (row.find('\0') != std::string_view::npos) return "a NUL byte in the row";
    if (const std::size_t count = csvFieldCount(row); count != fieldCount)
        return std::to_string(count) + " fields where the columns give " + std::to_string(fieldCount);
    const std::string_view first = row.substr(0, row.find(','));
    uint64_t value = 0;
    const auto [end, error] = std::from_chars(first.data(), first.data() + first.size(), value);
    if (first.empty() || error != std::errc() || end != first.data() + first.size() || value != place)
        return "place " + quotedText(first) + " where place " + std::to_string(place) + " belongs";
    return "";
}

// The rows a table already holds after its header, read a line at a time and each checked: as
// many fields as the columns give, the places in order from `firstPlace`. A last line without
// its end (a row cut short by a stop) is dropped from the file, and so is a header cut short
// (the table begins again); anything else amiss refuses the table, naming the line.
uint64_t keptRows(const std::string& path, const std::string& header, bool withHeader, std::size_t fieldCount, uint64_t firstPlace) {
    std::ifstream in(path, std::ios::binary);
    if (!in) throw BadArgument("--resume: cannot read " + path + ": " + std::strerror(errno));
    auto cutTo = [&path](std::size_t size) {
        if (truncate(path.c_str(), static_cast<off_t>(size)) != 0)
            throw BadArgument("--resume: cannot cut the unfinished row of " + path + ": " + std::strerror(errno));
    };
    std::size_t offset = 0;
    int line = 0;
    if (withHeader) {
        std::string head(header.size(), '\0');
        in.read(head.data(), static_cast<std::streamsize>(head.size()));
        head.resize(static_cast<std::size_t>(in.gcount()));
        if (head.size() < header.size() && header.compare(0, head.size(), head) == 0) {
            cutTo(0);
            return 0;
        }
        if (head != header) throw BadArgument(otherSettings(path, keptHeader(path, header), header));
        offset = header.size();
        line = static_cast<int>(std::count(header.begin(), header.end(), '\n'));
    }
    uint64_t rows = 0;
    std::string row;
    while (std::getline(in, row)) {
        ++line;
        if (in.eof()) {  // no line end: cut short
            cutTo(offset);
            break;
        }
        if (const std::string fault = rowFault(row, fieldCount, firstPlace + rows); !fault.empty())
            throw BadArgument("--resume: " + path + ":" + std::to_string(line) + ": " + fault + "; the table is left as it is");
        offset += row.size() + 1;
        ++rows;
    }
    if (in.bad()) throw BadArgument("--resume: cannot read " + path + ": " + std::strerror(errno));
    return rows;
}

// The rows gathered and written a batch at a time: once a batch holds 64 KB, or 50 ms after
// the last one went (looked at with every row and every progress update), so cheap rows cost
// no system call each and slow ones still reach the file as they come.
class RowBatches {
public:
    explicit RowBatches(int fd) : fd_(fd) {}
    void add(const std::string& line) {
        pending_ += line;
        if (pending_.size() >= BATCH_BYTES) flush();
        flushIfDue();
    }
    void flushIfDue() {
        if (!pending_.empty() && std::chrono::steady_clock::now() - sent_ >= BATCH_TIME) flush();
    }
    void flush() {
        writeWhole(fd_, pending_, "write failed");
        pending_.clear();
        sent_ = std::chrono::steady_clock::now();
    }

private:
    static constexpr size_t BATCH_BYTES = 64 << 10;
    static constexpr auto BATCH_TIME = std::chrono::milliseconds(50);
    int fd_;
    std::string pending_;
    std::chrono::steady_clock::time_point sent_ = std::chrono::steady_clock::now();
};

}  // namespace

void addSurvey(CLI::App& parent, std::function<int()>& run) {
    auto* app = parent.add_subcommand("survey", "one row a rule over a set of rules, the columns chosen, on every core");
    app->footer(research::fieldHelp("survey"));
    auto o = std::make_shared<SurveyOptions>();
    std::string columnHelp = "columns, ',' between:";
    for (const auto& c : research::allColumns()) columnHelp += "\n  " + c.name + ": " + c.meaning;
    app->add_option("--rules", o->rules,
                    "random:COUNT[:DENSITY], totalistic:A-B, bornlive:A-B (born + 512 x live), elementary:A-B, "
                    "file:RULES.txt")
        ->required();
    app->add_flag("--unique", o->unique,
                  "one rule of each symmetry class (a rule, its mirror, its 0/1 complement and both): the first the "
                  "set holds; elementary:0-255 --unique gives the 88 classes");
    app->add_option("--columns", o->columns, columnHelp);
    o->run.addThreads(*app);
    app->add_option("--shard", o->shard, "K/N: the K-th of N equal runs of the set; the tables concatenated in order are "
                                         "the whole table (only shard 1 holds the header, the others keep their "
                                         "settings in TABLE.settings)");
    auto* resume = app->add_flag("--resume", o->resume, "carry on after the last complete row of the table");
    app->add_flag("--force", o->force, "write the table anew when the file exists (without --resume or --force an "
                                       "existing file is refused)")
        ->excludes(resume);
    app->add_option("-o,--output", o->output, "the table (CSV); - for standard output")->required();
    o->run.add(*app);
    app->add_option("--dn", o->dn, "geometry (default 1)")->check(wholeNumber(1, 7));
    app->add_option("--co", o->co, "write-back of the ring (default 1)")->check(wholeNumber(0, 6));
    app->add_option("--basin-length", o->basinLength,
                    "cells of the ring of the basins column (default 16; 2^L states, a few bytes each, on every thread)")
        ->check(wholeNumber(1, debruijn::MAX_BASIN_RING));
    o->run.addRing(*app, "cells of each rule's ring (default 16384, as the workbench; " + std::to_string(research::MIN_RING) +
                             " ... " + std::to_string(research::MAX_RING) + "; other lengths take --dn 1 --co 1)");
    app->callback([o, &run] {
        run = [o] {
            research::RuleSet set;
            std::vector<std::string> columns;
            try {
                set = research::RuleSet::parse(o->rules);
                if (o->unique) set = set.unique();
                columns = research::parseColumnList(o->columns);
            } catch (const research::RuleSetError& e) {
                throw BadArgument(e.what());
            } catch (const std::invalid_argument& e) {
                throw BadArgument(e.what());
            }
            int k = 1, n = 1;
            parseShard(o->shard, k, n);
            research::SurveyJob job;
            job.rules = &set;
            job.columns = columns;
            job.settings = o->run.settings();
            job.settings.evolution.dn = static_cast<int16_t>(o->dn);
            job.settings.evolution.co = static_cast<int16_t>(o->co);
            job.settings.basinLength = o->basinLength;
            job.settings.numbering = set.family();
            try {
                research::checkRing(columns, job.settings);
            } catch (const std::invalid_argument& e) {
                throw BadArgument(e.what());
            }
            job.threads = o->run.threadCount();
            research::shardRange(set.size(), k, n, job.first, job.last);
            if (const std::string shortfall = research::memoryShortfall(job); !shortfall.empty()) throw BadArgument(shortfall);

            const std::string header = research::surveyHeader(o->rules, o->unique, o->columns, columns, job.settings, set);
            // Only the first shard's table begins with the settings, so that the shards'
            // tables concatenated are the whole table; every other shard keeps them beside
            // its table, in TABLE.settings.
            const bool withHeader = k == 1;
            // Standard output: the table goes out as it is made, and nothing is kept to resume.
            const bool toStdout = o->output == "-";
            if (toStdout && o->resume) throw BadArgument("--resume needs the table's file, not -o -");
            const bool exists = !toStdout && access(o->output.c_str(), F_OK) == 0;
            if (exists && !o->resume && !o->force)
                throw BadArgument(o->output + " exists: --resume carries it on, --force writes it anew");
            const std::string sidecar = o->output + ".settings";
            const std::string shardNote = "# shard " + o->shard + "\n";
            uint64_t done = 0;
            if (o->resume && exists) {
                if (!withHeader) {
                    std::ifstream kept(sidecar, std::ios::binary);
                    const std::string settings((std::istreambuf_iterator<char>(kept)), std::istreambuf_iterator<char>());
                    if (settings != header + shardNote) throw BadArgument(otherSettings(sidecar, settings, header + shardNote));
                }
                done = keptRows(o->output, header, withHeader, research::rowFields(columns).size(), job.first);
            }
            const int fd = toStdout ? STDOUT_FILENO
                                    : ::open(o->output.c_str(), O_WRONLY | O_CREAT | (o->resume ? O_APPEND : O_TRUNC), 0644);
            if (fd < 0) throw BadArgument("cannot write " + o->output + ": " + std::strerror(errno));
            struct Closer {
                int fd;
                ~Closer() {
                    if (fd != STDOUT_FILENO) ::close(fd);
                }
            } closer{fd};
            if (withHeader && (toStdout || lseek(fd, 0, SEEK_END) == 0)) writeWhole(fd, header, "write failed");
            if (!withHeader && !toStdout) {
                try {
                    writeTextFileAtomically(sidecar, header + shardNote);
                } catch (const std::exception& e) {
                    throw BadArgument(e.what());
                }
            }
            const uint64_t total = job.last - job.first;
            if (done > total) throw BadArgument("--resume: " + o->output + " holds more rows than this set");
            job.first += done;

            uint64_t written = 0;
            {
                const StopOnSignal stop;
                ProgressBar bar("survey", "rules", total, done);
                RowBatches rows(fd);
                try {
                    written = research::runSurvey(
                        job, [&rows](uint64_t, const std::string& line) { rows.add(line); },
                        [&](uint64_t made) {
                            rows.flushIfDue();
                            bar.update(made);
                        },
                        stop.requested());
                } catch (...) {
                    // A row that could not be made: the rows before it are kept for --resume.
                    try {
                        rows.flush();
                    } catch (const std::exception&) {
                    }
                    throw;
                }
                rows.flush();
                bar.finish(written);
            }
            if (done + written < total && toStdout) {
                std::fprintf(stderr, "kesh survey: stopped after %llu of %llu rows\n",
                             static_cast<unsigned long long>(done + written), static_cast<unsigned long long>(total));
                return 130;
            }
            if (done + written < total) {
                std::fprintf(stderr,
                             "kesh survey: stopped after %llu of %llu rows, all of them complete in %s; --resume "
                             "carries on\n",
                             static_cast<unsigned long long>(done + written), static_cast<unsigned long long>(total),
                             o->output.c_str());
                return 130;
            }
            return 0;
        };
    });
}

}  // namespace kesh::cli
