/*
 * Drives scripted runs of the program at two levels: a HeadlessKeyboard built directly on a
 * Screen, and runHeadless called in this process with an argument list. Its return value is read
 * as an exit status: 0 for a run that went through, 1 for one whose dump, record or save failed, 2
 * for options or files refused beforehand. Messages are checked by capturing stderr, and results
 * by looking at the files left in a scratch folder. Runs in this process share its working
 * directory and environment, so a test that changes either has to undo that before it ends.
 */
#include <gtest/gtest.h>

#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "frontends/headless/dump.h"
#include "frontends/headless/headless_keyboard.h"
#include "frontends/headless/run_headless.h"
#include "app/program.h"
#include "files/session_format.h"
#include "frontends/common_options.h"
#include "frontends/headless/script.h"
#include "state/program_state.h"
#include "tests/support/run_kesh.h"

namespace kesh {
namespace {

namespace fs = std::filesystem;

// The script must be well formed: the parse result is dereferenced without a check and the error
// text is dropped.
std::vector<ScriptStep> steps(const std::string& script) {
    std::string error;
    return *parseKeyScript(script, false, error);
}

TEST(HeadlessKeyboard, AKeyArrivesAfterTheProgramHasPolledLongEnough) {
    Screen screen;
    HeadlessKeyboard k(screen, steps("ab"), {});
    // Counts only the polls that answered 0. The poll that ends the loop is not counted, so with a
    // limit of N the key is reported by poll N + 1.
    long polls = 0;
    while (!k.keyReady()) ++polls;
    EXPECT_EQ(polls, HeadlessKeyboard::POLLS_BEFORE_KEY);
    EXPECT_EQ(k.keyReady(), 255);  // still waiting, not consumed
    EXPECT_EQ(k.readKey(), 'a');
    EXPECT_EQ(k.keyReady(), 0);  // the count starts again
    EXPECT_EQ(k.readKey(), 'b');
    // With the script used up, a read throws InputEnded instead of waiting, which is how a
    // scripted run gets out of the program.
    EXPECT_THROW(k.readKey(), InputEnded);
}

TEST(HeadlessKeyboard, ATypedAheadKeyIsThereAtOnce) {
    Screen screen;
    // The {ahead} mark belongs to 'x' alone. 'y' has to be polled for like an ordinary key, and
    // the dump between them is due when 'y' is asked for.
    HeadlessKeyboard k(screen, steps("{ahead}x{text:/nonexistent-dir/t.txt}y"), {});
    EXPECT_EQ(k.keyReady(), 255);
    EXPECT_EQ(k.readKey(), 'x');
    EXPECT_EQ(k.keyReady(), 0);
    EXPECT_THROW(k.readKey(), InputEnded);  // the dump cannot be written: the run ends
    // A failed dump is remembered: finish() reports it after the exception has been caught, and
    // error() still names the path.
    EXPECT_FALSE(k.finish());
    EXPECT_NE(k.error().find("/nonexistent-dir/t.txt"), std::string::npos);
}

TEST(HeadlessKeyboard, DumpsShowTheScreenWhenTheProgramNextWaits) {
    test::Folder dir;
    Screen screen;
    HeadlessKeyboard::Options options;
    options.finalText = dir / "end.txt";
    // The dump step stands after 'a' but is carried out when the next key is asked for, so mid.txt
    // must show what was drawn in between.
    HeadlessKeyboard k(screen, steps("a{text:" + (dir / "mid.txt").string() + "}b"), options);
    EXPECT_EQ(k.readKey(), 'a');
    screen.setCursor(0, 2, 3);
    screen.putText("drawn after a");
    EXPECT_EQ(k.readKey(), 'b');
    // The mode change also clears the screen and homes the cursor, which is why end.txt starts
    // with "graphics" and holds nothing of the earlier text.
    screen.setVideoMode(4);
    screen.putText("graphics");
    EXPECT_THROW(k.readKey(), InputEnded);
    // The text dump has 25 rows, each ended by a line feed and without trailing blanks: two empty
    // rows, the drawn row with its own line feed, then 22 empty rows, so 23 line feeds follow the
    // text.
    EXPECT_EQ(test::readAll(dir / "mid.txt"), "\n\n   drawn after a" + std::string(23, '\n'));
    EXPECT_EQ(test::readAll(dir / "end.txt"), "graphics" + std::string(25, '\n'));
    ASSERT_TRUE(k.screenAtEnd());
    EXPECT_EQ(screenText(*k.screenAtEnd()), test::readAll(dir / "end.txt"));
}

TEST(TextDump, ShowsTheCodePageAsUnicode) {
    Screen screen;
    screen.setCursor(0, 0, 0);
    // Writing int{'A'} keeps all the list's elements int; a mix of int and char would not compile
    // here. The last two codes, a blank and a 0, must both vanish as trailing blanks.
    for (int c : {1, 0xB0, int{'A'}, int{' '}, 0}) screen.putChar(c, 1);
    EXPECT_EQ(screenText(screen).substr(0, screenText(screen).find('\n')), "\u263A\u2591A");
}

// Builds the argument vector as main would get it, program name first. The pointers lead into the
// strings of the by-value copy, so args must not change once argv is filled.
int run(std::vector<std::string> args) {
    args.insert(args.begin(), "kesh");
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    return runHeadless(static_cast<int>(argv.size()), argv.data());
}

TEST(RunHeadless, RefusesBadOptionsBeforeTheRun) {
    test::Folder dir;
    // Some of these sit just past a limit: 4294967296 is 2^32, one more than 32 bits hold, and
    // February 30 is well formed but no real date. The {nope} case also asks for a PNG, so that
    // the missing file proves nothing ran.
    const std::vector<std::vector<std::string>> bad = {
        {"--headless"},
        {"--headless", "--keys"},
        {"--headless", "--keys", "q", "--keys-file", "f"},
        {"--headless", "--keys", "{nope}", "--png", dir / "never.png"},
        {"--headless", "--keys", "q", "--seed", "-3"},
        {"--headless", "--keys", "q", "--seed", ""},
        {"--headless", "--keys", "q", "--seed", "4294967296"},
        {"--headless", "--keys", "q", "--scale", "+2"},
        {"--headless", "--keys", "q", "--scale", "0"},
        {"--headless", "--keys", "q", "--clock", "2026-02-30 10:00:00"},
        {"--headless", "--keys", "q", "--frobnicate", "1"},
        {"--headless", "--keys-file", dir / "missing.keys"},
    };
    for (const auto& args : bad) EXPECT_EQ(run(args), 2) << args.back();
    EXPECT_FALSE(fs::exists(dir / "never.png"));
}

TEST(RunHeadless, EndsCleanlyAtTheEndOfTheScriptWritingTheDumps) {
    test::Folder dir;
    {
        // The inner block closes the stream, so the keys are on disk before the run opens the
        // file.
        std::ofstream keys(dir / "run.keys");
        keys << "x\n{png:" << (dir / "menu.png").string() << "}\n";
    }
    // The script has no quit key. Running out of keys is a normal end, so the status is 0 and the
    // final dumps are still written.
    EXPECT_EQ(run({"--headless", "--keys-file", dir / "run.keys", "--scale", "2", "--png", dir / "end.png", "--text",
                   dir / "end.txt", "--clock", "2026-12-22 14:00:00", "--seed", "7"}),
              0);
    EXPECT_TRUE(fs::exists(dir / "menu.png"));
    EXPECT_GT(fs::file_size(dir / "end.png"), 100u);
    EXPECT_TRUE(fs::exists(dir / "end.txt"));
    // A dump that cannot be written gives 1, not the 2 of a refused option.
    EXPECT_EQ(run({"--headless", "--keys", "xq", "--png", dir / "no-such-dir/end.png"}), 1);
}

// A session field outside what the program can hold is refused before the run, naming the file,
// the line and the field; the same session within range runs.
TEST(RunHeadless, ASessionFieldOutOfRangeIsRefusedBeforeTheRun) {
    test::Folder dir;
    auto state = std::make_unique<ProgramState>();
    setDefaults(*state);
    state->ruleText.fill('0');
    state->ruleMask.fill(FREE_MARK);
    state->chooserColumn = 1;
    const std::string good = formatSession(*state, SessionExtras{});
    // Both row values fit a 16-bit field and -32768 is its minimum, so only a check against the
    // window can refuse them. Column 40 is the first one past a 40-column row.
    for (const std::string bad : {"lineCursorRow 20000", "lineCursorRow -32768", "lineCursorColumn 40"}) {
        std::string text = good;
        const std::string key = bad.substr(0, bad.find(' '));
        // The leading line feed and trailing blank pin the match to a whole field name at the
        // start of a line, and + 1 steps over the line feed. The field must therefore exist and
        // not be on the first line.
        const std::size_t at = text.find("\n" + key + " ") + 1;
        text.replace(at, text.find('\n', at) - at, bad);
        // The temporary stream closes at the end of the statement, so the run reads a complete
        // file.
        std::ofstream(dir / "s.session") << text;
        ::testing::internal::CaptureStderr();
        EXPECT_EQ(run({"--headless", "--session", dir / "s.session", "--keys", "xl1111", "--png", dir / "never.png"}), 2) << bad;
        const std::string err = ::testing::internal::GetCapturedStderr();
        // This matches the path and only the first digit of the line number, so any line number
        // beginning with 1 passes.
        EXPECT_NE(err.find(dir / "s.session:1"), std::string::npos) << err;
        EXPECT_NE(err.find(": " + key + ": "), std::string::npos) << err;
        EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;
        EXPECT_FALSE(fs::exists(dir / "never.png"));
    }
    std::ofstream(dir / "good.session") << good;
    EXPECT_EQ(run({"--headless", "--session", dir / "good.session", "--keys", "xl1111"}), 0);
}

// The peak memory of a headless run in a child process, in kilobytes.
long peakKilobytes(const std::vector<std::string>& args) {
    // The peak memory of a process never falls, so two runs can be compared only if each has a
    // process of its own.
    const pid_t child = fork();
    // _exit skips the exit handlers and stream buffers copied from the parent, which would
    // otherwise print the test output a second time.
    if (child == 0) _exit(run(args));
    int status = 0;
    struct rusage usage {};
    // wait4 gives the usage of this one child; getrusage for children would give the largest of
    // all children so far.
    wait4(child, &status, 0, &usage);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
    return usage.ru_maxrss;
}

TEST(RunHeadless, AKeysFileOfMillionsOfKeysCostsAFewBytesAKey) {
    test::Folder dir;
    constexpr long KEYS = 3'000'000;
    {
        // '-' only sets a colour scheme: the run is quick whatever the count.
        std::ofstream keys(dir / "many.keys");
        const std::string line = std::string(99, '-') + "\n";
        keys << 'x';
        // Each line holds 99 keys, the line feed not being one, so the loop writes 30304 lines or
        // 3,000,096 keys, slightly more than KEYS.
        for (long k = 0; k < KEYS; k += 99) keys << line;
    }
    const long few = peakKilobytes({"--headless", "--keys", "x-"});
    const long many = peakKilobytes({"--headless", "--keys-file", dir / "many.keys"});
    // Both children start as copies of the same test process, so the difference cancels what they
    // inherited. The limit is 24,000,000 bytes, about 23,437 kB of growth.
    EXPECT_LT((many - few) * 1024, 8 * KEYS) << few << " kB against " << many << " kB";
}

// What a run given files that are no files, or files it cannot write, says: one line naming the
// file and the real cause, and no wait on a pipe that nothing feeds.
TEST(RunHeadless, FilesThatAreNoFilesAreRefusedAtOnce) {
    test::Folder dir;
    // A plain open of a FIFO blocks until the other end is opened, so a run that tried it would
    // hang this test rather than fail it.
    ASSERT_EQ(::mkfifo((dir / "fifo").c_str(), 0600), 0);
    const struct {
        std::vector<std::string> args;
        std::string says;
    } cases[] = {
        {{"--headless", "--keys-file", "/dev/zero"}, "--keys-file /dev/zero is a device, not a file"},
        {{"--headless", "--keys-file", dir.path.string()}, "is a folder, not a file"},
        {{"--headless", "--keys", "x", "--rule", dir / "fifo"}, "fifo: is a pipe (FIFO), not a file"},
        {{"--headless", "--keys", "x", "--line", dir / "fifo"}, "fifo: is a pipe (FIFO), not a file"},
        {{"--headless", "--keys", "x", "--session", dir / "fifo"}, "fifo: is a pipe (FIFO), not a file"},
        {{"--headless", "--keys", "x", "--record", dir / "fifo"}, "a pipe (FIFO) that no process reads"},
    };
    for (const auto& c : cases) {
        ::testing::internal::CaptureStderr();
        EXPECT_EQ(run(c.args), 2) << c.says;
        const std::string err = ::testing::internal::GetCapturedStderr();
        EXPECT_NE(err.find(c.says), std::string::npos) << err;
        EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;
    }
    // A FIFO is a stream of keys: with no writer it is an empty script.
    EXPECT_EQ(run({"--headless", "--keys-file", dir / "fifo"}), 0);
    // A keys file has a size limit.
    {
        std::ofstream big(dir / "big.keys");
        // Seeking to the limit and writing one byte makes a file one byte too long without writing
        // the megabytes before it.
        big.seekp(static_cast<std::streamoff>(MAX_KEYS_FILE_BYTES));
        big << 'x';
    }
    ::testing::internal::CaptureStderr();
    EXPECT_EQ(run({"--headless", "--keys-file", dir / "big.keys"}), 2);
    EXPECT_NE(::testing::internal::GetCapturedStderr().find("holds more than 64 MB of keys"), std::string::npos);
}

TEST(RunHeadless, ARecordThatCannotBeWrittenIsSaidOnceAndTheRunFails) {
    ::testing::internal::CaptureStderr();
    // /dev/full can be opened but fails writes with "no space", so the fault shows only during the
    // run and the status is 1, not 2.
    EXPECT_EQ(run({"--headless", "--keys", "xt123{Enter}", "--record", "/dev/full"}), 1);
    const std::string err = ::testing::internal::GetCapturedStderr();
    // Comparing the whole of stderr proves that the message comes once, although the script holds
    // six keys.
    EXPECT_EQ(err, "kesh: /dev/full: cannot write the record: No space left on device; nothing more was recorded\n");
}

// Ctrl-S names are taken only where no file is; when none is free the save fails, and a
// scripted run with a failed save ends with status 1.
TEST(RunHeadless, ASaveNeverOverwritesAndAFailedSaveFailsTheRun) {
    test::Folder dir;
    const fs::path before = fs::current_path();
    // Saves go to the current directory under relative names, so the test moves into the scratch
    // folder and back at the end.
    fs::current_path(dir.path);
    // Key 19 is Ctrl-S. The fixed clock gives every run the same time stamp, so the runs compete
    // for the same file name.
    const std::vector<std::string> args = {"--headless", "--clock", "2026-12-22 14:00:00", "--keys", "x{key:19}r"};
    EXPECT_EQ(run(args), 0);
    EXPECT_EQ(run(args), 0);
    EXPECT_TRUE(fs::exists("kesh-20261222-140000.rule"));
    EXPECT_TRUE(fs::exists("kesh-20261222-140000-2.rule"));
    // The two saves took the plain name and "-2"; filling 3 to 999 uses up the other 997, making
    // 999 names in all.
    for (int n = 3; n <= 999; ++n) std::ofstream("kesh-20261222-140000-" + std::to_string(n) + ".rule") << "taken";
    ::testing::internal::CaptureStderr();
    EXPECT_EQ(run(args), 1);
    const std::string err = ::testing::internal::GetCapturedStderr();
    EXPECT_NE(err.find("not saved: 999 files of this second are there already"), std::string::npos) << err;
    EXPECT_EQ(test::readAll("kesh-20261222-140000-999.rule"), "taken");
    fs::current_path(before);
}

// The session kept at the end: a folder that cannot be made is named with its reason, and the
// temporary files of a run killed while keeping it are gone at the next start.
TEST(KeptSession, TheFolderIsNamedAndStaleTemporariesCleaned) {
    test::Folder dir;
    std::ofstream(dir / "plain") << "a file, not a folder";
    RunFiles files;
    // A component of this path is a regular file, so making the folder below it fails whatever the
    // user's permissions.
    files.keepPath = dir / "plain/kesh/last-session";
    Screen screen;
    HeadlessKeyboard keyboard(screen, steps("xq"), {});
    FixedClock clock(std::tm{});
    auto session = std::make_unique<Session>(screen, keyboard, clock);
    runProgram(*session, &files);
    files.finish(*session);
    ASSERT_EQ(files.problems().size(), 1u);
    EXPECT_EQ(files.problems()[0], "the session was not kept: cannot make the folder " + (dir / "plain/kesh").string() + ": Not a directory");

    fs::create_directories(dir / "kesh");
    // A child that exits at once and is reaped supplies a process number that no longer belongs to
    // a running process. Without the waitpid it would remain as a zombie and still count as
    // existing.
    const pid_t child = fork();
    if (child == 0) _exit(0);
    waitpid(child, nullptr, 0);
    // The temporary's name carries the number of the process that wrote it, which is what marks it
    // as left over.
    const std::string stale = dir.path / ("kesh/.last-session." + std::to_string(child) + ".Ab12Cd");
    std::ofstream(stale) << "half a session";
    ::setenv("XDG_STATE_HOME", dir.path.c_str(), 1);
    RunFiles next;
    std::string error;
    EXPECT_TRUE(prepareRunFiles(CommonOptions{}, true, next, error)) << error;
    ::unsetenv("XDG_STATE_HOME");
    EXPECT_FALSE(fs::exists(stale));
}

}  // namespace
}  // namespace kesh
