#include "frontends/terminal/terminal_device.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <ctime>

namespace kesh {

namespace {

// What the signal handlers need: only async-signal-safe calls touch these.
struct termios savedTermios;
volatile sig_atomic_t active = 0;
volatile sig_atomic_t changed = 1;
volatile sig_atomic_t hungUp = 0;
// Ctrl-C (SIGINT) or SIGTERM: the signal that asked for an orderly end, 0 before one did.
volatile sig_atomic_t interruptSignal = 0;
int wakePipe[2] = {-1, -1};
// A second, non-blocking opening of the terminal for the leave sequence: a terminal that
// reads nothing must not keep the program from ending. (O_NONBLOCK on standard output itself
// would be shared with the shell.)
int leaveFd = -1;

constexpr char ENTER[] = "\x1b[?1049h\x1b[?25l\x1b[?7l";  // alternate screen, no cursor, no wrap
constexpr char LEAVE[] = "\x1b[0m\x1b[?7h\x1b[?25h\x1b[?1049l";

// How long the leave sequence may wait for room in a terminal that is slow or reads nothing:
// on an ending signal the program must end soon; at the end of the run or on Ctrl-Z a slow
// terminal is given longer to take it.
constexpr int SIGNAL_PATIENCE_MS = 300;
constexpr int PATIENCE_MS = 2000;

// Every signal whose default action ends the process, apart from SIGHUP (the input closing,
// an orderly end) and SIGKILL; the real-time signals are added at run time.
constexpr int ENDING_SIGNALS[] = {SIGINT,  SIGTERM, SIGQUIT, SIGSEGV,   SIGBUS,  SIGFPE,  SIGILL,  SIGABRT,
                                  SIGTRAP, SIGSYS,  SIGUSR1, SIGUSR2,   SIGALRM, SIGVTALRM, SIGPROF, SIGXCPU,
                                  SIGXFSZ, SIGPIPE, SIGIO,   SIGPWR,    SIGSTKFLT};

template <typename Visit>
void forEachEndingSignal(Visit visit) {
    for (const int signal : ENDING_SIGNALS) visit(signal);
    for (int signal = SIGRTMIN; signal <= SIGRTMAX; ++signal) visit(signal);
}

// The dispositions found at the start, given back at the end. A signal found ignored stays
// ignored: it would not have ended the program.
struct sigaction previousActions[NSIG];
bool replaced[NSIG];

void writeAll(const char* bytes, size_t size) {
    while (size > 0) {
        const ssize_t n = ::write(STDOUT_FILENO, bytes, size);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return;
        bytes += n;
        size -= static_cast<size_t>(n);
    }
}

long millisecondsNow() {
    struct timespec now;
    clock_gettime(CLOCK_MONOTONIC, &now);
    return now.tv_sec * 1000 + now.tv_nsec / 1000000;
}

// Writes what room allows within `patience` milliseconds and gives up on the rest. (Where the
// terminal could not be opened again, standard output is written once poll finds room.)
void writeWithoutBlocking(const char* bytes, size_t size, int patience) {
    const int fd = leaveFd >= 0 ? leaveFd : STDOUT_FILENO;
    const long until = millisecondsNow() + patience;
    while (size > 0) {
        const long left = until - millisecondsNow();
        if (left <= 0) return;
        struct pollfd out = {fd, POLLOUT, 0};
        const int ready = poll(&out, 1, static_cast<int>(left));
        if (ready < 0 && errno == EINTR) continue;
        if (ready <= 0 || (out.revents & (POLLERR | POLLHUP | POLLNVAL))) return;
        const ssize_t n = ::write(fd, bytes, size);
        if (n < 0 && (errno == EINTR || errno == EAGAIN)) continue;
        if (n <= 0) return;
        bytes += n;
        size -= static_cast<size_t>(n);
    }
}

void enterRaw() {
    struct termios raw = savedTermios;
    raw.c_iflag &= ~static_cast<tcflag_t>(IXON | ICRNL | INLCR | IGNCR | ISTRIP | BRKINT | PARMRK | INPCK);
    raw.c_lflag &= ~static_cast<tcflag_t>(ICANON | ECHO | IEXTEN);
    raw.c_cflag |= CS8;
    raw.c_cc[VMIN] = 1;
    raw.c_cc[VTIME] = 0;
    tcsetattr(STDIN_FILENO, TCSAFLUSH, &raw);
    writeAll(ENTER, sizeof ENTER - 1);
}

// The settings first: they never wait for the terminal (TCSANOW, keys typed ahead dropped
// as TCSAFLUSH would), while the leave sequence may find no room.
void giveBack(int patience) {
    tcsetattr(STDIN_FILENO, TCSANOW, &savedTermios);
    tcflush(STDIN_FILENO, TCIFLUSH);
    writeWithoutBlocking(LEAVE, sizeof LEAVE - 1, patience);
}

void wake() {
    const int saved = errno;
    const char byte = 1;
    [[maybe_unused]] const ssize_t n = ::write(wakePipe[1], &byte, 1);
    errno = saved;
}

void onEndingSignal(int signal) {
    // Installed with SA_RESETHAND: raising the signal again after giving the terminal back,
    // and letting it through, ends the program the way the signal would have.
    if (active) giveBack(SIGNAL_PATIENCE_MS);
    active = 0;
    raise(signal);
    sigset_t self;
    sigemptyset(&self);
    sigaddset(&self, signal);
    sigprocmask(SIG_UNBLOCK, &self, nullptr);
}

void onStopHandler();

void onStop(int) {
    const int saved = errno;
    if (active) giveBack(PATIENCE_MS);
    std::signal(SIGTSTP, SIG_DFL);
    raise(SIGTSTP);
    sigset_t stop;
    sigemptyset(&stop);
    sigaddset(&stop, SIGTSTP);
    // The stop happens here (unless the kernel drops it, for a process group with no shell
    // to continue it); either way the program goes on from here in raw mode.
    sigprocmask(SIG_UNBLOCK, &stop, nullptr);
    onStopHandler();
    if (active) enterRaw();
    changed = 1;
    wake();
    errno = saved;
}

// Continued after a stop (by Ctrl-Z or not): draw everything afresh.
void onContinue(int) {
    changed = 1;
    wake();
}

// The terminal went away: the input has ended, and the program ends as at its end.
void onHangUp(int) {
    hungUp = 1;
    wake();
}

// Ctrl-C or SIGTERM: the program ends as at its end, keeping its session, and then as the
// signal would have (see TerminalDevice::endAsInterrupted). A second one before that ends it
// at once, for a computation that does not look at the keys.
void onInterrupt(int signal) {
    if (interruptSignal || !active) {
        struct sigaction fallback;
        std::memset(&fallback, 0, sizeof fallback);
        fallback.sa_handler = SIG_DFL;
        sigemptyset(&fallback.sa_mask);
        sigaction(signal, &fallback, nullptr);
        onEndingSignal(signal);
        return;
    }
    interruptSignal = signal;
    wake();
}

void onResize(int) {
    changed = 1;
    wake();
}

void install(int signal, void (*handler)(int), int flags) {
    struct sigaction action;
    std::memset(&action, 0, sizeof action);
    action.sa_handler = handler;
    sigemptyset(&action.sa_mask);
    action.sa_flags = flags;
    sigaction(signal, &action, nullptr);
}

// One ending signal at a time gives the terminal back: the others wait while it does.
void installEndingHandlers() {
    struct sigaction action;
    std::memset(&action, 0, sizeof action);
    action.sa_handler = onEndingSignal;
    sigemptyset(&action.sa_mask);
    forEachEndingSignal([&](int signal) { sigaddset(&action.sa_mask, signal); });
    action.sa_flags = SA_RESETHAND;
    forEachEndingSignal([&](int signal) {
        struct sigaction& previous = previousActions[signal];
        if (sigaction(signal, nullptr, &previous) != 0 || previous.sa_handler == SIG_IGN) return;
        replaced[signal] = sigaction(signal, &action, nullptr) == 0;
    });
}

void restoreEndingHandlers() {
    forEachEndingSignal([](int signal) {
        if (replaced[signal]) sigaction(signal, &previousActions[signal], nullptr);
        replaced[signal] = false;
    });
}

void onStopHandler() { install(SIGTSTP, onStop, SA_RESTART); }

}  // namespace

std::unique_ptr<TerminalDevice> TerminalDevice::open(std::string& error) {
    if (!isatty(STDIN_FILENO) || !isatty(STDOUT_FILENO)) {
        error = "standard input and output are not a terminal";
        return nullptr;
    }
    if (tcgetattr(STDIN_FILENO, &savedTermios) != 0) {
        error = std::string("cannot read the terminal's settings: ") + std::strerror(errno);
        return nullptr;
    }
    if (wakePipe[0] < 0) {
        if (pipe(wakePipe) != 0) {
            error = std::string("cannot make a pipe: ") + std::strerror(errno);
            return nullptr;
        }
        for (const int fd : wakePipe) {
            fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) | O_NONBLOCK);
            fcntl(fd, F_SETFD, FD_CLOEXEC);
        }
    }
    if (leaveFd < 0) {
        // The terminal's own name: /dev/tty needs it to be the controlling terminal.
        if (const char* name = ttyname(STDOUT_FILENO))
            leaveFd = ::open(name, O_WRONLY | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    }
    installEndingHandlers();
    onStopHandler();
    install(SIGCONT, onContinue, SA_RESTART);
    install(SIGWINCH, onResize, SA_RESTART);
    install(SIGHUP, onHangUp, SA_RESTART);
    if (replaced[SIGINT]) install(SIGINT, onInterrupt, SA_RESTART);
    // Not restarted: a write to a terminal that reads nothing gives way to it.
    if (replaced[SIGTERM]) install(SIGTERM, onInterrupt, 0);
    enterRaw();
    active = 1;
    changed = 1;
    return std::unique_ptr<TerminalDevice>(new TerminalDevice());
}

