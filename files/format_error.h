#pragma once
// The one error of every reader and writer: which file (or option), which line, what is wrong.
#include <stdexcept>
#include <string>

namespace kesh {

class FormatError : public std::runtime_error {
public:
    // line 0: the whole source (a missing file, an option's text).
    FormatError(const std::string& source, int line, const std::string& what)
        : std::runtime_error(message(source, line, what)), source_(source), line_(line) {}
    const std::string& source() const { return source_; }
    int line() const { return line_; }

private:
    static std::string message(const std::string& source, int line, const std::string& what) {
        std::string text = source;
        if (line > 0) text.append(":").append(std::to_string(line));
        text.append(": ").append(what);
        return text;
    }

    std::string source_;
    int line_;
};

}  // namespace kesh
