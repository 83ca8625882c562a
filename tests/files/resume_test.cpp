// Sessions across processes: a session saved in the middle of a workbench run and loaded in a
// new process goes on exactly as the run that went on.
#include <gtest/gtest.h>

#include "tests/support/run_kesh.h"

namespace kesh::test {
namespace {

const std::string CLOCK = "2026-12-22 14:00:00";
const std::string SAVED = "kesh-20261222-140000.session";

// Workbench keys, those that read a number followed by its digits; long measurements left out
// so that a thousand keys stay quick.
std::string workbenchKeys(unsigned seed, int count, const std::string& dumpPrefix, int dumpEvery) {
    static const char* const keys[] = {"a",  "h",  "*",  "#",   "m",   ".",   "p",       "e",      "n",    "%",      "x",
                                       "y",  "i",  "t",  "1",   "2",   "3",   "b",       "f",      "!",    "/",      "zm",
                                       "+",  "-",  "L",  "H",   "K",   "&",   "c5{Enter}", "B300{Enter}", "F700{Enter}",
                                       "I3{Enter}", "{Right}", "{Left}", "{Up}", "{Down}", "{Esc}", "X250{Enter}", "?", "j", "g", "s"};
    std::string script;
    unsigned state = seed;
    for (int k = 1; k <= count; ++k) {
        state = state * 1103515245u + 12345u;
        script += keys[(state >> 16) % (sizeof keys / sizeof *keys)];
        if (k % dumpEvery == 0) script += "{text:" + dumpPrefix + std::to_string(k) + ".txt}";
    }
    return script + "{png:" + dumpPrefix + "end.png}";
}

TEST(Resume, ASessionSavedInTheWorkbenchGoesOnAsTheRunThatWentOn) {
    Folder folder("kesh_resume");
    const std::string before = workbenchKeys(7, 40, "before", 1000);
    const std::string after = workbenchKeys(11, 1000, "", 25);
    // The run that goes on: banner key, workbench, forty keys, save, a thousand keys.
    const KeshRun first = runKesh(folder, {"--headless", "--clock", CLOCK, "--keys", "xt" + before + "{key:19}s" + after});
    ASSERT_EQ(first.status, 0) << first.errors;
    ASSERT_TRUE(std::filesystem::exists(folder / SAVED));
    std::filesystem::create_directories(folder / "second");
    std::filesystem::rename(folder / SAVED, folder / "second" / SAVED);
    for (const auto& entry : std::filesystem::directory_iterator(folder.path))
        if (entry.is_regular_file() && entry.path().filename().string()[0] != '.')
            std::filesystem::rename(entry.path(), folder / ("first-" + entry.path().filename().string()));

    // A new process from the saved session: banner key, then the same thousand keys.
    const KeshRun second = runKesh(folder, {"--headless", "--clock", CLOCK, "--session", "second/" + SAVED, "--keys", "x" + after});
    ASSERT_EQ(second.status, 0) << second.errors;
    int compared = 0;
    for (int k = 25; k <= 1000; k += 25) {
        const std::string name = std::to_string(k) + ".txt";
        const std::string went = readAll(folder / ("first-" + name)), resumed = readAll(folder / name);
        ASSERT_FALSE(went.empty()) << name;
        ASSERT_EQ(resumed, went) << "after key " << k;
        ++compared;
    }
    EXPECT_EQ(readAll(folder / "end.png"), readAll(folder / "first-end.png"));
    EXPECT_EQ(compared, 40);
}

}  // namespace
}  // namespace kesh::test
