#pragma once
// Ctrl-C (SIGINT) or SIGTERM while long work runs: the work is asked to stop, finishes what it
// must to leave its output whole, and says so. The earlier handlers are back once the guard ends.
#include <atomic>

namespace kesh::cli {

class StopOnSignal {
public:
    StopOnSignal();
    ~StopOnSignal();
    StopOnSignal(const StopOnSignal&) = delete;
    StopOnSignal& operator=(const StopOnSignal&) = delete;
    // Set from the handler; cleared when a guard begins.
    const std::atomic<bool>& requested() const;
};

}  // namespace kesh::cli
