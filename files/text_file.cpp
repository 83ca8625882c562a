#include "files/text_file.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "files/format_error.h"

namespace kesh {

constexpr int FORMAT_VERSION = 1;

std::string readTextFile(const std::string& path) {
    std::error_code error;
    if (std::filesystem::is_directory(path, error)) throw FormatError(path, 0, "is a folder, not a file");
    std::ifstream in(path, std::ios::binary);
    if (!in) throw FormatError(path, 0, std::string("cannot open: ") + std::strerror(errno));
    std::string content;
    char buffer[65536];
    while (in.read(buffer, sizeof buffer) || in.gcount() > 0) {
        content.append(buffer, static_cast<std::size_t>(in.gcount()));
        if (content.size() > MAX_FILE_BYTES) throw FormatError(path, 0, "too large for a kesh file");
    }
    if (in.bad()) throw FormatError(path, 0, "cannot read");
    return content;
}

bool writtenInPlace(const std::string& path) {
    struct stat status {};
    return ::stat(path.c_str(), &status) == 0 && !S_ISREG(status.st_mode);
}

namespace {

void writeStraight(const std::string& path, std::string_view content) {
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (!file) throw FormatError(path, 0, std::string("cannot write: ") + std::strerror(errno));
    bool ok = std::fwrite(content.data(), 1, content.size(), file) == content.size();
    ok = std::fflush(file) == 0 && ok;
    const int cause = errno;
    ok = std::fclose(file) == 0 && ok;
    if (!ok) throw FormatError(path, 0, std::string("cannot write: ") + std::strerror(cause ? cause : EIO));
}

}  // namespace

void writeTextFileAtomically(const std::string& path, std::string_view content) {
    if (writtenInPlace(path)) return writeStraight(path, content);
    const std::filesystem::path target(path);
    const std::filesystem::path folder = target.has_parent_path() ? target.parent_path() : ".";
    std::string hidden = target.filename().string();
    hidden.insert(hidden.begin(), '.');
    hidden.append(".XXXXXX");
    std::string temporary = (folder / hidden).string();
    const int fd = mkstemp(temporary.data());
    if (fd < 0) throw FormatError(path, 0, std::string("cannot write: ") + std::strerror(errno));
    ::fchmod(fd, 0644);  // mkstemp makes it private; a kept file is an ordinary one
    const char* data = content.data();
    std::size_t left = content.size();
    bool ok = true;
    while (ok && left > 0) {
        const ssize_t written = ::write(fd, data, left);
        if (written < 0 && errno == EINTR) continue;
        ok = written > 0;
        if (ok) {
            data += written;
            left -= static_cast<std::size_t>(written);
        }
    }
    const int savedErrno = errno;
    ok = ok && ::fsync(fd) == 0;
    ok = (::close(fd) == 0) && ok;
    if (ok) ok = std::rename(temporary.c_str(), path.c_str()) == 0;
    if (!ok) {
        const int cause = errno ? errno : savedErrno;
        std::remove(temporary.c_str());
        throw FormatError(path, 0, std::string("cannot write: ") + std::strerror(cause));
    }
}

std::vector<std::string_view> splitLines(std::string_view text) {
    std::vector<std::string_view> lines;
    while (!text.empty()) {
        const std::size_t end = text.find('\n');
        std::string_view line = text.substr(0, end);
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        lines.push_back(line);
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
    for (std::size_t k = 0; k < text.size() && k < MAX_SHOWN; ++k) {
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

void expectVersionLine(const std::vector<std::string_view>& lines, std::string_view kind, const std::string& source) {
    if (lines.empty()) throw FormatError(source, 0, "is empty; a " + std::string(kind) + " file begins \"" + versionLine(kind) + "\"");
    const std::string_view first = trimmed(lines[0]);
    constexpr std::string_view BYTE_ORDER_MARK = "\xEF\xBB\xBF";
    if (first.substr(0, BYTE_ORDER_MARK.size()) == BYTE_ORDER_MARK)
        throw FormatError(source, 1, "begins with a UTF-8 byte-order mark; kesh files are plain text without one");
    if (first != versionLine(kind)) {
        const std::string prefix = "kesh " + std::string(kind) + " ";
        if (first.substr(0, prefix.size()) == prefix)
            throw FormatError(source, 1, "version " + quotedText(first.substr(prefix.size())) + " is not known; this kesh reads version " +
                                             std::to_string(FORMAT_VERSION));
        throw FormatError(source, 1, "not a kesh " + std::string(kind) + " file: the first line must be \"" + versionLine(kind) + "\"");
    }
}

}  // namespace kesh
