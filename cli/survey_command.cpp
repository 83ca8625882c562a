// kesh survey: one row a rule over a set of rules, the columns chosen, on every core. The
// table begins with the settings it was made with; rows are written in the order of the set,
// whole rows in each write, so a stop (Ctrl-C) leaves only complete rows and --resume carries
// on after the last of them.
#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstring>
#include <fstream>
#include <optional>

#include <fcntl.h>
#include <unistd.h>

#include "cli/commands.h"
#include "cli/progress_bar.h"
#include "cli/stop_signal.h"
#include "debruijn/basins.h"
#include "files/file_lock.h"
#include "files/format_error.h"
#include "files/survey_table.h"
#include "files/text_file.h"
#include "evolve/bit_ring.h"
#include "research/field_reference.h"
#include "research/rule_set.h"
#include "research/survey_header.h"
#include "research/survey_row.h"
#include "research/survey_run.h"

namespace kesh::cli {

namespace {

void parseShard(const std::string& text, int& k, int& n) {
    const size_t slash = text.find('/');
    const auto parts = slash == std::string::npos ? std::nullopt : parseWholeNumber(std::string_view(text).substr(slash + 1), 1, INT32_MAX);
    const auto part = parts ? parseWholeNumber(std::string_view(text).substr(0, slash), 1, *parts) : std::nullopt;
    if (!part) throw BadArgument("bad --shard " + text + ": give K/N with 1 <= K <= N");
    k = *part;
    n = *parts;
}

// Each sampled row made again with the run's settings: one that differs (edited, or made by
// something else) refuses the table, naming its line.
void verifyKeptRows(const research::SurveyJob& job, const std::vector<KeptRow>& sample, const std::string& path) {
    for (const KeptRow& kept : sample) {
        research::SurveyJob one = job;
        one.first = kept.place;
        one.last = kept.place + 1;
        one.threads = 1;
        std::string made;
        const std::atomic<bool> never{false};
        research::runSurvey(
            one, [&made](uint64_t, const std::string& line) { made = line; }, [](uint64_t) {}, never);
        if (!made.empty() && made.back() == '\n') made.pop_back();
        if (made != kept.text)
            throw BadArgument("--resume: " + path + ":" + std::to_string(kept.line) + ": the row of place " +
                              std::to_string(kept.place) + " is not the one these settings make (" + quotedText(made) +
                              "); the table is left as it is");
    }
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

int runSurvey(const SurveyOptions& o) {
    research::RuleSet set;
    std::vector<std::string> columns;
    try {
        set = research::RuleSet::parse(o.rules);
        if (o.unique) set = set.unique();
        columns = research::parseColumnList(o.columns);
    } catch (const research::RuleSetError& e) {
        throw BadArgument(e.what());
    } catch (const std::invalid_argument& e) {
        throw BadArgument(e.what());
    }
    int k = 1, n = 1;
    parseShard(o.shard, k, n);
    research::SurveyJob job;
    job.rules = &set;
    job.columns = columns;
    job.settings = o.run.settings();
    job.settings.evolution.dn = static_cast<int16_t>(o.dn);
    job.settings.evolution.co = static_cast<int16_t>(o.co);
    job.settings.basinLength = o.basinLength;
    job.settings.numbering = set.family();
    try {
        research::checkRing(columns, job.settings);
    } catch (const std::invalid_argument& e) {
        throw BadArgument(e.what());
    }
    job.threads = o.run.threadCount();
    research::shardRange(set.size(), k, n, job.first, job.last);
    if (const std::string shortfall = research::memoryShortfall(job); !shortfall.empty()) throw BadArgument(shortfall);

    const std::string header = research::surveyHeader(o.rules, o.unique, o.columns, columns, job.settings, set);
    // Only the first shard's table begins with the settings, so that the shards'
    // tables concatenated are the whole table; every other shard keeps them beside
    // its table, in TABLE.settings.
    const bool withHeader = k == 1;
    // Standard output: the table goes out as it is made, and nothing is kept to resume.
    const bool toStdout = o.output == "-";
    if (toStdout && o.resume) throw BadArgument("--resume needs the table's file, not -o -");
    // One run at a time on a table, from the first look at it to the last row.
    std::optional<FileLock> lock;
    try {
        if (!toStdout && !writtenInPlace(o.output)) lock.emplace(o.output);
    } catch (const FormatError& e) {
        throw BadArgument(e.what());
    }
    const bool exists = !toStdout && namesAFile(o.output);
    if (exists && !o.resume && !o.force)
        throw BadArgument(o.output + " exists: --resume carries it on, --force writes it anew");
    const std::string sidecar = o.output + ".settings";
    const std::string shardNote = "# shard " + o.shard + "\n";
    const uint64_t total = job.last - job.first;
    uint64_t done = 0;
    // A resume adds to the kept table; anything else makes a new one beside it, put in place at
    // the end, so the earlier table stays whole until then.
    const bool appending = o.resume && exists;
    if (appending) {
        if (!withHeader) {
            std::ifstream kept(sidecar, std::ios::binary);
            const std::string settings((std::istreambuf_iterator<char>(kept)), std::istreambuf_iterator<char>());
            if (settings != header + shardNote)
                throw BadArgument(otherSettings(sidecar, settings, header + shardNote));
        }
        std::vector<KeptRow> sample;
        try {
            done = keptRows(o.output, header, withHeader, research::rowFields(columns).size(), job.first, sample);
        } catch (const SurveyTableRefused& e) {
            throw BadArgument(e.what());
        }
        if (done > total) throw BadArgument("--resume: " + o.output + " holds more rows than this set");
        verifyKeptRows(job, sample, o.output);
    }
    std::optional<AtomicFile> fresh;
    int fd = STDOUT_FILENO;
    try {
        if (!toStdout && !appending) fd = ::fileno(fresh.emplace(o.output).stream());
    } catch (const FormatError& e) {
        throw BadArgument(e.what());
    }
    if (appending) fd = ::open(o.output.c_str(), O_WRONLY | O_APPEND | O_CLOEXEC);
    if (fd < 0) throw BadArgument("cannot write " + o.output + ": " + std::strerror(errno));
    struct Closer {
        int fd;
        bool own;
        ~Closer() {
            if (own) ::close(fd);
        }
    } closer{fd, appending};
    if (withHeader && (!appending || lseek(fd, 0, SEEK_END) == 0)) writeWhole(fd, header, "write failed");
    if (!withHeader && !toStdout) {
        try {
            writeTextFileAtomically(sidecar, header + shardNote);
        } catch (const std::exception& e) {
            throw BadArgument(e.what());
        }
    }
    job.first += done;

    uint64_t written = 0, sent = 0;
    {
        const StopOnSignal stop;
        ProgressBar bar("survey", "rules", total, done);
        RowBatches rows(fd);
        try {
            written = research::runSurvey(
                job,
                [&rows, &sent](uint64_t, const std::string& line) {
                    rows.add(line);
                    ++sent;
                },
                [&](uint64_t made) {
                    rows.flushIfDue();
                    bar.update(made);
                },
                stop.requested());
        } catch (...) {
            // A row that could not be made: the rows before it are kept for --resume.
            try {
                rows.flush();
                if (fresh && sent > 0) fresh->commit();
            } catch (const std::exception&) {
            }
            throw;
        }
        rows.flush();
        bar.finish(written);
    }
    const bool stopped = done + written < total;
    const auto count = [](uint64_t rowCount) { return static_cast<unsigned long long>(rowCount); };
    if (stopped && toStdout) {
        std::fprintf(stderr, "kesh survey: stopped after %llu of %llu rows\n", count(done + written), count(total));
        return 130;
    }
    if (stopped && fresh && written == 0) {
        // Nothing complete to keep: the earlier table, if any, stays as it was.
        std::fprintf(stderr, "kesh survey: stopped before any row was complete; %s\n",
                     (exists ? o.output + " is left as it was" : "no table written").c_str());
        return 130;
    }
    if (fresh) fresh->commit();
    if (stopped) {
        std::fprintf(stderr,
                     "kesh survey: stopped after %llu of %llu rows, all of them complete in %s; --resume "
                     "carries on\n",
                     count(done + written), count(total), o.output.c_str());
        return 130;
    }
    return 0;
}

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
    app->add_option("--dn", o->dn, withDefault("geometry", o->dn))->check(wholeNumber(1, 7));
    app->add_option("--co", o->co, withDefault("write-back of the ring", o->co))->check(wholeNumber(0, 6));
    app->add_option("--basin-length", o->basinLength,
                    "cells of the ring of the basins column (default " + std::to_string(o->basinLength) +
                        "; 2^L states, a few bytes each, on every thread)")
        ->check(wholeNumber(1, debruijn::MAX_BASIN_RING));
    o->run.addRing(*app, "cells of each rule's ring (default " + std::to_string(o->run.ring) + ", as the workbench; " + std::to_string(MIN_RING) +
                             " ... " + std::to_string(MAX_RING) + "; other lengths take --dn 1 --co 1)");
    app->callback([o, &run] { run = [o] { return runSurvey(*o); }; });
}

}  // namespace kesh::cli
