// The command line: each message names the real cause, and the exit status follows one rule
// (0 done, 1 a failure while running, 2 bad usage or no way to run).
#include <gtest/gtest.h>

#include "tests/support/run_kesh.h"

namespace kesh::test {
namespace {

// Each row is one start of the program that must fail. Its piece of message is looked for anywhere
// in standard error, so it may stop short where the rest can vary, as after "no session was kept
// at ".
TEST(CommandLine, EachMistakeSaysWhatIsWrong) {
    Folder folder("kesh_command_line");
    std::filesystem::create_directories(folder / "state");
    // An empty state folder inside the case's own: the --resume row needs a place where no session
    // was kept, which the user's real state folder could not promise.
    const std::string state = "XDG_STATE_HOME=" + quoteForShell((folder / "state").string());
    const struct {
        std::vector<std::string> arguments;
        // Only the --png row expects 1: its options are accepted and the failure comes with the
        // run.
        int status;
        std::string says;
    } cases[] = {
        {{"--frobnicate"}, 2, "kesh: unknown option: --frobnicate (kesh --help shows the usage)\n"},
        {{"--widow"}, 2, "kesh: unknown option: --widow; did you mean '--window'? (kesh --help shows the usage)\n"},
        {{"evolv", "--rule", "E110"}, 2, "kesh: unknown subcommand 'evolv'; did you mean 'evolve'? (kesh --help"},
        {{"--headless", "--kyes", "x"}, 2, "kesh: unknown option: --kyes; did you mean '--keys'?"},
        {{"--keys", "x"}, 2, "kesh: option --keys belongs to --headless (kesh --help shows the usage)\n"},
        {{"--headless", "--keys", "x", "--window"}, 2, "kesh: --window and --headless exclude each other: give one front-end"},
        {{"--headless", "--keys", "x", "--frobnicate"}, 2, "kesh: unknown option: --frobnicate (kesh --help"},
        {{"--headless", "--keys", "x", "--rule", "E256"}, 2, "kesh: --rule: bad elementary rule \"E256\"; give E0 ... E255, nor a file of that name\n"},
        {{"--headless", "--keys", "x", "--rule", "E1", "--rule", "E2"}, 2, "option --rule given twice"},
        {{"--headless", "--keys", "x", "--line", "0120"}, 2, "kesh: --line: character 3 is \"2\", not a cell"},
        {{"--headless", "--keys", "x", "--line", "glider.line"}, 2, "kesh: --line: no file \"glider.line\", nor a line"},
        {{"--headless", "--keys", "x", "--line", "random:2000:1"}, 2, "kesh: --line: a random line is random:DENSITY:SEED"},
        {{"--headless", "--keys", "x", "--session", "none.session"}, 2, "kesh: none.session: cannot open: No such file or directory\n"},
        {{"--headless", "--keys", "x", "--resume"}, 2, "kesh: --resume: no session was kept at "},
        {{"--headless", "--keys", "x", "--resume", "--session", "s"}, 2, "kesh: give one of --session and --resume\n"},
        {{"--headless", "--keys", "x", "--record", "no/such/folder/r.jsonl"}, 2, "kesh: no/such/folder/r.jsonl: cannot open the record for appending"},
        {{"--headless", "--keys", "x", "--seed", "-1"}, 2, "bad --seed: -1"},
        {{"--headless", "--keys", "x", "--png", "no/such/folder/a.png"}, 1, "no/such/folder/a.png"},
        {{"--terminal"}, 2, "kesh: --terminal: standard input and output are not a terminal\n"},
    };
    for (const auto& c : cases) {
        const KeshRun run = runKesh(folder, c.arguments, state);
        EXPECT_EQ(run.status, c.status) << c.says << run.errors;
        EXPECT_NE(run.errors.find(c.says), std::string::npos) << run.errors;
        // One newline in all of standard error: a second message, or the usage text after the
        // first, would fail the row.
        EXPECT_EQ(std::count(run.errors.begin(), run.errors.end(), '\n'), 1) << run.errors;
    }
}

TEST(CommandLine, HelpAndVersion) {
    Folder folder("kesh_help");
    const KeshRun help = runKesh(folder, {"--help"});
    EXPECT_EQ(help.status, 0);
    EXPECT_TRUE(help.errors.empty());
    for (const char* names : {"--window", "--terminal", "--headless", "--seed", "--rule", "--line", "--session", "--resume",
                              "--record", "--keys", "--keys-file", "{Enter}", "{key:N}", "{ahead}", "{png:FILE}", "Exit status"})
        EXPECT_NE(help.output.find(names), std::string::npos) << names;
    // --version stands next to --headless with no keys given, and must still be answered with
    // status 0.
    const KeshRun version = runKesh(folder, {"--headless", "--version"});
    EXPECT_EQ(version.status, 0);
    // rfind from position 0 can match only at the very start, so this tests "begins with".
    EXPECT_EQ(version.output.rfind("kesh ", 0), 0u) << version.output;
}

// A terminal on standard input, standard output elsewhere: the message says where it goes.
TEST(CommandLine, OutputAwayFromTheTerminalIsNamed) {
    Folder folder("kesh_redirected");
    // KESH holds the path of the program; when it is unset the case stops here, before a null
    // pointer reaches quoteForShell.
    const char* kesh = std::getenv("KESH");
    ASSERT_NE(kesh, nullptr);
    // Both display variables are unset so that a desktop around the tests cannot offer a window
    // instead. The status goes into a file because echo comes last and its own status hides the
    // program's.
    const std::string inner = "env -u DISPLAY -u WAYLAND_DISPLAY " + quoteForShell(kesh) + " > out.txt 2> err.txt; echo $? > status.txt";
    // script runs the inner line on a pseudo-terminal, so standard input is a terminal even where
    // the tests have none. The program's path is quoted twice over, once for each shell that reads
    // it.
    const std::string command = "cd " + quoteForShell(folder.path.string()) + " && script -qec " + quoteForShell(inner) + " /dev/null > /dev/null 2>&1 < /dev/null";
    // Zero says only that the folder was entered and script ran through; the program's own status
    // is in status.txt.
    ASSERT_EQ(std::system(command.c_str()), 0);
    EXPECT_EQ(readAll(folder / "status.txt"), "2\n");
    EXPECT_NE(readAll(folder / "err.txt").find("standard output is a file, not the terminal the program draws on"), std::string::npos)
        << readAll(folder / "err.txt");
}

}  // namespace
}  // namespace kesh::test
