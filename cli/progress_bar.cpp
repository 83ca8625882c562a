/*
 * Reports progress on stderr, redrawing one line on a terminal and adding lines to a log. update()
 * returns early until its interval has passed, so it can be called often; finish() draws
 * regardless.
 */
#include "cli/progress_bar.h"

#include <cstdio>
#include <string>

#include <unistd.h>

namespace kesh::cli {

namespace {

std::string clock(double seconds) {
    // The negated test catches NaN as well as the -1 that draw() passes when no rate is known.
    // Otherwise 3725.4 seconds read 1:02:05.
    if (!(seconds >= 0) || seconds > 360000) return "--:--";
    const auto s = static_cast<long>(seconds + 0.5);
    char text[32];
    if (s >= 3600) std::snprintf(text, sizeof text, "%ld:%02ld:%02ld", s / 3600, s / 60 % 60, s % 60);
    else std::snprintf(text, sizeof text, "%ld:%02ld", s / 60, s % 60);
    return text;
}

}  // namespace

// lastDrawn_ starts at start_, so the first drawing waits a full interval.
ProgressBar::ProgressBar(const char* command, const char* unit, uint64_t total, uint64_t alreadyDone)
    : command_(command), unit_(unit), total_(total), before_(alreadyDone), terminal_(isatty(STDERR_FILENO) != 0),
      start_(std::chrono::steady_clock::now()), lastDrawn_(start_) {}

void ProgressBar::update(uint64_t done) {
    const auto now = std::chrono::steady_clock::now();
    // A terminal's bar a few times a second; a log a line every five seconds.
    if (now - lastDrawn_ < (terminal_ ? std::chrono::milliseconds(250) : std::chrono::milliseconds(5000))) return;
    lastDrawn_ = now;
    draw(done, false);
}

void ProgressBar::finish(uint64_t done) { draw(done, true); }

void ProgressBar::draw(uint64_t done, bool last) {
    shown_ = true;
    const double elapsed = std::chrono::duration<double>(std::chrono::steady_clock::now() - start_).count();
    const uint64_t all = before_ + done;
    // Earlier runs' units count towards the total but not the rate. With 400 of 1000 done before
    // and 100 more in 10 s, the rate is 10.0 and 500 remain: 0:50 left. The unsigned subtraction
    // expects `all` to stay within total_.
    const double rate = elapsed > 0 ? static_cast<double>(done) / elapsed : 0.0;
    const double left = rate > 0 ? static_cast<double>(total_ - all) / rate : -1.0;
    // An empty job counts as complete, which avoids dividing by zero.
    const double fraction = total_ ? static_cast<double>(all) / static_cast<double>(total_) : 1.0;
    if (terminal_) {
        constexpr int WIDTH = 30;
        const int filled = static_cast<int>(fraction * WIDTH);
        std::string bar(static_cast<size_t>(filled), '#');
        bar.resize(WIDTH, '.');
        // The carriage return redraws in place; only the last drawing ends the line.
        std::fprintf(stderr, "\r[%s] %llu/%llu %s  %.1f %s/s  %s left %s", bar.c_str(),
                     static_cast<unsigned long long>(all), static_cast<unsigned long long>(total_), unit_, rate, unit_,
                     clock(left).c_str(), last ? "\n" : "");
    } else {
        std::fprintf(stderr, "kesh %s: %llu/%llu %s (%.0f%%), %.1f %s/s, %s left\n", command_,
                     static_cast<unsigned long long>(all), static_cast<unsigned long long>(total_), unit_, 100 * fraction,
                     rate, unit_,
                     clock(left).c_str());
    }
    std::fflush(stderr);
}

}  // namespace kesh::cli
