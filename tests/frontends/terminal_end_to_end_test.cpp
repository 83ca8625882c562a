/*
 * Runs the kesh program as a separate process and judges it from outside, by what it shows, how it
 * ends and what state it leaves the terminal in. The TerminalEndToEnd tests hold a PtyRun, type
 * keys or send signals through it, and read the screen back from its model. Output arrives in the
 * program's own time, so a test waits for a text or a mode before it acts on it, and checks the
 * final state after the process has ended or stopped. The FrontEndChoice tests use runPlain
 * instead, which gives kesh no terminal and collects its exit status and standard error.
 */
#include <gtest/gtest.h>
#include <fcntl.h>

#include "tests/frontends/pty_run.h"

namespace kesh {
namespace {

using test::PtyRun;

// Doubles as a progress mark: its presence says kesh has started and waits for a key, its absence
// that the key was taken.
constexpr const char* BANNER = "KESH in One Dimension";

// Terminal modes: 1049 is the alternate screen, 25 the visible cursor, 7 the automatic wrap at the
// right margin. Call it once kesh has ended or stopped, since a running kesh holds the alternate
// screen and the check would fail.
bool leftAsItWas(const PtyRun& run) {
    return run.settingsRestored() && run.model.mode(1049) == 0 && run.model.mode(25) == 1 && run.model.mode(7) == 1;
}

TEST(TerminalEndToEnd, WithoutADisplayKeshRunsInTheTerminalAndLeavesItAsItWas) {
    PtyRun run(80, 25);
    ASSERT_TRUE(run.waitForText(BANNER)) << run.model.text();
    EXPECT_EQ(run.model.row(4), "          ********* KESH in One Dimension *********");
    EXPECT_EQ(run.model.row(21), "Now, ... press any key to continue.");
    EXPECT_EQ(run.model.mode(1049), 1);  // on the alternate screen
    // Waiting for a key in text mode, the cursor stands where the banner's last text ended.
    ASSERT_TRUE(run.waitFor([&] { return run.model.mode(25) == 1; }));
    EXPECT_EQ(run.model.cursorRow(), 21);
    // The prompt on row 21 is 35 characters long and fills columns 0 to 34, so the cursor rests on
    // column 35.
    EXPECT_EQ(run.model.cursorColumn(), 35);
    EXPECT_TRUE(run.rawNow());
    run.type("x");
    ASSERT_TRUE(run.waitFor([&] { return run.model.text().find(BANNER) == std::string::npos; }));
    // The evolution display in block characters (quadrants, of which the upper half block is
    // one), the text over it (the rule's caption, the prompt) as characters.
    run.type("g");
    ASSERT_TRUE(run.waitForText("y/n/cr", 120)) << run.model.text();
    const std::string top = run.model.row(0);
    EXPECT_EQ(top.substr(0, 1), "?");
    // The prompt has six characters, so this compares the very end of the row: the prompt stands
    // flush with the last text in it.
    EXPECT_EQ(top.substr(top.size() - 6), "y/n/cr");
    EXPECT_NE(run.output.find("\u2580"), std::string::npos);
    EXPECT_EQ(run.model.mode(25), 0);  // no cursor in graphics
    run.type("n");
    const int status = run.wait();
    // An exit code has a meaning only after a normal exit, so this must pass before WEXITSTATUS is
    // read.
    ASSERT_TRUE(WIFEXITED(status)) << status;
    EXPECT_EQ(WEXITSTATUS(status), 0);
    EXPECT_TRUE(leftAsItWas(run));
}

TEST(TerminalEndToEnd, QuitWithQLeavesTheTerminalAsItWas) {
    PtyRun run(100, 30);
    ASSERT_TRUE(run.waitForText(BANNER));
    // The first key passes the banner, the second quits from the menu.
    run.type("xq");
    const int status = run.wait();
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
    EXPECT_TRUE(leftAsItWas(run));
}

TEST(TerminalEndToEnd, TheTerminalsCursorShowsTheChoosersPlace) {
    PtyRun run(80, 25);
    ASSERT_TRUE(run.waitForText(BANNER));
    run.type("x#");
    ASSERT_TRUE(run.waitForText("move cursor with arrows")) << run.model.text();
    // The chooser opens on the stored rule loaded at start-up: one of the first four places.
    ASSERT_TRUE(run.waitFor([&] { return run.model.mode(25) == 1; }));
    const int row = run.model.cursorRow();
    EXPECT_LT(row, 4);
    EXPECT_EQ(run.model.cursorColumn(), 1);
    run.type("\x1b[B\x1b[C");  // Down, Right
    // One step down and one to the right: the row grows by 1 and the column goes from 1 to 32, so
    // neighbouring places lie 31 columns apart.
    EXPECT_TRUE(run.waitFor([&] { return run.model.cursorRow() == row + 1 && run.model.cursorColumn() == 32; }))
        << run.model.cursorRow() << "," << run.model.cursorColumn();
    EXPECT_EQ(run.model.mode(25), 1);
    // Enter leaves the chooser first, so that q reaches the menu and quits.
    run.type("\rq");
    const int status = run.wait();
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
    EXPECT_TRUE(leftAsItWas(run));
}

TEST(TerminalEndToEnd, SignalsGiveTheTerminalBackAndEndTheProgramAsTheyWould) {
    // With glibc, SIGRTMIN and SIGRTMAX are found at run time, so this table cannot be constexpr.
    const struct {
        const char* name;
        const char* keys;  // typed, or nullptr to send `signal`
        // Also the signal the process must die of, which is why the Ctrl-C entry names SIGINT
        // though the test only types a key.
        int signal;
    } cases[] = {
        {"Ctrl-C", "\x03", SIGINT},
        {"SIGTERM", nullptr, SIGTERM},
        {"a crash", nullptr, SIGSEGV},
        {"SIGUSR1", nullptr, SIGUSR1},
        {"SIGUSR2", nullptr, SIGUSR2},
        {"SIGALRM", nullptr, SIGALRM},
        {"SIGVTALRM", nullptr, SIGVTALRM},
        {"SIGPROF", nullptr, SIGPROF},
        {"SIGXCPU", nullptr, SIGXCPU},
        {"SIGXFSZ", nullptr, SIGXFSZ},
        {"SIGPIPE", nullptr, SIGPIPE},
        {"SIGTRAP", nullptr, SIGTRAP},
        {"SIGSYS", nullptr, SIGSYS},
        {"SIGIO", nullptr, SIGIO},
        {"SIGPWR", nullptr, SIGPWR},
        {"the first real-time signal", nullptr, SIGRTMIN},
        {"the last real-time signal", nullptr, SIGRTMAX},
    };
    for (const auto& c : cases) {
        PtyRun run(80, 25);
        // A failed ASSERT leaves the whole test, so later cases are not run; the EXPECT checks
        // below let the loop go on.
        ASSERT_TRUE(run.waitForText(BANNER)) << c.name;
        if (c.keys)
            run.type(c.keys);
        else
            run.signal(c.signal);
        const int status = run.wait();
        // Tidying up and then exiting with a code is not enough: the parent must see a death by
        // the signal itself.
        ASSERT_TRUE(WIFSIGNALED(status)) << c.name << ": " << status;
        EXPECT_EQ(WTERMSIG(status), c.signal) << c.name;
        EXPECT_TRUE(leftAsItWas(run)) << c.name;
    }
}

TEST(TerminalEndToEnd, CtrlCOrSigtermInTheMenuKeepsTheSessionAndStillEndsAsTheSignal) {
    for (const int signal : {SIGINT, SIGTERM}) {
        PtyRun run(80, 25);
        ASSERT_TRUE(run.waitForText(BANNER));
        run.type("x");
        // The signal has to arrive in the menu, not at the banner, so wait until the menu's text
        // is up.
        ASSERT_TRUE(run.waitFor([&] { return run.model.text().find("r(rule)") != std::string::npos; }));
        if (signal == SIGINT) run.type("\x03");
        else run.signal(SIGTERM);
        const int status = run.wait();
        ASSERT_TRUE(WIFSIGNALED(status)) << status;
        EXPECT_EQ(WTERMSIG(status), signal);
        EXPECT_TRUE(leftAsItWas(run)) << signal;
        // Read after the process has ended, so nothing is still being written. If the file is
        // missing, `first` stays empty and the comparison fails.
        std::ifstream kept(run.stateHome + "/kesh/last-session");
        std::string first;
        std::getline(kept, first);
        EXPECT_EQ(first, "kesh session 1") << signal;
    }
}

TEST(TerminalEndToEnd, ASignalIgnoredFromTheStartStaysIgnored) {
    // An ignored signal stays ignored across exec, so kesh starts with SIGUSR1 ignored and must
    // not put a handler of its own in place.
    PtyRun run(80, 25, {}, {SIGUSR1});
    ASSERT_TRUE(run.waitForText(BANNER));
    run.signal(SIGUSR1);
    // The key comes after the signal: passing the banner shows that the program outlived it.
    run.type("x");
    ASSERT_TRUE(run.waitFor([&] { return run.model.text().find(BANNER) == std::string::npos; }));
    run.type("q");
    const int status = run.wait();
    ASSERT_TRUE(WIFEXITED(status)) << status;
    EXPECT_EQ(WEXITSTATUS(status), 0);
    EXPECT_TRUE(leftAsItWas(run));
}

TEST(TerminalEndToEnd, SigtermEndsTheProgramWhileTheTerminalReadsNothing) {
    long number = -1;
    // If the file cannot be opened, `number` keeps its -1 and the test is skipped.
    std::ifstream("/proc/self/syscall") >> number;
    if (number < 0) GTEST_SKIP() << "this system does not show what a process waits in";
    // Big enough for full-resolution half blocks: one picture is more than the terminal
    // holds unread, so the program waits writing it.
    PtyRun run(320, 100);
    ASSERT_TRUE(run.waitForText(BANNER));
    run.type("xg");
    // Up to 300 pauses of 100 ms, about 30 seconds. It sleeps rather than reads, because reading
    // the output would free the blocked write.
    for (int k = 0; k < 300 && !run.blockedWriting(); ++k) usleep(100000);
    // The loop also ends when its time is up, so the condition is checked again.
    ASSERT_TRUE(run.blockedWriting());
    run.signal(SIGTERM);
    const int status = run.waitUnread(std::chrono::seconds(1));
    ASSERT_NE(status, -1) << "still running a second after SIGTERM";
    ASSERT_TRUE(WIFSIGNALED(status)) << status;
    EXPECT_EQ(WTERMSIG(status), SIGTERM);
    EXPECT_TRUE(run.settingsRestored());
}

TEST(TerminalEndToEnd, CtrlZGivesTheTerminalBackUntilTheProgramContinues) {
    PtyRun run(80, 25);
    ASSERT_TRUE(run.waitForText(BANNER));
    run.type("\x1a");
    ASSERT_TRUE(run.waitFor([&] { return run.stopped(); }));
    // The condition is never true, so this waits out its whole limit, and the result says nothing.
    run.waitFor([] { return false; }, 1);  // what it wrote before stopping
    EXPECT_TRUE(leftAsItWas(run));
    run.signal(SIGCONT);
    // The check above found the alternate screen left, so mode 1049 being set again shows that
    // kesh took it back and redrew the banner.
    ASSERT_TRUE(run.waitFor([&] { return run.model.mode(1049) == 1 && run.model.text().find(BANNER) != std::string::npos; }));
    EXPECT_TRUE(run.rawNow());
    run.type("xq");
    const int status = run.wait();
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
    EXPECT_TRUE(leftAsItWas(run));
}

TEST(TerminalEndToEnd, ATerminalTooSmallSaysWhatItNeedsAndWaitsForAResize) {
    PtyRun run(60, 20);
    ASSERT_TRUE(run.waitForText("at least 80x25")) << run.model.text();
    EXPECT_NE(run.model.text().find("60x20"), std::string::npos);
    EXPECT_EQ(run.model.text().find(BANNER), std::string::npos);
    run.type("q");  // not taken while nothing can be shown
    run.resize(80, 25);
    // The resize can reach the program before the key does: then the key passes the banner,
    // and the main menu shows instead. Either way the program goes on.
    ASSERT_TRUE(run.waitFor([&] {
        const std::string text = run.model.text();
        return text.find(BANNER) != std::string::npos || text.find("r(rule), l(line)") != std::string::npos;
    })) << run.model.text();
    // The same two keys must end the program from either screen.
    run.type("xq");
    const int status = run.wait();
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
}

TEST(TerminalEndToEnd, TheInputClosingEndsTheProgramCleanly) {
    PtyRun run(80, 25);
    ASSERT_TRUE(run.waitForText(BANNER));
    // Once the terminal is gone kesh must still exit with 0, not die of a signal. There is no
    // terminal left to check with leftAsItWas.
    run.closeMaster();
    const int status = run.wait();
    ASSERT_TRUE(WIFEXITED(status)) << status;
    EXPECT_EQ(WEXITSTATUS(status), 0);
}

TEST(TerminalEndToEnd, GraphicsGoOutAsSixelsWhenTheTerminalSaysItHasThem) {
    PtyRun run(80, 25);
    // This is the request for the terminal's device attributes. The reply is typed only after it
    // has been seen; the 4 in the reply announces sixel graphics.
    ASSERT_TRUE(run.waitFor([&] { return run.output.find("\x1b[c") != std::string::npos; }));
    run.type("\x1b[?62;4;22c");
    ASSERT_TRUE(run.waitForText(BANNER));
    run.type("x\x1b[Fg");  // End: displays at full speed, so the one key ends the program
    ASSERT_TRUE(run.waitFor([&] { return !run.model.controlStrings().empty(); }, 120));
    // Searching backwards from position 0 can match only at the start, so this is a prefix test.
    // The last four numbers are the sixel raster attributes: a 1:1 pixel shape and a picture of
    // 320 by 200.
    EXPECT_EQ(run.model.controlStrings().back().rfind("0;1;0q\"1;1;320;200", 0), 0u);
    run.type("n");
    const int status = run.wait();
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
    EXPECT_TRUE(leftAsItWas(run));
}

// kesh with its output going elsewhere than a terminal, and no display.
struct PlainRun {
    // The raw value from waitpid, to be read with the WIFEXITED family of macros.
    int status = -1;
    std::string errors;
};

PlainRun runPlain(std::vector<std::string> arguments, const char* display = nullptr) {
    int pipeFds[2];
    EXPECT_EQ(pipe(pipeFds), 0);
    const pid_t pid = fork();
    if (pid == 0) {
        const int null = open("/dev/null", O_RDWR);
        dup2(null, 0);
        dup2(null, 1);
        dup2(pipeFds[1], 2);
        close(pipeFds[0]);
        // Variables inherited from the desktop running the tests would otherwise decide which
        // front end kesh picks. `display` is set after this, or it would be removed again.
        unsetenv("DISPLAY");
        unsetenv("WAYLAND_DISPLAY");
        unsetenv("SDL_VIDEODRIVER");
        if (display) setenv("DISPLAY", display, 1);
        std::vector<char*> argv{const_cast<char*>("kesh")};
        // These pointers borrow from `arguments`, which must stay unchanged until execv.
        for (auto& a : arguments) argv.push_back(a.data());
        argv.push_back(nullptr);
        execv(test::keshPath().c_str(), argv.data());
        // Reached only if execv fails. _exit skips the exit handlers and stream buffers copied
        // from the test process.
        _exit(127);
    }
    // While the parent holds a write end open, read never reports the end of the pipe and the loop
    // below would hang.
    close(pipeFds[1]);
    PlainRun run;
    char buffer[4096];
    ssize_t n;
    while ((n = read(pipeFds[0], buffer, sizeof buffer)) > 0) run.errors.append(buffer, static_cast<size_t>(n));
    close(pipeFds[0]);
    // Waiting comes after the pipe is drained: a child blocked on a full pipe would never exit.
    waitpid(pid, &run.status, 0);
    return run;
}

TEST(FrontEndChoice, WithNoDisplayAndNoTerminalOneLineSaysHowToRun) {
    // No display at all, or one named that does not answer (no window is drawn off screen).
    for (const char* display : {static_cast<const char*>(nullptr), ":97"}) {
        const PlainRun run = runPlain({}, display);
        ASSERT_TRUE(WIFEXITED(run.status));
        EXPECT_EQ(WEXITSTATUS(run.status), 2);
        // Exactly one newline: a single line of advice, not a page of usage.
        EXPECT_EQ(std::count(run.errors.begin(), run.errors.end(), '\n'), 1) << run.errors;
        for (const char* option : {"--window", "--terminal", "--headless"})
            EXPECT_NE(run.errors.find(option), std::string::npos) << run.errors;
    }
}

// runPlain supplies neither terminal nor display, so even the valid options `--terminal` and
// `--window` must fail here, each with its own message.
TEST(FrontEndChoice, BadOptionsAndAMissingTerminalAreRefused) {
    const struct {
        std::vector<std::string> arguments;
        int status;
        const char* says;
    } cases[] = {
        {{"--terminal"}, 2, "not a terminal"},
        {{"--window"}, 2, "cannot open a window"},
        {{"--frobnicate"}, 2, "unknown option: --frobnicate"},
        {{"--seed"}, 2, "--seed needs a value"},
        {{"--seed", "x1"}, 2, "bad --seed: x1"},
        {{"--window", "--terminal"}, 2, "one of --window and --terminal"},
    };
    for (const auto& c : cases) {
        const PlainRun run = runPlain(c.arguments);
        ASSERT_TRUE(WIFEXITED(run.status));
        EXPECT_EQ(WEXITSTATUS(run.status), c.status) << run.errors;
        EXPECT_NE(run.errors.find(c.says), std::string::npos) << run.errors;
    }
}

}  // namespace
}  // namespace kesh
