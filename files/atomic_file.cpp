#include "files/atomic_file.h"

#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <system_error>

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include "files/format_error.h"
#include "files/text_file.h"

namespace kesh {

namespace {

namespace fs = std::filesystem;

fs::path folderOf(const fs::path& target) { return target.has_parent_path() ? target.parent_path() : fs::path("."); }

// The temporary files being written, so that SIGINT, SIGTERM or SIGHUP, where nothing else
// handles them, remove them before the process ends as the signal says.
class Temporaries {
public:
    static constexpr int SLOTS = 16;

    static int take(const std::string& path) {
        installOnce();
        if (path.size() >= sizeof(paths_[0])) return -1;
        for (int k = 0; k < SLOTS; ++k) {
            bool expected = false;
            if (!busy_[k].compare_exchange_strong(expected, true)) continue;
            std::memcpy(paths_[k], path.c_str(), path.size() + 1);
            live_[k].store(true);
            return k;
        }
        return -1;  // more files at once than slots: that one is not removed on a signal
    }

    static void give(int slot) {
        if (slot < 0) return;
        live_[slot].store(false);
        busy_[slot].store(false);
    }

private:
    static void installOnce() {
        static const bool installed = [] {
            for (const int signal : {SIGINT, SIGTERM, SIGHUP}) {
                struct sigaction old {};
                if (::sigaction(signal, nullptr, &old) != 0 || old.sa_handler != SIG_DFL) continue;
                struct sigaction action {};
                action.sa_handler = removeAndEnd;
                sigemptyset(&action.sa_mask);
                ::sigaction(signal, &action, nullptr);
            }
            return true;
        }();
        (void)installed;
    }

    static void removeAndEnd(int signal) {
        for (int k = 0; k < SLOTS; ++k)
            if (live_[k].load()) ::unlink(paths_[k]);
        ::signal(signal, SIG_DFL);
        ::raise(signal);
    }

