/*
 * Lets Python's signal handlers run during kernels that have released the GIL, on the kernel's own
 * thread through InterruptPoll or beside worker threads through runParallel(). Both report an
 * interrupt with the handler's exception still pending, for the caller to raise.
 */
#include "python/src/interrupt.h"

#include <pybind11/pybind11.h>


#include "python/src/arguments.h"
#include "research/each_place.h"
#include "research/survey_run.h"

namespace py = pybind11;

namespace kesh::python {

bool InterruptPoll::checkNow() {
    const auto now = std::chrono::steady_clock::now();
    // An early return leaves last_ alone, so the 50 ms count from the last real check.
    if (now - last_ < SIGNAL_INTERVAL) return false;
    last_ = now;
    py::gil_scoped_acquire gil;
    return PyErr_CheckSignals() != 0;
}

int threadCount(const py::object& threads) {
    if (!threads.is_none()) return static_cast<int>(integerArgument(threads, "threads", 1, research::MAX_THREADS));
    return research::everyCore();
}

bool runParallel(int64_t count, int threads, const std::function<void(int64_t)>& task, std::atomic<bool>& stop) {
    bool interrupted = false;
    try {
        py::gil_scoped_release release;
        research::forEachPlace(
            static_cast<uint64_t>(count), threads, [&](uint64_t i) { task(static_cast<int64_t>(i)); }, stop,
            [&](uint64_t) {
                py::gil_scoped_acquire gil;
                // Once interrupted, the handlers are not run again while the workers finish, which
                // keeps the first exception pending.
                if (!interrupted && PyErr_CheckSignals() != 0) {
                    interrupted = true;
                    stop = true;
                }
            },
            SIGNAL_INTERVAL);
    } catch (...) {
        if (!interrupted) throw;  // else the pending KeyboardInterrupt is what the caller raises
    }
    return !interrupted;
}

}  // namespace kesh::python