bool TerminalDevice::interrupted() { return interruptSignal != 0; }

void TerminalDevice::endAsInterrupted() {
    const int signal = interruptSignal;
    std::signal(signal, SIG_DFL);
    raise(signal);
    std::_Exit(128 + signal);  // the signal blocked by the parent: end with the shell's code for it
}

TerminalDevice::~TerminalDevice() {
    for (const int signal : {SIGTSTP, SIGCONT, SIGWINCH, SIGHUP}) std::signal(signal, SIG_DFL);
    // Asked to end by a signal, the program ends soon, as an ending signal would end it.
    if (active) giveBack(interruptSignal ? SIGNAL_PATIENCE_MS : PATIENCE_MS);
    active = 0;
    restoreEndingHandlers();
}

void TerminalDevice::write(std::string_view bytes) {
    if (gone_) return;
    const char* p = bytes.data();
    size_t size = bytes.size();
    while (size > 0) {
        // Once an end is asked for, nothing more is drawn: the terminal may read nothing.
        if (interruptSignal) {
            gone_ = true;
            return;
        }
        const ssize_t n = ::write(STDOUT_FILENO, p, size);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0 && errno == EAGAIN) {
            struct pollfd out = {STDOUT_FILENO, POLLOUT, 0};
            poll(&out, 1, 100);
            continue;
        }
        if (n <= 0) {
            gone_ = true;
            return;
        }
        p += n;
        size -= static_cast<size_t>(n);
    }
}