    static inline char paths_[SLOTS][4096];
    static inline std::atomic<bool> busy_[SLOTS];
    static inline std::atomic<bool> live_[SLOTS];
};

// ".NAME." : what every temporary file of the path begins with, before its process id.
std::string temporaryStem(const fs::path& target) {
    std::string stem(1, '.');
    stem.append(target.filename().string()).append(1, '.');
    return stem;
}

}  // namespace

bool writtenInPlace(const std::string& path) {
    struct stat status {};
    return ::stat(path.c_str(), &status) == 0 && !S_ISREG(status.st_mode);
}

AtomicFile::AtomicFile(std::string path) : path_(std::move(path)) {
    if (writtenInPlace(path_)) {
        stream_ = std::fopen(path_.c_str(), "wb");
        if (!stream_) throw FormatError(path_, 0, std::string("cannot write: ") + std::strerror(errno));
        return;
    }
    // What writes of this name killed on the way left behind goes with the next one.
    removeStaleTemporaries(path_);
    const fs::path target(path_);
    temporary_ = (folderOf(target) / (temporaryStem(target) + std::to_string(::getpid()) + ".XXXXXX")).string();
    const int fd = ::mkstemp(temporary_.data());
    if (fd < 0) {
        temporary_.clear();
        throw FormatError(path_, 0, std::string("cannot write: ") + std::strerror(errno));
    }
    slot_ = Temporaries::take(temporary_);
    stream_ = ::fdopen(fd, "wb");
    if (!stream_) {
        const int error = errno;
        ::close(fd);
        fail(error);
    }
}

AtomicFile::~AtomicFile() {
    close();
    dropTemporary();
}

void AtomicFile::dropTemporary() {
    if (!temporary_.empty()) ::unlink(temporary_.c_str());
    placed();
}

void AtomicFile::placed() {
    temporary_.clear();
    Temporaries::give(slot_);
    slot_ = -1;
}

void AtomicFile::close() {
    if (stream_) std::fclose(stream_);
    stream_ = nullptr;
}

void AtomicFile::fail(int error) {
    close();
    dropTemporary();
    throw FormatError(path_, 0, std::string("cannot write: ") + std::strerror(error));
}

void AtomicFile::write(std::string_view text) {
    if (std::fwrite(text.data(), 1, text.size(), stream_) != text.size()) fail(errno);
}

void AtomicFile::finishWriting() {
    if (std::fflush(stream_) != 0 || std::ferror(stream_)) fail(errno ? errno : EIO);
    // mkstemp makes the file private; a kept file is an ordinary one. A device or a FIFO,
    // written in place, has no temporary.
    if (!temporary_.empty() && (::fchmod(::fileno(stream_), 0644) != 0 || ::fsync(::fileno(stream_)) != 0)) fail(errno);
    const int closed = std::fclose(stream_);
    stream_ = nullptr;
    if (closed != 0) fail(errno);
}

void AtomicFile::commit() {
    finishWriting();
    if (temporary_.empty()) return;
    if (std::rename(temporary_.c_str(), path_.c_str()) != 0) fail(errno);
    placed();
}

bool AtomicFile::commitNew() {
    if (temporary_.empty()) return false;  // a device or FIFO is never a new file
    finishWriting();
    // A second name for the whole file, made only where none is: the file appears whole.
    if (::link(temporary_.c_str(), path_.c_str()) == 0) {
        dropTemporary();
        return true;
    }
    if (errno == EEXIST) {
        dropTemporary();
        return false;
    }
    // A file system without hard links: the name taken first (O_EXCL), then the file put there.
    const int fd = ::open(path_.c_str(), O_WRONLY | O_CREAT | O_EXCL, 0644);
    if (fd < 0) {
        if (errno != EEXIST) fail(errno);
        dropTemporary();
        return false;
    }
    ::close(fd);
    if (std::rename(temporary_.c_str(), path_.c_str()) != 0) {
        const int error = errno;
        ::unlink(path_.c_str());  // the empty name taken above: nothing changed
        fail(error);
    }
    placed();
    return true;
}

void writeTextFileAtomically(const std::string& path, std::string_view content) {
    AtomicFile file(path);
    file.write(content);
    file.commit();
}

bool writeNewTextFile(const std::string& path, std::string_view content) {
    AtomicFile file(path);
    file.write(content);
    return file.commitNew();
}

std::string writeNumberedNewFile(const std::string& stem, const std::string& extension, std::string_view content) {
    constexpr int MOST_NAMES = 999;
    for (int n = 1; n <= MOST_NAMES; ++n) {
        std::string name = stem;
        if (n > 1) name.append(1, '-').append(std::to_string(n));
        name.append(1, '.').append(extension);
        // A name seen taken is passed at once; one free now is still taken only if it stays so.
        if (!namesAFile(name) && writeNewTextFile(name, content)) return name;
    }
    throw FormatError(stem + "." + extension, 0, "not saved: " + std::to_string(MOST_NAMES) + " files of this second are there already");
}

long temporaryOwner(const std::string& name, const std::string& stem) {
    if (name.compare(0, stem.size(), stem) != 0) return 0;
    const std::string rest = name.substr(stem.size());
    const std::size_t dot = rest.find('.');
    if (dot == std::string::npos || dot == 0 || dot > 10 || rest.size() - dot != 7 ||
        rest.substr(0, dot).find_first_not_of("0123456789") != std::string::npos)
        return 0;
    return std::strtol(rest.substr(0, dot).c_str(), nullptr, 10);
}

bool processEnded(long pid) { return pid > 0 && ::kill(static_cast<pid_t>(pid), 0) != 0 && errno == ESRCH; }

void removeStaleTemporaries(const std::string& path) {
    const fs::path target(path);
    const std::string stem = temporaryStem(target);
    std::error_code error;
    for (fs::directory_iterator it(folderOf(target), error), end; !error && it != end; it.increment(error)) {
        // .NAME.PID.XXXXXX: kept while its process runs.
        const long pid = temporaryOwner(it->path().filename().string(), stem);
        if (!it->is_regular_file(error) || it->is_symlink(error)) continue;
        if (processEnded(pid)) fs::remove(it->path(), error);
    }
}

}  // namespace kesh
