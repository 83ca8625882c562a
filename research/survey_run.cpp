#include "research/survey_run.h"

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <chrono>
#include <condition_variable>
#include <exception>
#include <map>
#include <utility>
#include <mutex>
#include <thread>
#include <vector>

#include <unistd.h>

#include "debruijn/basins.h"
#include "research/worker_threads.h"

namespace kesh::research {

namespace {

// What the kernel says is available to new allocations without swapping; the free pages where
// it does not say.
uint64_t availableBytes() {
    std::ifstream meminfo("/proc/meminfo");
    std::string key;
    uint64_t kilobytes = 0;
    std::string unit;
    while (meminfo >> key >> kilobytes >> unit)
        if (key == "MemAvailable:") return kilobytes * 1024;
    return static_cast<uint64_t>(sysconf(_SC_AVPHYS_PAGES)) * static_cast<uint64_t>(sysconf(_SC_PAGESIZE));
}

std::string gigabytes(uint64_t bytes) {
    char text[32];
    std::snprintf(text, sizeof text, "%.1f GB", static_cast<double>(bytes) / 1e9);
    return text;
}

}  // namespace

std::string memoryShortfall(const SurveyJob& job) {
    if (std::find(job.columns.begin(), job.columns.end(), "basins") == job.columns.end()) return "";
    const uint64_t threads = std::min<uint64_t>(static_cast<uint64_t>(std::max(1, job.threads)), std::max<uint64_t>(1, job.last - job.first));
    const uint64_t each = debruijn::basinWorkBytes(job.settings.basinLength), needed = each * threads;
    const uint64_t available = availableBytes();
    if (needed <= available) return "";
    return "the basins column of a " + std::to_string(job.settings.basinLength) + "-cell ring needs about " + gigabytes(each) +
           " on each of " + std::to_string(threads) + " threads, " + gigabytes(needed) + ", and " + gigabytes(available) +
           " are available: give fewer --threads or a shorter --basin-length";
}

void shardRange(uint64_t size, int k, int n, uint64_t& first, uint64_t& last) {
    const auto kk = static_cast<uint64_t>(k), nn = static_cast<uint64_t>(n);
    first = size / nn * (kk - 1) + std::min(kk - 1, size % nn);
    last = size / nn * kk + std::min(kk, size % nn);
}

namespace {

// How many places a thread takes at once: doubled while a run of rows takes under a
// millisecond (cheap columns then cost one claim and one hand-over for many rows), never more
// than an eighth of each thread's share of what is left, so that the last rows still spread
// over every thread.
class Claims {
public:
    Claims(uint64_t first, uint64_t last, int threads) : next_(first), last_(last), threads_(static_cast<uint64_t>(threads)) {}

    // The next run of places, [first, end); empty when none is left.
    std::pair<uint64_t, uint64_t> take(uint64_t& size) {
        const uint64_t seen = next_.load(std::memory_order_relaxed);
        const uint64_t left = seen < last_ ? last_ - seen : 0;
        size = std::clamp<uint64_t>(std::min(size, left / (threads_ * 8)), 1, MAX_RUN);
        const uint64_t first = next_.fetch_add(size);
        if (first >= last_) return {last_, last_};
        return {first, std::min(first + size, last_)};
    }

    static void grow(uint64_t& size, std::chrono::steady_clock::duration took) {
        if (took < std::chrono::milliseconds(1)) size = std::min(size * 2, MAX_RUN);
    }

private:
    static constexpr uint64_t MAX_RUN = 256;
    std::atomic<uint64_t> next_;
    const uint64_t last_, threads_;
};

}  // namespace

uint64_t runSurvey(const SurveyJob& job, const std::function<void(uint64_t, const std::string&)>& write,
                   const std::function<void(uint64_t)>& progress, const std::atomic<bool>& stop) {
    const int threads = std::max(1, job.threads);
    WorkerThreads pool;
    std::condition_variable room;
    std::map<uint64_t, std::vector<std::string>> finished;  // runs of rows done, by first place, not yet written
    // At most this many runs wait to be written: a slow write or one slow row ahead of them
    // holds the other threads instead of piling up rows in memory.
    const size_t mostWaiting = 4 * static_cast<size_t>(threads);
    Claims claims(job.first, job.last, threads);
    // A failure anywhere (a row that cannot be made, a write that fails) stops every thread;
    // the first one is rethrown once all have ended.
    std::atomic<bool> failed{false};
    std::exception_ptr callerFailure;  // of `write` or `progress`, on this thread
    auto halted = [&] { return stop.load() || failed.load(); };

    // Each thread makes a run of consecutive rows and hands it over whole.
    auto work = [&] {
        debruijn::BasinWorkspace workspace;
        uint64_t size = 1;
        try {
            while (!halted()) {
                {
                    std::unique_lock lock(pool.mutex());
                    room.wait_for(lock, std::chrono::milliseconds(200),
                                  [&] { return finished.size() < mostWaiting || halted(); });
                    if (finished.size() >= mostWaiting) continue;
                }
                const auto began = std::chrono::steady_clock::now();
                const auto [first, end] = claims.take(size);
                if (first == end) break;
                std::vector<std::string> lines;
                lines.reserve(end - first);
                for (uint64_t place = first; place < end && !(place > first && halted()); ++place) {
                    const RuleText rule = job.rules->ruleAt(place, job.settings.seed);
                    lines.push_back(csvLine(surveyRow(rule, place, job.rules->numberAt(place), job.columns, job.settings, &workspace)));
                }
                {
                    std::lock_guard lock(pool.mutex());
                    finished.emplace(first, std::move(lines));
                }
                pool.notify();
                Claims::grow(size, std::chrono::steady_clock::now() - began);
            }
        } catch (...) {
            failed = true;
            throw;
        }
    };
    pool.start(threads, work);

    // Rows are written in place order, each run once the ones before it are. A run cut short
    // by a stop ends what is written: the rows after it are dropped, so the table stays one
    // unbroken run of places from job.first.
    uint64_t written = 0;
    uint64_t expected = job.first;
    auto nextRunReady = [&] { return !finished.empty() && finished.begin()->first == expected; };
    // The caller's write or progress report failing stops the threads as a row's failure does.
    auto guarded = [&](const auto& call) {
        try {
            call();
            return true;
        } catch (...) {
            callerFailure = std::current_exception();
            failed = true;
            room.notify_all();
            return false;
        }
    };
    std::unique_lock lock(pool.mutex());
    for (;;) {
        while (!failed && nextRunReady()) {
            const std::vector<std::string> lines = std::move(finished.begin()->second);
            finished.erase(finished.begin());
            room.notify_one();
            lock.unlock();  // written without the lock
            for (const std::string& line : lines) {
                if (failed || !guarded([&] { write(expected, line); })) break;
                ++expected;
                ++written;
            }
            lock.lock();
        }
        const bool ended = pool.wait(lock, std::chrono::milliseconds(0), {});
        if (ended && (failed || !nextRunReady())) break;
        lock.unlock();
        if (progress) guarded([&] { progress(written); });
        lock.lock();
        pool.wait(lock, std::chrono::milliseconds(200), nextRunReady);
    }
    lock.unlock();
    pool.finish();
    if (callerFailure) std::rethrow_exception(callerFailure);
    if (progress) progress(written);
    return written;
}

}  // namespace kesh::research
