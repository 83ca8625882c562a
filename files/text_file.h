#pragma once
// Reading and writing whole text files: a missing file is a FormatError naming it; a write
// goes to a temporary file in the same folder, renamed into place, so a crash or a full disk
// never leaves half a file.
#include <string>
#include <string_view>
#include <vector>

namespace kesh {

// The hex digits the formats write: digit d at place d, lower case.
constexpr char HEX_DIGITS[] = "0123456789abcdef";

// Files larger than this are refused before they are read.
constexpr std::size_t MAX_FILE_BYTES = 1 << 20;

std::string readTextFile(const std::string& path);
void writeTextFileAtomically(const std::string& path, std::string_view content);
// Whether `path` names something other than a regular file or a new name (a device such as
// /dev/null or /dev/stdout, a FIFO): such a target is written straight into, since renaming a
// file onto it would replace the device itself.
bool writtenInPlace(const std::string& path);

// The lines of a text, without their ends ("\n" or "\r\n").
std::vector<std::string_view> splitLines(std::string_view text);
// The text without blanks at either end.
std::string_view trimmed(std::string_view text);

// A piece of outside text fit for a message: quoted, unprintable bytes as \xNN, long ones cut.
std::string quotedText(std::string_view text);

// The versioned first line every format begins with: "kesh <kind> 1". Throws otherwise.
void expectVersionLine(const std::vector<std::string_view>& lines, std::string_view kind, const std::string& source);
std::string versionLine(std::string_view kind);

}  // namespace kesh
