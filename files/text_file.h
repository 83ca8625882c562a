#pragma once
// Reading whole text files (a missing file is a FormatError naming it) and the pieces every
// reader of the file formats shares. Whole files are written through files/atomic_file.h.
#include <optional>
#include <string>
#include <sys/types.h>
#include <string_view>
#include <vector>

#include "files/atomic_file.h"

namespace kesh {

// The hex digits the formats write: digit d at place d, lower case.
constexpr char HEX_DIGITS[] = "0123456789abcdef";

// Files larger than this are refused before they are read.
constexpr std::size_t MAX_FILE_BYTES = 1 << 20;

// A regular file only, opened without blocking; a folder, pipe or device is refused by name.
std::string readTextFile(const std::string& path);
// Something stands at the path (a file, a folder, a link even when broken or in a loop): an
// argument that names it is meant as that file, and reading it says what is wrong.
bool namesAFile(const std::string& path);
// Why a file of this kind is not one to read whole ("is a folder, not a file"); null for a
// regular file.
const char* notAFile(mode_t mode);

// The lines of a text, without their ends ("\n" or "\r\n").
std::vector<std::string_view> splitLines(std::string_view text);
// The text without blanks at either end.
std::string_view trimmed(std::string_view text);

// A piece of outside text fit for a message: quoted, unprintable bytes as \xNN, long ones cut.
std::string quotedText(std::string_view text);

// The versioned first line every format begins with: "kesh <kind> 1". Throws otherwise, the
// message ending in `otherForm` (", or ..." for a format that may also be read without one).
void expectVersionLine(const std::vector<std::string_view>& lines, std::string_view kind, const std::string& source,
                       std::string_view otherForm = "");

// A file whose only content is one text (blank lines around it aside): the text, trimmed, and
// its line. The rule and line readers take such a file as the text itself.
struct OneText {
    std::string_view text;
    int line = 0;
};
// nullopt for any other content, and for a text "kesh ...", a versioned file's first line.
std::optional<OneText> oneText(std::string_view content);
std::string versionLine(std::string_view kind);

}  // namespace kesh
