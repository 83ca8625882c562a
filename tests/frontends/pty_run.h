#pragma once
// Runs the built kesh (its path in $KESH) on a pseudo-terminal: type keys, read the screen
// back through a terminal model, and see how the terminal is left.
#include <gtest/gtest.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>
#include <utmp.h>

#include <cerrno>
#include <chrono>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "tests/frontends/terminal_model.h"
#include "tests/support/run_kesh.h"

namespace kesh::test {

class PtyRun {
public:
    // `ignored`: signals kesh starts with ignored, as a parent can leave them.
    PtyRun(int columns, int rows, std::vector<std::string> arguments = {}, std::vector<int> ignored = {})
        : model(columns, rows) {
        // The session kesh keeps at its end goes to a folder of this run, not the user's.
        char folder[] = "/tmp/kesh-pty-XXXXXX";
        if (mkdtemp(folder)) stateHome = folder;
        struct winsize size = {static_cast<unsigned short>(rows), static_cast<unsigned short>(columns), 0, 0};
        if (openpty(&master_, &slave_, nullptr, nullptr, &size) != 0) ADD_FAILURE() << "openpty failed";
        tcgetattr(slave_, &before);
        pid_ = fork();
        if (pid_ == 0) {
            close(master_);
            login_tty(slave_);
            // As a shell does: kesh in a process group of its own, in the foreground, with
            // this process waiting for it (so Ctrl-Z can stop it), ending as it ends.
            const pid_t program = fork();
            if (program == 0) {
                setpgid(0, 0);
                std::signal(SIGTTOU, SIG_IGN);
                tcsetpgrp(STDIN_FILENO, getpid());
                std::signal(SIGTTOU, SIG_DFL);
                for (const int number : ignored) std::signal(number, SIG_IGN);
                exec(arguments);
            }
            setpgid(program, program);
            std::signal(SIGHUP, SIG_IGN);
            int status = 0;
            while (waitpid(program, &status, 0) < 0 && errno == EINTR) {
            }
            if (WIFSIGNALED(status)) {
                std::signal(WTERMSIG(status), SIG_DFL);
                kill(getpid(), WTERMSIG(status));
            }
            _exit(WIFEXITED(status) ? WEXITSTATUS(status) : 126);
        }
    }
    ~PtyRun() {
        if (pid_ > 0 && !exited_) {
            kill(pid_, SIGKILL);
            waitpid(pid_, nullptr, 0);
        }
        if (master_ >= 0) close(master_);
        close(slave_);
        if (!stateHome.empty()) std::filesystem::remove_all(stateHome);
    }

    // Reads output until `done` holds or the time runs out; false on timeout.
    bool waitFor(const std::function<bool()>& done, int seconds = 30) {
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
        while (!done()) {
            if (std::chrono::steady_clock::now() > until) return false;
            readSome(50);
        }
        return true;
    }
    bool waitForText(const std::string& text, int seconds = 30) {
        return waitFor([&] { return model.text().find(text) != std::string::npos; }, seconds);
    }
    void type(const std::string& bytes) { ASSERT_EQ(write(master_, bytes.data(), bytes.size()), ssize_t(bytes.size())); }
    void resize(int columns, int rows) {
        struct winsize size = {static_cast<unsigned short>(rows), static_cast<unsigned short>(columns), 0, 0};
        ioctl(master_, TIOCSWINSZ, &size);
        model = TerminalModel(columns, rows);
    }
    void closeMaster() {
        close(master_);
        master_ = -1;
    }
    // Sends a signal to kesh (the terminal's foreground process group).
    void signal(int number) { kill(-programGroup(), number); }
    // Whether kesh is stopped now.
    bool stopped() const {
        std::ifstream stat("/proc/" + std::to_string(programGroup()) + "/stat");
        std::string pid, name, state;
        stat >> pid >> name >> state;
        return state == "T";
    }

    // Waits for the program to end, reading its output meanwhile; the wait status, or -1
    // when it did not end in time.
    int wait(int seconds = 30) {
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
        while (std::chrono::steady_clock::now() < until) {
            int status = 0;
            if (waitpid(pid_, &status, WNOHANG) == pid_) {
                exited_ = true;
                readSome(0);
                return status;
            }
            readSome(20);
        }
        return -1;
    }

    // Waits for the program to end without reading its output, as a terminal that has
    // stalled; the wait status, or -1 when it did not end in time.
    int waitUnread(std::chrono::milliseconds limit) {
        const auto until = std::chrono::steady_clock::now() + limit;
        do {
            int status = 0;
            if (waitpid(pid_, &status, WNOHANG) == pid_) {
                exited_ = true;
                return status;
            }
            usleep(5000);
        } while (std::chrono::steady_clock::now() < until);
        return -1;
    }
    // Whether kesh waits in write(2) now, for a terminal that has room for nothing more.
    bool blockedWriting() const {
        std::ifstream syscall("/proc/" + std::to_string(programGroup()) + "/syscall");
        long number = -1;
        syscall >> number;
        return number == SYS_write;
    }

    // The slave's settings now, against those before the run.
    bool settingsRestored() const {
        struct termios now;
        tcgetattr(slave_, &now);
        return now.c_lflag == before.c_lflag && now.c_iflag == before.c_iflag && now.c_oflag == before.c_oflag &&
               now.c_cflag == before.c_cflag;
    }
    bool rawNow() const {
        struct termios now;
        tcgetattr(slave_, &now);
        return !(now.c_lflag & (ICANON | ECHO));
    }

    TerminalModel model;
    std::string output;
    std::string stateHome;  // XDG_STATE_HOME of the run
    struct termios before{};

private:
    [[noreturn]] void exec(std::vector<std::string>& arguments) {
        struct rlimit none = {0, 0};
        setrlimit(RLIMIT_CORE, &none);
        unsetenv("DISPLAY");
        unsetenv("WAYLAND_DISPLAY");
        unsetenv("COLORTERM");
        setenv("TERM", "xterm-256color", 1);
        setenv("XDG_STATE_HOME", stateHome.c_str(), 1);
        std::vector<char*> argv{const_cast<char*>("kesh")};
        for (auto& a : arguments) argv.push_back(a.data());
        argv.push_back(nullptr);
        execv(keshPath().c_str(), argv.data());
        _exit(127);
    }
    pid_t programGroup() const { return master_ >= 0 ? tcgetpgrp(master_) : -1; }

    void readSome(int milliseconds) {
        if (master_ < 0) {
            usleep(static_cast<useconds_t>(milliseconds) * 1000);
            return;
        }
        struct pollfd fd = {master_, POLLIN, 0};
        if (poll(&fd, 1, milliseconds) <= 0) return;
        char buffer[65536];
        const ssize_t n = read(master_, buffer, sizeof buffer);
        if (n <= 0) return;
        output.append(buffer, static_cast<size_t>(n));
        model.feed(std::string_view(buffer, static_cast<size_t>(n)));
    }

    int master_ = -1, slave_ = -1;
    pid_t pid_ = -1;
    bool exited_ = false;
};

}  // namespace kesh::test
