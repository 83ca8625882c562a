#include "python/src/interrupt.h"

#include <pybind11/pybind11.h>

#include <condition_variable>
#include <exception>
#include <mutex>
#include <stdexcept>
#include <system_error>
#include <thread>
#include <vector>

#include "python/src/arguments.h"
#include "research/survey_run.h"

namespace py = pybind11;

namespace kesh::python {

bool InterruptPoll::checkNow() {
    const auto now = std::chrono::steady_clock::now();
    if (now - last_ < SIGNAL_INTERVAL) return false;
    last_ = now;
    py::gil_scoped_acquire gil;
    return PyErr_CheckSignals() != 0;
}

int threadCount(const py::object& threads) {
    if (!threads.is_none()) return static_cast<int>(integerArgument(threads, "threads", 1, research::MAX_THREADS));
    return static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
}

bool runParallel(int64_t count, int threads, const std::function<void(int64_t)>& task, std::atomic<bool>& stop) {
    std::atomic<int64_t> next{0};
    std::mutex mutex;
    std::condition_variable finished;
    int running = 0;
    std::exception_ptr failure;

    auto work = [&] {
        try {
            for (int64_t i; !stop.load(std::memory_order_relaxed) && (i = next.fetch_add(1)) < count;) task(i);
        } catch (...) {
            std::lock_guard lock(mutex);
            if (!failure) failure = std::current_exception();
            stop = true;
        }
        std::lock_guard lock(mutex);
        --running;
        finished.notify_all();
    };

    const int workers = static_cast<int>(std::min<int64_t>(threads, std::max<int64_t>(count, 1)));
    bool interrupted = false;
    {
        py::gil_scoped_release release;
        std::vector<std::thread> pool;
        pool.reserve(workers);
        std::unique_lock lock(mutex);
        try {
            for (int t = 0; t < workers; ++t) {
                pool.emplace_back(work);
                ++running;
            }
        } catch (const std::system_error&) {
            if (pool.empty()) throw;  // not one thread: nothing runs the tasks
        }
        while (running > 0) {
            if (finished.wait_for(lock, SIGNAL_INTERVAL, [&] { return running == 0; })) break;
            lock.unlock();
            {
                py::gil_scoped_acquire gil;
                if (!interrupted && PyErr_CheckSignals() != 0) {
                    interrupted = true;
                    stop = true;
                }
            }
            lock.lock();
        }
        lock.unlock();
        for (std::thread& thread : pool) thread.join();
    }
    if (interrupted) return false;
    if (failure) std::rethrow_exception(failure);
    return true;
}

}  // namespace kesh::python
