#pragma once
// One run at a time on a file or a folder: an exclusive lock held for the whole of the run on
// .NAME.lock beside it, which holds the process id of the run that has it. A second run finds
// the lock taken and is refused at once, naming that process; a run that was killed leaves a
// lock file that the next run takes over (the kernel drops the lock with its process).
#include <string>

namespace kesh {

class FileLock {
public:
    // Throws FormatError naming `path` when another run holds it or the lock cannot be made.
    explicit FileLock(const std::string& path);
    ~FileLock();
    FileLock(const FileLock&) = delete;
    FileLock& operator=(const FileLock&) = delete;

private:
    std::string lockPath_;
    int fd_ = -1;
};

// The lock file of `path`: .NAME.lock in its folder.
std::string lockPathOf(const std::string& path);

}  // namespace kesh
