#pragma once
// How far a survey is, on stderr: a bar with the rate and the time left when stderr is a
// terminal, else a plain line every few seconds.
#include <chrono>
#include <cstdint>

namespace kesh::cli {

class ProgressBar {
public:
    ProgressBar(uint64_t total, uint64_t alreadyDone);
    // Rows done in this run so far.
    void update(uint64_t done);
    // The last state, and a line end after the bar.
    void finish(uint64_t done);

private:
    void draw(uint64_t done, bool last);
    uint64_t total_;
    uint64_t before_;
    bool terminal_;
    std::chrono::steady_clock::time_point start_;
    std::chrono::steady_clock::time_point lastDrawn_;
};

}  // namespace kesh::cli
