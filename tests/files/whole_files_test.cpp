// Files appear whole or not at all, readers take only regular files and never wait, and each
// refusal names its real cause.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "files/atomic_file.h"
#include "files/file_lock.h"
#include "files/rule_format.h"
#include "tests/files/format_error_of.h"
#include "files/text_file.h"
#include "tests/files/format_error_of.h"

namespace kesh {
namespace {

namespace fs = std::filesystem;

// A scratch directory named after the process id, so test runs in parallel do not meet. The
// constructor clears what an earlier process with the same id may have left. Two of these alive at
// once in one process would share one path and wipe each other's files.
struct Folder {
    Folder() : path(fs::temp_directory_path() / ("kesh_whole_" + std::to_string(::getpid()))) {
        fs::remove_all(path);
        fs::create_directories(path);
    }
    ~Folder() { fs::remove_all(path); }
    std::string operator/(const std::string& name) const { return (path / name).string(); }
    // The iterator skips only "." and "..", so hidden files count too, and a forgotten temporary
    // raises the number.
    std::size_t entries() const { return static_cast<std::size_t>(std::distance(fs::directory_iterator(path), fs::directory_iterator())); }
    fs::path path;
};

// Reads the bytes unchanged. A file that cannot be opened gives an empty string, not an error.
std::string slurp(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

TEST(AtomicFile, TheEarlierFileStaysUntilTheNewOneIsWhole) {
    Folder folder;
    writeTextFileAtomically(folder / "t.txt", "earlier\n");
    {
        // The inner scope matters: the destructor runs at its end, before the checks below it look
        // at the folder.
        AtomicFile file(folder / "t.txt");
        file.write("half of it");
        EXPECT_EQ(slurp(folder / "t.txt"), "earlier\n");
        EXPECT_EQ(folder.entries(), 2u) << "the temporary file beside it";
        // Ended without commit (an error on the way): the temporary file goes, the earlier stays.
    }
    EXPECT_EQ(slurp(folder / "t.txt"), "earlier\n");
    EXPECT_EQ(folder.entries(), 1u);
    {
        AtomicFile file(folder / "t.txt");
        file.write("later\n");
        file.commit();
    }
    EXPECT_EQ(slurp(folder / "t.txt"), "later\n");
    EXPECT_EQ(folder.entries(), 1u);
    struct stat status {};
    ASSERT_EQ(::stat((folder / "t.txt").c_str(), &status), 0);
    // The mask drops the file type bits and leaves the permissions: the owner may write, everyone
    // may read.
    EXPECT_EQ(status.st_mode & 0777, 0644u);
    // The constructor alone has to fail here, before any write. The message names the target path
    // the caller gave.
    EXPECT_EQ(formatErrorOf([&] { AtomicFile((folder / "no/such/t.txt")); }),
              folder / "no/such/t.txt" + ": cannot write: No such file or directory");
}

TEST(AtomicFile, ANewFileNeverTakesTheNameOfAnother) {
    Folder folder;
    EXPECT_TRUE(writeNewTextFile(folder / "s", "first"));
    EXPECT_FALSE(writeNewTextFile(folder / "s", "second"));
    EXPECT_EQ(slurp(folder / "s"), "first");
    EXPECT_EQ(folder.entries(), 1u);
}

// A second lock on a name is refused at once, naming the holder; the lock file goes with the
// lock, and one left by a killed run is taken over.
TEST(FileLock, OneHolderAtATime) {
    Folder folder;
    const std::string table = folder / "t.csv";
    {
        const FileLock held(table);
        EXPECT_EQ(slurp(folder / ".t.csv.lock"), std::to_string(::getpid()));
        EXPECT_EQ(formatErrorOf([&] { FileLock second(table); }),
                  table + ": in use by another run of kesh (process " + std::to_string(::getpid()) +
                      "); wait for it to end or stop it");
    }
    EXPECT_FALSE(fs::exists(folder / ".t.csv.lock"));
    std::ofstream(folder / ".t.csv.lock") << "99999999";
    { const FileLock again(table); }
    EXPECT_EQ(folder.entries(), 0u);
}

// The next write of a name removes what killed writes of it left: only regular files of our
// own pattern whose process has ended.
TEST(AtomicFile, TheNextWriteRemovesOnlyTheTemporariesOfEndedProcesses) {
    Folder folder;
    const pid_t child = fork();
    if (child == 0) _exit(0);
    waitpid(child, nullptr, 0);
    const std::string dead = folder / (".last-session." + std::to_string(child) + ".a1B2c3");
    const std::string alive = folder / (".last-session." + std::to_string(::getpid()) + ".a1B2c3");
    const std::string other = folder / (".other." + std::to_string(child) + ".a1B2c3");
    const std::string longer = folder / (".last-session." + std::to_string(child) + ".a1B2c3d");
    const std::string deadFolder = folder / (".last-session." + std::to_string(child) + ".zzzzzz");
    for (const auto& name : {dead, alive, other, longer}) std::ofstream(name) << "x";
    fs::create_directory(deadFolder);
    writeTextFileAtomically(folder / "last-session", "new");
    EXPECT_FALSE(fs::exists(dead));
    for (const auto& kept : {alive, other, longer, deadFolder}) EXPECT_TRUE(fs::exists(kept)) << kept;
    EXPECT_EQ(slurp(folder / "last-session"), "new");
}

TEST(TextFile, OnlyARegularFileIsReadAndNeverWaitedFor) {
    Folder folder;
    // Nobody writes to this pipe, so a plain blocking open for reading would hang the test instead
    // of failing it.
    ASSERT_EQ(::mkfifo((folder / "fifo").c_str(), 0600), 0);
    // Two links that point at each other, so resolving either one ends in the system's own error
    // for link loops.
    fs::create_symlink(folder / "loop2", folder / "loop1");
    fs::create_symlink(folder / "loop1", folder / "loop2");
    const struct {
        std::string path, message;
    } cases[] = {
        {folder / "fifo", folder / "fifo" + ": is a pipe (FIFO), not a file"},
        {folder.path.string(), folder.path.string() + ": is a folder, not a file"},
        {"/dev/zero", "/dev/zero: is a device, not a file"},
        {folder / "loop1", folder / "loop1" + ": cannot open: Too many levels of symbolic links"},
        {folder / "missing", folder / "missing" + ": cannot open: No such file or directory"},
    };
    for (const auto& c : cases) EXPECT_EQ(formatErrorOf([&] { readTextFile(c.path); }), c.message);
    // An argument that names something on disk is read as that file, and says why it cannot be.
    EXPECT_EQ(formatErrorOf([&] { loadRuleArgument(folder / "loop1", "--rule"); }),
              folder / "loop1" + ": cannot open: Too many levels of symbolic links");
    EXPECT_EQ(formatErrorOf([&] { loadRuleArgument(folder / "fifo", "--rule"); }), folder / "fifo" + ": is a pipe (FIFO), not a file");
    // The escape \xBF ends at the "k", which is no hex digit. The stream is a temporary, closed at
    // the end of the statement, so the bytes are on disk before the file is read.
    std::ofstream(folder / "bom.rule") << "\xEF\xBB\xBFkesh rule 1\nrule E110\n";
    EXPECT_EQ(formatErrorOf([&] { readRuleFile(folder / "bom.rule"); }),
              folder / "bom.rule" + ":1: begins with a UTF-8 byte-order mark; kesh files are plain text without one");
}

}  // namespace
}  // namespace kesh