TerminalDevice::Wake TerminalDevice::wait(int milliseconds, std::string& bytes) {
    struct pollfd fds[2] = {{STDIN_FILENO, POLLIN, 0}, {wakePipe[0], POLLIN, 0}};
    const int ready = poll(fds, 2, changed ? 0 : milliseconds);
    if (fds[1].revents & POLLIN) {
        char drain[64];
        while (::read(wakePipe[0], drain, sizeof drain) > 0) {
        }
    }
    if (hungUp || interruptSignal) return Wake::Closed;
    if (ready > 0 && (fds[0].revents & (POLLIN | POLLHUP | POLLERR))) {
        char buffer[4096];
        const ssize_t n = ::read(STDIN_FILENO, buffer, sizeof buffer);
        if (n > 0) {
            bytes.append(buffer, static_cast<size_t>(n));
            return Wake::Input;
        }
        if (n == 0 || (errno != EINTR && errno != EAGAIN)) return Wake::Closed;
    }
    if (changed) return Wake::Changed;
    return Wake::Timeout;
}

bool TerminalDevice::takeChange() {
    if (!changed) return false;
    changed = 0;
    return true;
}

TerminalSize TerminalDevice::size() const {
    struct winsize size;
    if (ioctl(STDOUT_FILENO, TIOCGWINSZ, &size) != 0) return {};
    return {size.ws_col, size.ws_row, size.ws_xpixel, size.ws_ypixel};
}

}  // namespace kesh
