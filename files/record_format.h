#pragma once
// The record of results (see docs/record-file.md): one JSON line per command that printed
// numbers. The values are taken from the text the command printed, with the names the screen
// shows beside them ("lambda = 0.370", "lp: 0.200", "0:0.500") and the digits as shown.
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace kesh {

struct NamedValue {
    std::string name;
    std::string shown;  // the number exactly as printed, or "yes" / "no"; or a table's rows
    bool json = false;  // shown is JSON already: the rows of a table, objects keyed by its heads
    bool operator==(const NamedValue&) const = default;
};

// The printed text of one command, as a list of segments (text printed where the previous
// text ended continues its segment). Names are made unique with "_2", "_3", ...
std::vector<NamedValue> namedValues(const std::vector<std::string>& segments);

struct RecordHeader {
    std::string command;  // the key: its character, or "key:N"
    std::string loop;     // "workbench" or "debruijn"
    std::string ruleHex;
    std::vector<std::pair<std::string, double>> parameters;
    // The rule's short form as the workbench's top row shows it: ("bornLive", "101100110,
    // 100101101") or ("totalRule", "0001111100"); empty when the rule has neither.
    std::pair<std::string, std::string> shortForm;
    std::string time;  // "YYYY-MM-DD HH:MM:SS"
};

// One line of JSON, without the line end. A value whose shown text is a JSON number stands
// as that number, digit for digit; yes and no as true and false; any other (nan, 05, a bit
// pattern of eight or more 0s and 1s such as a state) as a string.
std::string recordLine(const RecordHeader& header, const std::vector<NamedValue>& values);

// Whether a segment is the workbench's date line, whose numbers are the time, not results.
bool isDateLine(std::string_view segment);

}  // namespace kesh
