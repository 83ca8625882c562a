#pragma once
// How far long work is (a survey's rules, the states of a basin walk), on stderr: a bar with the rate and the time left when stderr is a
// terminal, else a plain line every few seconds.
#include <chrono>
#include <cstdint>

namespace kesh::cli {

class ProgressBar {
public:
    // `command` names the subcommand in the plain lines, `unit` what is counted.
    ProgressBar(const char* command, const char* unit, uint64_t total, uint64_t alreadyDone);
    // Units done in this run so far.
    void update(uint64_t done);
    // The last state, and a line end after the bar.
    void finish(uint64_t done);
    // Whether anything was drawn yet (short work draws nothing before it ends).
    bool shown() const { return shown_; }

private:
    void draw(uint64_t done, bool last);
    const char* command_;
    const char* unit_;
    uint64_t total_;
    uint64_t before_;
    bool terminal_;
    std::chrono::steady_clock::time_point start_;
    std::chrono::steady_clock::time_point lastDrawn_;
    bool shown_ = false;
};

}  // namespace kesh::cli
