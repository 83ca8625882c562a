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

#include <unistd.h>

#include "debruijn/basins.h"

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

uint64_t runSurvey(const SurveyJob& job, const std::function<void(uint64_t, const std::string&)>& write,
                   const std::function<void(uint64_t)>& progress, const std::atomic<bool>& stop) {
    std::mutex mutex;
    std::condition_variable ready;
    std::map<uint64_t, std::string> finished;  // rows done but not yet written
    std::atomic<uint64_t> next{job.first};
    int running = std::max(1, job.threads);
    // A failure anywhere (a row that cannot be made, a write that fails) stops every thread;
    // the first one is rethrown once all have ended.
    std::atomic<bool> failed{false};
    std::exception_ptr failure;
    auto fail = [&] {
        std::lock_guard lock(mutex);
        if (!failure) failure = std::current_exception();
        failed = true;
    };

    // Each thread hands its rows over a few at a time (after some 64 rows or a millisecond),
    // so that cheap rows do not queue on the lock one by one.
    auto work = [&] {
        debruijn::BasinWorkspace workspace;
        std::vector<std::pair<uint64_t, std::string>> made;
        auto handOver = [&] {
            std::lock_guard lock(mutex);
            for (auto& [place, line] : made) finished.emplace(place, std::move(line));
            made.clear();
            ready.notify_one();
        };
        try {
            auto handedAt = std::chrono::steady_clock::now();
            for (;;) {
                if (stop.load() || failed.load()) break;
                const uint64_t place = next.fetch_add(1);
                if (place >= job.last) break;
                const RuleText rule = job.rules->ruleAt(place, job.settings.seed);
                made.emplace_back(place, csvLine(surveyRow(rule, place, job.rules->numberAt(place), job.columns,
                                                           job.settings, &workspace)));
                const auto now = std::chrono::steady_clock::now();
                if (made.size() >= 64 || now - handedAt >= std::chrono::milliseconds(1)) {
                    handOver();
                    handedAt = now;
                }
            }
            handOver();
        } catch (...) {
            fail();
        }
        std::lock_guard lock(mutex);
        --running;
        ready.notify_one();
    };
    std::vector<std::thread> workers;
    for (int t = 0; t < std::max(1, job.threads); ++t) workers.emplace_back(work);

    // Places are taken in order, so the rows begun form one run from job.first: every one of
    // them is written, in order, once the ones before it are.
    uint64_t written = 0;
    uint64_t expected = job.first;
    std::unique_lock lock(mutex);
    for (;;) {
        // The rows next in order are taken out together and written without the lock.
        std::vector<std::string> inOrder;
        while (!failed && !finished.empty() && finished.begin()->first == expected + inOrder.size()) {
            inOrder.push_back(std::move(finished.begin()->second));
            finished.erase(finished.begin());
        }
        if (!inOrder.empty()) {
            lock.unlock();
            for (const std::string& line : inOrder) {
                if (failed) break;
                try {
                    write(expected, line);
                } catch (...) {
                    fail();
                    break;
                }
                ++expected;
                ++written;
            }
            lock.lock();
        }
        if (running == 0 && (finished.empty() || failed)) break;
        lock.unlock();
        if (progress) progress(written);
        lock.lock();
        ready.wait_for(lock, std::chrono::milliseconds(200),
                       [&] { return running == 0 || (!finished.empty() && finished.begin()->first == expected); });
    }
    lock.unlock();
    for (auto& w : workers) w.join();
    if (failure) std::rethrow_exception(failure);
    if (progress) progress(written);
    return written;
}

}  // namespace kesh::research
