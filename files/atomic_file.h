#pragma once
// A file that appears whole or not at all. It is written as a temporary file beside it
// (.NAME.PID.XXXXXX, private until it is put in place) and renamed over NAME at commit(), so a
// kill, a crash or a full disk leaves the earlier file of that name as it was; destroyed
// without commit(), or ended by SIGINT, SIGTERM or SIGHUP where nothing else handles them, the
// temporary file is removed. Every writer of a whole file goes through
// it, whatever it writes (text or PNG).
#include <cstdio>
#include <string>
#include <string_view>

namespace kesh {

class AtomicFile {
public:
    // Throws FormatError naming the path and the reason when the folder takes no file.
    explicit AtomicFile(std::string path);
    ~AtomicFile();
    AtomicFile(const AtomicFile&) = delete;
    AtomicFile& operator=(const AtomicFile&) = delete;

    std::FILE* stream() const { return stream_; }
    const std::string& path() const { return path_; }
    // Appends text; throws FormatError with the reason when it cannot be written.
    void write(std::string_view text);

    // Puts the file in place of any earlier one. Throws FormatError with the reason of the
    // step that failed (writing, syncing, renaming); the earlier file stays then.
    void commit();
    // Puts the file in place only when no file of the name exists; false, and nothing
    // changed, when one does. Two processes never get the same name.
    bool commitNew();

private:
    void close();
    void finishWriting();
    void dropTemporary();  // removed: the earlier file stays
    void placed();         // renamed into place
    [[noreturn]] void fail(int error);

    std::string path_;
    std::string temporary_;  // "" once placed, dropped, or when written in place
    std::FILE* stream_ = nullptr;
    int slot_ = -1;  // where a signal finds the temporary file to remove
};

// Whether `path` names something other than a regular file or a new name (a device such as
// /dev/null or /dev/stdout, a FIFO): such a target is written straight into, since renaming a
// file onto it would replace the device itself. An AtomicFile of such a path writes into it.
bool writtenInPlace(const std::string& path);

// A whole text file written through an AtomicFile.
void writeTextFileAtomically(const std::string& path, std::string_view content);
// The same where no file of the name exists yet; false, and nothing written, where one does.
bool writeNewTextFile(const std::string& path, std::string_view content);
// The content as a new file STEM.EXTENSION, or STEM-2.EXTENSION, STEM-3.EXTENSION ... while a
// name is taken (files saved within one second); each name is taken only where no file is, by
// this process or any other. Returns the name; throws FormatError when none of the 999 names
// is free or the file cannot be written.
std::string writeNumberedNewFile(const std::string& stem, const std::string& extension, std::string_view content);

// Removes the temporary files of `path` that an AtomicFile of a process no longer running left
// behind (a kill during a write); those of running processes are kept.
void removeStaleTemporaries(const std::string& path);

}  // namespace kesh
