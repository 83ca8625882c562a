#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

namespace kesh {

struct TerminalSize {
    int columns = 0, rows = 0;
    int pixelWidth = 0, pixelHeight = 0;  // 0 when the terminal does not say
};

// The terminal on standard input and output, in raw mode on the alternate screen with the
// cursor hidden, for as long as the object lives. It is given back as it was on every way
// out: the end of the run, Ctrl-C, and every other signal that ends the program (which then
// ends as that signal would have: Ctrl-C first ends the input, so the program ends in order
// and keeps its session); on Ctrl-Z it is given back while the program is stopped
// and taken again when it continues. Giving it back never waits long for a terminal that
// reads nothing. Keys keep Ctrl-C, Ctrl-\ and Ctrl-Z as signals. A hang-up counts as the
// input closing.
class TerminalDevice {
public:
    // nullptr, with the reason in `error`, when standard input and output are not a terminal.
    static std::unique_ptr<TerminalDevice> open(std::string& error);
    ~TerminalDevice();
    TerminalDevice(const TerminalDevice&) = delete;
    TerminalDevice& operator=(const TerminalDevice&) = delete;

    // Writes all of it; once the terminal is gone, writes nothing.
    void write(std::string_view bytes);

    enum class Wake { Input, Timeout, Changed, Closed };
    // Waits up to `milliseconds` (negative: without end) for input or a change of the
    // terminal (a resize, or continuing after Ctrl-Z). Input is appended to `bytes`.
    Wake wait(int milliseconds, std::string& bytes);
    // True once after each resize or continue since the last call (and at first): the
    // terminal must be measured and drawn afresh.
    bool takeChange();
    TerminalSize size() const;

    // Whether Ctrl-C or SIGTERM ended the input. The program then ends in order (its session
    // kept) and, once the terminal is given back, calls endAsInterrupted, which ends it as the
    // signal does.
    static bool interrupted();
    [[noreturn]] static void endAsInterrupted();

private:
    TerminalDevice() = default;
    bool gone_ = false;
};

}  // namespace kesh
