// What the subcommands leave when they are stopped or killed: a file whole or not at all (the
// earlier one of the name kept), standard output ended on a whole line; and what they refuse
// before the work.
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>

#include <chrono>
#include <functional>
#include <thread>

#include "tests/support/run_kesh.h"

// Clang says whether AddressSanitizer is on through __has_feature, GCC through a macro.
#if defined(__SANITIZE_ADDRESS__)
#define KESH_ADDRESS_SANITIZER 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define KESH_ADDRESS_SANITIZER 1
#endif
#endif
#ifndef KESH_ADDRESS_SANITIZER
#define KESH_ADDRESS_SANITIZER 0
#endif

namespace kesh::test {
namespace {

// The subcommand running in the scratch folder until `ready` says so, then `meanwhile`, then the
// signal.
int signalOnceReady(const Folder& scratch, const std::string& arguments, int signal, const std::function<bool()>& ready,
                    const std::function<void()>& meanwhile = [] {}) {
    const std::string command = "cd " + scratch.path.string() + " && exec " + keshPath() + " " + arguments;
    const pid_t child = fork();
    if (child == 0) {
        execl("/bin/sh", "sh", "-c", command.c_str(), static_cast<char*>(nullptr));
        _exit(127);
    }
    for (int wait = 0; wait < 4000 && !ready(); ++wait) std::this_thread::sleep_for(std::chrono::milliseconds(5));
    meanwhile();
    kill(child, signal);
    int status = 0;
    waitpid(child, &status, 0);
    return status;
}

// Files in the folder besides the given ones: temporary files left behind.
std::vector<std::string> othersThan(const Folder& scratch, std::initializer_list<std::string> known) {
    std::vector<std::string> others;
    for (const auto& entry : std::filesystem::directory_iterator(scratch.path)) {
        const std::string name = entry.path().filename().string();
        if (std::find(known.begin(), known.end(), name) == known.end()) others.push_back(name);
    }
    return others;
}

bool aTemporaryHasBytes(const Folder& scratch, const std::string& name) {
    for (const auto& entry : std::filesystem::directory_iterator(scratch.path))
        if (entry.path().filename().string().rfind("." + name + ".", 0) == 0 && entry.file_size() > 0) return true;
    return false;
}

TEST(Outputs, AKilledFigureLeavesTheEarlierFileAsItWasAndTheNextWriteCleansUp) {
    for (const int signal : {SIGKILL, SIGINT, SIGTERM}) {
        Folder scratch;
        std::ofstream(scratch / "big.png") << "the earlier figure";
        const int status = signalOnceReady(scratch, "evolve --rule E30 --generations 1000000 -o big.png 2>err.txt", signal,
                                           [&] { return aTemporaryHasBytes(scratch, "big.png"); });
        ASSERT_TRUE(WIFSIGNALED(status)) << signal;
        EXPECT_EQ(readAll(scratch / "big.png"), "the earlier figure") << signal;
        if (signal == SIGKILL) {
            // The killed write's temporary stays until the next write of the name removes it.
            EXPECT_EQ(othersThan(scratch, {"big.png", "err.txt"}).size(), 1u);
            ASSERT_EQ(runKeshLine(scratch, "evolve --rule E30 --generations 10 -o big.png").status, 0);
            EXPECT_EQ(othersThan(scratch, {"big.png", "err.txt", ".stderr", ".stdout"}), std::vector<std::string>{});
        } else {
            EXPECT_EQ(othersThan(scratch, {"big.png", "err.txt"}), std::vector<std::string>{}) << signal;
        }
    }
}

TEST(Outputs, AStoppedMeasureEndsOnAWholeLineOrLeavesNoFile) {
    Folder scratch;
    const std::string measure = "measure --rule E110 --per-generation --generations 10000000 --window 10000000";
    auto bytes = [&] {
        std::error_code error;
        return std::filesystem::file_size(scratch / "out.csv", error) > 200000 && !error;
    };
    int status = signalOnceReady(scratch, measure + " >out.csv", SIGINT, bytes);
    ASSERT_TRUE(WIFSIGNALED(status));
    const std::string out = readAll(scratch / "out.csv");
    ASSERT_FALSE(out.empty());
    EXPECT_EQ(out.back(), '\n');

    std::ofstream(scratch / "m.csv") << "the earlier table\n";
    status = signalOnceReady(scratch, measure + " -o m.csv", SIGTERM, [&] { return aTemporaryHasBytes(scratch, "m.csv"); });
    ASSERT_TRUE(WIFSIGNALED(status));
    EXPECT_EQ(readAll(scratch / "m.csv"), "the earlier table\n");
    EXPECT_EQ(othersThan(scratch, {"m.csv", "out.csv"}), std::vector<std::string>{});
}

// A basins walk stopped by Ctrl-C has nothing complete to write: the earlier result stays, and
// the run says so.
TEST(Outputs, AStoppedBasinsRunLeavesTheEarlierResult) {
    Folder scratch;
    std::ofstream(scratch / "b.jsonl") << "the earlier result\n";
    // The output's temporary file is made before the walk, which takes seconds; the signal
    // comes a little later, once the walk has begun.
    const int status = signalOnceReady(
        scratch, "basins --rule E30 --length 28 -o b.jsonl 2>err.txt", SIGINT,
        [&] { return othersThan(scratch, {"b.jsonl", "err.txt"}).size() == 1; },
        [] { std::this_thread::sleep_for(std::chrono::milliseconds(300)); });
    ASSERT_TRUE(WIFEXITED(status)) << status;
    EXPECT_EQ(WEXITSTATUS(status), 130);
    EXPECT_EQ(readAll(scratch / "b.jsonl"), "the earlier result\n");
    EXPECT_NE(readAll(scratch / "err.txt").find("was done; b.jsonl is left as it was\n"), std::string::npos)
        << readAll(scratch / "err.txt");
    EXPECT_EQ(othersThan(scratch, {"b.jsonl", "err.txt"}), std::vector<std::string>{});
}

// A gallery's folder: a page of one's own is kept unless --force, one run at a time, and a
// gallery killed on the way leaves the earlier page with its own pictures; the next run removes
// what the killed one left.
TEST(Outputs, AGalleryKeepsAPageOfOnesOwnAndAKilledOneLosesNothing) {
    Folder scratch;
    std::filesystem::create_directory(scratch / "g");
    std::ofstream(scratch / "g/index.html") << "<html>my own page</html>";
    const KeshRun mine = runKeshLine(scratch, "gallery --rules elementary:0-3 -o g");
    EXPECT_EQ(mine.status, 2);
    EXPECT_EQ(mine.errors, "kesh: gallery: g: holds an index.html that no gallery wrote; --force writes over it\n");
    EXPECT_EQ(readAll(scratch / "g/index.html"), "<html>my own page</html>");
    ASSERT_EQ(runKeshLine(scratch, "gallery --rules elementary:0-3 --force -o g").status, 0);
    auto names = [&] {
        std::vector<std::string> found;
        for (const auto& entry : std::filesystem::directory_iterator(scratch / "g")) found.push_back(entry.path().filename());
        std::sort(found.begin(), found.end());
        return found;
    };
    const std::vector<std::string> gallery = names();
    ASSERT_EQ(gallery.front(), "index.html");
    const std::string page = readAll(scratch / "g/index.html"), picture = readAll(scratch / "g" / gallery[1]);

    auto staged = [&] {
        for (const auto& entry : std::filesystem::directory_iterator(scratch / "g"))
            if (entry.path().filename().string().rfind(".kesh-gallery.", 0) == 0 && !std::filesystem::is_empty(entry.path()))
                return true;
        return false;
    };
    const int status = signalOnceReady(
        scratch, "gallery --rules random:100000 --columns class --threads 2 -o g 2>/dev/null", SIGKILL, staged, [&] {
            const KeshRun second = runKeshLine(scratch, "gallery --rules elementary:0-3 -o g");
            EXPECT_EQ(second.status, 2);
            EXPECT_NE(second.errors.find("g/index.html: in use by another run of kesh"), std::string::npos) << second.errors;
        });
    ASSERT_TRUE(WIFSIGNALED(status));
    EXPECT_EQ(readAll(scratch / "g/index.html"), page);
    EXPECT_EQ(readAll(scratch / "g" / gallery[1]), picture);

    ASSERT_EQ(runKeshLine(scratch, "gallery --rules elementary:0-3 -o g").status, 0);
    EXPECT_EQ(names(), gallery);
}

// A resume reads the table a line at a time: a table of many rows costs it no more memory than
// a short one. (The rows made up here are read and checked whole; the last of them, made again
// before the table is trusted, then refuses it.)
TEST(Outputs, AResumeOfALongTableHoldsOnlyALineOfIt) {
    Folder scratch;
    constexpr int ROWS = 400000;
    const std::string args = "survey --rules random:" + std::to_string(ROWS) + " --columns lambda";
    ASSERT_EQ(runKeshLine(scratch, args + " --shard 1/" + std::to_string(ROWS) + " -o t.csv").status, 0);
    std::filesystem::copy_file(scratch / "t.csv", scratch / "short.csv");
    {
        // Rows 1 ... ROWS - 1 after the one the survey made: their places in order, their fields.
        std::ofstream table(scratch / "t.csv", std::ios::app);
        const std::string tail = "," + std::string(128, 'a') + ",,1,0.5,0.9\n";
        for (int place = 1; place < ROWS; ++place) table << place << ',' << place << tail;
    }
    auto peakKilobytes = [&](const std::string& table) {
        const std::string line = "cd " + scratch.path.string() + " && exec " + keshPath() + " " + args + " --shard 1/" +
                                 std::to_string(table == "t.csv" ? 1 : ROWS) + " --resume -o " + table + " 2>/dev/null";
        const pid_t child = fork();
        if (child == 0) {
            execl("/bin/sh", "sh", "-c", line.c_str(), static_cast<char*>(nullptr));
            _exit(127);
        }
        int status = 0;
        struct rusage usage {};
        wait4(child, &status, 0, &usage);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == (table == "t.csv" ? 2 : 0)) << line;
        return usage.ru_maxrss;
    };
    const long shortTable = peakKilobytes("short.csv"), longTable = peakKilobytes("t.csv");
    const long table = static_cast<long>(std::filesystem::file_size(scratch / "t.csv") / 1024);
    EXPECT_LT(longTable - shortTable, table / 4) << shortTable << " kB and " << longTable << " kB for a table of " << table << " kB";
}

// A table is one run's at a time: a second run on it is refused at once, whatever it was to do;
// the first, killed while it wrote the table anew, leaves the earlier one as it was, and the next
// write of the name removes what the killed one left.
TEST(Outputs, ASecondRunOnATableIsRefusedAndAKilledForceLosesNothing) {
    Folder scratch;
    std::ofstream(scratch / "t.csv") << "the earlier table\n";
    const std::string slow = "survey --rules random:1000000 --columns density --generations 2000 --threads 1";
    std::string lockedBy;
    const int status = signalOnceReady(
        scratch, slow + " --force -o t.csv 2>/dev/null", SIGKILL, [&] { return aTemporaryHasBytes(scratch, "t.csv"); },
        [&] {
            lockedBy = readAll(scratch / ".t.csv.lock");
            for (const char* second : {" --resume", " --force"}) {
                const KeshRun r = runKeshLine(scratch, slow + second + " -o t.csv");
                EXPECT_EQ(r.status, 2) << second;
                EXPECT_EQ(r.errors, "kesh: survey: t.csv: in use by another run of kesh (process " + lockedBy +
                                        "); wait for it to end or stop it\n")
                    << second;
            }
        });
    ASSERT_TRUE(WIFSIGNALED(status));
    EXPECT_FALSE(lockedBy.empty());
    EXPECT_EQ(readAll(scratch / "t.csv"), "the earlier table\n");
    EXPECT_EQ(othersThan(scratch, {"t.csv", ".t.csv.lock", ".stderr", ".stdout"}).size(), 1u) << "the killed run's table";

    ASSERT_EQ(runKeshLine(scratch, "survey --rules totalistic:0-9 --columns lambda --force -o t.csv").status, 0);
    EXPECT_EQ(othersThan(scratch, {"t.csv", ".stderr", ".stdout"}), std::vector<std::string>{});
}

// Out of memory is said as such, in one line, and the run fails.
TEST(Outputs, OutOfMemoryIsSaidInOneLine) {
#if KESH_ADDRESS_SANITIZER
    GTEST_SKIP() << "a sanitizer's shadow memory does not fit under the address-space limit";
#endif
    Folder scratch;
    const KeshRun r = runKeshLine(scratch, "basins --rule E110 --length 28", "ulimit -v 200000;");
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.errors, "kesh basins: out of memory\n");
}

TEST(Outputs, TheBasinsColumnIsRefusedWhenItsThreadsNeedMoreMemoryThanThereIs) {
    Folder scratch;
    const KeshRun r = runKeshLine(scratch, "survey --rules random:2000 --columns basins --basin-length 28 --threads 1024 -o b.csv");
    EXPECT_EQ(r.status, 2);
    EXPECT_NE(r.errors.find("the basins column of a 28-cell ring needs about 0.3 GB on each of 1024 threads"), std::string::npos) << r.errors;
    EXPECT_FALSE(std::filesystem::exists(scratch / "b.csv"));
}

}  // namespace
}  // namespace kesh::test
