#include "files/file_lock.h"

#include <cerrno>
#include <cstring>
#include <filesystem>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include "files/format_error.h"

namespace kesh {

namespace {

// The process id the holder wrote, or "" when there is none to read.
std::string holderOf(int fd) {
    char text[32] = {};
    const ssize_t n = ::pread(fd, text, sizeof text - 1, 0);
    if (n <= 0) return "";
    std::string pid(text, static_cast<std::size_t>(n));
    return pid.find_first_not_of("0123456789") == std::string::npos ? pid : "";
}

bool sameFile(int fd, const std::string& path) {
    struct stat opened {}, named {};
    return ::fstat(fd, &opened) == 0 && ::lstat(path.c_str(), &named) == 0 && opened.st_dev == named.st_dev &&
           opened.st_ino == named.st_ino;
}

}  // namespace

std::string lockPathOf(const std::string& path) {
    const std::filesystem::path target(path);
    std::string name(1, '.');
    name.append(target.filename().string()).append(".lock");
    return target.has_parent_path() ? (target.parent_path() / name).string() : name;
}

FileLock::FileLock(const std::string& path) : lockPath_(lockPathOf(path)) {
    // The holder removes the lock file when it ends; a file taken just before that is no
    // longer the lock, so it is taken again from its name.
    for (;;) {
        fd_ = ::open(lockPath_.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0644);
        if (fd_ < 0) throw FormatError(path, 0, std::string("cannot write: ") + std::strerror(errno));
        if (::flock(fd_, LOCK_EX | LOCK_NB) != 0) {
            const int error = errno;
            const std::string holder = holderOf(fd_);
            ::close(fd_);
            fd_ = -1;
            if (error == EWOULDBLOCK) {
                std::string what = "in use by another run of kesh";
                if (!holder.empty()) what.append(" (process ").append(holder).append(")");
                throw FormatError(path, 0, what.append("; wait for it to end or stop it"));
            }
            throw FormatError(path, 0, std::string("cannot lock: ") + std::strerror(error));
        }
        if (sameFile(fd_, lockPath_)) break;
        ::close(fd_);
    }
    const std::string pid = std::to_string(::getpid());
    if (::ftruncate(fd_, 0) != 0 || ::pwrite(fd_, pid.data(), pid.size(), 0) != static_cast<ssize_t>(pid.size())) {
        // The lock holds without the note of its holder.
    }
}

FileLock::~FileLock() {
    if (fd_ < 0) return;
    // Removed while still held, so no other run holds a file of that name meanwhile.
    ::unlink(lockPath_.c_str());
    ::close(fd_);
}

}  // namespace kesh
