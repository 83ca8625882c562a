#include "files/text_file.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "files/format_error.h"

namespace kesh {

constexpr int FORMAT_VERSION = 1;

bool namesAFile(const std::string& path) {
    struct stat status {};
    // lstat looks at the link itself, where stat would follow it and fail on a broken one.
    return ::lstat(path.c_str(), &status) == 0;
}

const char* notAFile(mode_t mode) {
    if (S_ISDIR(mode)) return "is a folder, not a file";
    if (S_ISFIFO(mode)) return "is a pipe (FIFO), not a file";
    if (S_ISCHR(mode) || S_ISBLK(mode)) return "is a device, not a file";
    if (S_ISSOCK(mode)) return "is a socket, not a file";
    return nullptr;
}

std::string readTextFile(const std::string& path) {
    // Without blocking: a FIFO with no writer would wait for one for ever.
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) throw FormatError(path, 0, std::string("cannot open: ") + std::strerror(errno));
    // Closes the descriptor on every way out of the function, the throws below included.
    struct Closer {
        int fd;
        ~Closer() { ::close(fd); }
    } closer{fd};
    struct stat status {};
    if (::fstat(fd, &status) != 0) throw FormatError(path, 0, std::string("cannot read: ") + std::strerror(errno));
    // The kind is asked of the open descriptor, not of the path, so it is that of the very file
    // read below.
    if (const char* why = notAFile(status.st_mode)) throw FormatError(path, 0, why);
    if (static_cast<unsigned long long>(status.st_size) > MAX_FILE_BYTES) throw FormatError(path, 0, "too large for a kesh file");
    std::string content;
    char buffer[65536];
    for (;;) {
        const ssize_t got = ::read(fd, buffer, sizeof buffer);
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) throw FormatError(path, 0, std::string("cannot read: ") + std::strerror(errno));
        if (got == 0) break;
        content.append(buffer, static_cast<std::size_t>(got));
        // Checked again while reading, because a file can grow after fstat or hold more than the
        // size it reports.
        if (content.size() > MAX_FILE_BYTES) throw FormatError(path, 0, "too large for a kesh file");
    }
    return content;
}

std::vector<std::string_view> splitLines(std::string_view text) {
    std::vector<std::string_view> lines;
    while (!text.empty()) {
        const std::size_t end = text.find('\n');
        std::string_view line = text.substr(0, end);
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        lines.push_back(line);
        // Text after the last line end is a line of its own, but a final line end starts no
        // further one: "a\r\nb\n" gives "a" and "b", and an empty text gives no lines.
        if (end == std::string_view::npos) break;
        text.remove_prefix(end + 1);
    }
    return lines;
}

std::string_view trimmed(std::string_view text) {
    const std::size_t first = text.find_first_not_of(" \t");
    if (first == std::string_view::npos) return {};
    const std::size_t last = text.find_last_not_of(" \t");
    return text.substr(first, last - first + 1);
}

std::string quotedText(std::string_view text) {
    constexpr std::size_t MAX_SHOWN = 24;
    std::string shown = "\"";
    // The limit counts bytes of the input, so an unprintable byte uses up one of the 24 though it
    // is shown as four characters.
    for (std::size_t k = 0; k < text.size() && k < MAX_SHOWN; ++k) {
        // Where char is signed, a byte above 127 would be negative and print as a longer hex
        // number; the cast keeps it at two digits.
        const auto c = static_cast<unsigned char>(text[k]);
        if (c >= 32 && c < 127) {
            shown += static_cast<char>(c);
        } else {
            char hex[8];
            std::snprintf(hex, sizeof hex, "\\x%02X", c);
            shown += hex;
        }
    }
    if (text.size() > MAX_SHOWN) shown += "...";
    return shown + "\"";
}

std::string versionLine(std::string_view kind) {
    return "kesh " + std::string(kind) + " " + std::to_string(FORMAT_VERSION);
}

void expectVersionLine(const std::vector<std::string_view>& lines, std::string_view kind, const std::string& source,
                       std::string_view otherForm) {
    if (lines.empty())
        throw FormatError(source, 0, "is empty; a " + std::string(kind) + " file begins \"" + versionLine(kind) + "\"" + std::string(otherForm));
    const std::string_view first = trimmed(lines[0]);
    constexpr std::string_view BYTE_ORDER_MARK = "\xEF\xBB\xBF";
    // Tested before the version line, since a mark in front would otherwise get the vaguer message
    // that this is not such a file.
    if (first.substr(0, BYTE_ORDER_MARK.size()) == BYTE_ORDER_MARK)
        throw FormatError(source, 1, "begins with a UTF-8 byte-order mark; kesh files are plain text without one");
    if (first != versionLine(kind)) {
        const std::string prefix = "kesh " + std::string(kind) + " ";
        // For the kind "session", "kesh session 2" is refused here as version "2", while "kesh
        // rule 1" falls through to the message below.
        if (first.substr(0, prefix.size()) == prefix)
            throw FormatError(source, 1, "version " + quotedText(first.substr(prefix.size())) + " is not known; this kesh reads version " +
                                             std::to_string(FORMAT_VERSION));
        throw FormatError(source, 1, "not a kesh " + std::string(kind) + " file: the first line must be \"" + versionLine(kind) + "\"" +
                                         std::string(otherForm));
    }
}

std::optional<OneText> oneText(std::string_view content) {
    std::optional<OneText> found;
    int number = 0;
    for (const std::string_view line : splitLines(content)) {
        ++number;
        const std::string_view text = trimmed(line);
        if (text.empty()) continue;
        if (found || text.substr(0, 5) == "kesh ") return std::nullopt;
        found = OneText{text, number};
    }
    return found;
}

}  // namespace kesh
