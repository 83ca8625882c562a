#pragma once
// The one pool of batch threads, under the survey's ordered rows and every run over
// independent places. It starts as many of the threads asked for as the system gives (at
// least one), so a machine short of threads runs the work more slowly instead of failing.
// Pure: no screen, no keyboard.
#include <chrono>
#include <condition_variable>
#include <exception>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace kesh::research {

class WorkerThreads {
public:
    // How a thread is started; tests give one that refuses some.
    using Starter = std::function<std::thread(std::function<void()>)>;

    WorkerThreads() = default;
    WorkerThreads(const WorkerThreads&) = delete;
    WorkerThreads& operator=(const WorkerThreads&) = delete;
    ~WorkerThreads();  // waits for every thread

    // Runs `work` on up to `threads` threads; throws std::system_error when not one starts.
    // A `work` that throws ends its thread; finish rethrows the first such exception.
    void start(int threads, const std::function<void()>& work, const Starter& starter = {});
    int started() const { return static_cast<int>(threads_.size()); }

    // What the workers hand over is guarded by this mutex; notify after handing something over.
    std::mutex& mutex() { return mutex_; }
    void notify() { changed_.notify_all(); }
    // With `lock` held on mutex(): waits until `ready()`, every thread has ended, or `interval`
    // has passed. True once every thread has ended.
    bool wait(std::unique_lock<std::mutex>& lock, std::chrono::milliseconds interval, const std::function<bool()>& ready);

    // Waits for every thread and rethrows the first exception of a `work`.
    void finish();

private:
    void joinAll();
    std::mutex mutex_;
    std::condition_variable changed_;
    std::vector<std::thread> threads_;
    int running_ = 0;
    std::exception_ptr failure_;
};

}  // namespace kesh::research
