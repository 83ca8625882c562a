#pragma once
#include <atomic>
#include <chrono>
#include <cstdint>
#include <functional>

#include <pybind11/pybind11.h>

// Long kernels run without the GIL. These let them notice Ctrl-C: Python's signal handlers run
// only when the interpreter gets control, so from time to time the GIL is taken back and
// Python is asked to run them. A handler that raises (KeyboardInterrupt) leaves its exception
// pending; the kernel stops and the binding raises it once it holds the GIL again.
namespace kesh::python {

// How often Python gets to run its handlers while a kernel runs.
constexpr auto SIGNAL_INTERVAL = std::chrono::milliseconds(50);

// For a kernel running on the calling thread. Call `stopped(work)` in the loop with the work
// done since the last call; it reads the clock only every million or so units of work.
class InterruptPoll {
public:
    bool stopped(int64_t work) {
        pending_ += work;
        if (pending_ < WORK_PER_CLOCK_READ) return false;
        pending_ = 0;
        return checkNow();
    }

private:
    static constexpr int64_t WORK_PER_CLOCK_READ = 1 << 18;
    bool checkNow();
    int64_t pending_ = 0;
    std::chrono::steady_clock::time_point last_ = std::chrono::steady_clock::now();
};

// Runs task(i) for i = 0 ... count-1 on `threads` threads while the calling thread, which
// must hold the GIL, waits and polls for signals. After an interrupt no new task starts and
// `stop` is set for the tasks under way to look at; returns false then, with the Python
// exception pending. An exception thrown by a task is rethrown here.
bool runParallel(int64_t count, int threads, const std::function<void(int64_t)>& task, std::atomic<bool>& stop);

// The thread count for a `threads` argument: None means every core; else 1 ... MAX_THREADS, as
// the subcommands take it.
int threadCount(const pybind11::object& threads);

}  // namespace kesh::python
