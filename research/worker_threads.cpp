/*
 * Runs one work function on several threads under a shared mutex and running count. Each thread's
 * body keeps the first exception, then lowers the count and wakes the waiters. The caller polls
 * with wait until the count is 0, then finish joins and rethrows.
 */
#include "research/worker_threads.h"

#include <algorithm>
#include <system_error>

namespace kesh::research {

WorkerThreads::~WorkerThreads() { joinAll(); }

void WorkerThreads::start(int threads, const std::function<void()>& work, const Starter& starter) {
    auto body = [this, work] {
        try {
            work();
        } catch (...) {
            std::lock_guard lock(mutex_);
            if (!failure_) failure_ = std::current_exception();
        }
        std::lock_guard lock(mutex_);
        --running_;
        changed_.notify_all();
    };
    threads_.reserve(static_cast<size_t>(std::max(1, threads)));
    for (int t = 0; t < std::max(1, threads); ++t) {
        {
            std::lock_guard lock(mutex_);
            // Counted before the thread exists: a work that returns at once would otherwise take
            // the count to -1. A refused start takes it back below.
            ++running_;
        }
        try {
            threads_.push_back(starter ? starter(body) : std::thread(body));
        } catch (const std::system_error&) {
            std::lock_guard lock(mutex_);
            --running_;
            if (threads_.empty()) throw;  // not one thread: nothing would run the work
            break;
        }
    }
}

bool WorkerThreads::wait(std::unique_lock<std::mutex>& lock, std::chrono::milliseconds interval,
                         const std::function<bool()>& ready) {
    // An empty `ready` leaves only the threads' end or the interval to stop the wait.
    changed_.wait_for(lock, interval, [&] { return running_ == 0 || (ready && ready()); });
    return running_ == 0;
}

void WorkerThreads::joinAll() {
    for (std::thread& thread : threads_)
        if (thread.joinable()) thread.join();
}

void WorkerThreads::finish() {
    joinAll();
    // Read without the mutex, since after the joins no thread is left to write it.
    if (failure_) std::rethrow_exception(failure_);
}

}  // namespace kesh::research
