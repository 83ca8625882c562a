#pragma once
// The survey table as a file: what a kept table's header and rows say when a run carries it on
// (--resume). The header is the settings as comments, then the field names; each row one CSV
// line whose first field is its place. Pure: no screen, no keyboard.
#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>

namespace kesh {

// A kept table that cannot be carried on; the message names the file and what is amiss.
struct SurveyTableRefused : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// The lines before the rows: `settings` ("# kesh survey" and the options it was made with),
// the rules' count and digest when they are a file's (its rules can change while its name
// stays), a line saying what a row is, then `fieldLine`, the field names as a CSV line.
std::string surveyTableHeader(const std::string& settings, uint64_t rules, const std::string& digest,
                              const std::string& fieldLine);

// What differs between a kept table's first lines and the header this run would write, named
// as the options say it: "--seed 1 there, --seed 3 here".
std::string settingsDifference(const std::string& kept, const std::string& header);

// The message for a kept table (or its settings file, at `path`) made with other settings.
std::string otherSettings(const std::string& path, const std::string& kept, const std::string& header);

// The fields of a CSV row as csvLine writes them (a quoted field may hold commas and "").
std::size_t csvFieldCount(std::string_view row);

// The rows a table already holds after its header, read a line at a time and each checked: as
// many fields as the columns give, the places in order from `firstPlace`. A last line without
// its end (a row cut short by a stop) is dropped from the file, and so is a header cut short
// (the table begins again); anything else amiss refuses the table (SurveyTableRefused), naming
// the line.
uint64_t keptRows(const std::string& path, const std::string& header, bool withHeader, std::size_t fieldCount,
                  uint64_t firstPlace);

}  // namespace kesh
