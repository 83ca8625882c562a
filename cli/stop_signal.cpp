/*
 * While a guard lives, SIGINT and SIGTERM only set a flag for the work to poll.
 */
#include "cli/stop_signal.h"

#include <csignal>

namespace kesh::cli {

namespace {

std::atomic<bool> stopRequested{false};
// One saved pair for the process, so one guard at a time.
struct sigaction earlierInt {}, earlierTerm {};

extern "C" void requestStop(int) { stopRequested.store(true); }

}  // namespace

StopOnSignal::StopOnSignal() {
    // Cleared before the handlers go in, so an early signal is not lost.
    stopRequested.store(false);
    struct sigaction action {};
    action.sa_handler = requestStop;
    sigemptyset(&action.sa_mask);
    sigaction(SIGINT, &action, &earlierInt);
    sigaction(SIGTERM, &action, &earlierTerm);
}

StopOnSignal::~StopOnSignal() {
    sigaction(SIGINT, &earlierInt, nullptr);
    sigaction(SIGTERM, &earlierTerm, nullptr);
}

const std::atomic<bool>& StopOnSignal::requested() const { return stopRequested; }

}  // namespace kesh::cli
