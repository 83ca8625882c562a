/*
 * Builds the lines that stand before a survey table's rows, and checks a table already on disk so
 * that it can be carried on after its last whole row. keptRows compares the file's first bytes
 * with the header this run would write, then tests one row after another and returns their count.
 * The file is altered only by cutting off an unfinished tail; a complete line that does not fit
 * raises SurveyTableRefused and leaves it alone. When the headers differ, the old first lines are
 * read again and set against the new ones, so that the message can name the first difference.
 */
#include "files/survey_table.h"

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cstring>
#include <fstream>
#include <sstream>
#include <utility>
#include <vector>

#include <unistd.h>

#include "files/text_file.h"

namespace kesh {

namespace {

std::vector<std::string> linesOf(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

// The first lines of a kept table, as many as the header has.
std::string keptHeader(const std::string& path, const std::string& header) {
    std::ifstream in(path, std::ios::binary);
    std::string text;
    const auto lines = std::count(header.begin(), header.end(), '\n');
    // The size is tested before a line is read, so gathering stops once the text has reached 1
    // MiB, though the last line taken may carry it past that.
    for (std::string line; text.size() < (1u << 20) && std::count(text.begin(), text.end(), '\n') < lines && std::getline(in, line);)
        text += line + "\n";
    return text;
}

// What is wrong with a kept row, or "" when nothing is.
std::string rowFault(std::string_view row, std::size_t fieldCount, uint64_t place) {
    if (row.find('\0') != std::string_view::npos) return "a NUL byte in the row";
    if (const std::size_t count = csvFieldCount(row); count != fieldCount)
        return std::to_string(count) + " fields where the columns give " + std::to_string(fieldCount);
    // Without a comma find gives npos, and the whole row is taken as the first field.
    const std::string_view first = row.substr(0, row.find(','));
    uint64_t value = 0;
    const auto [end, error] = std::from_chars(first.data(), first.data() + first.size(), value);
    // from_chars stops at the first character that is no digit, so "12x" would read as 12;
    // comparing end with the end of the field is what refuses it.
    if (first.empty() || error != std::errc() || end != first.data() + first.size() || value != place)
        return "place " + quotedText(first) + " where place " + std::to_string(place) + " belongs";
    return "";
}

}  // namespace

std::string surveyTableHeader(const std::string& settings, uint64_t rules, const std::string& digest,
                              const std::string& fieldLine) {
    std::string header = settings + "\n";
    // Without a digest the header is one line shorter, which is why its lines are counted
    // elsewhere and no fixed number is assumed.
    if (!digest.empty()) header += "# the rules: " + std::to_string(rules) + ", sha256 " + digest + "\n";
    header += "# one row a rule; its random line from the seed and its place; generation g is the line after g steps, "
              "the last --window of them measured\n";
    // No line end is added: keptRows takes the byte after the header as the start of the first
    // row, so fieldLine must bring its own.
    return header + fieldLine;
}

std::string settingsDifference(const std::string& kept, const std::string& header) {
    const std::vector<std::string> was = linesOf(kept), is = linesOf(header);
    if (was.empty()) return "no settings";
    // The settings line: "# kesh survey" and then the options, each with its value but a flag
    // such as --unique.
    auto options = [](const std::string& line) {
        std::vector<std::string> words;
        std::istringstream in(line);
        for (std::string word; in >> word;) words.push_back(word);
        std::vector<std::pair<std::string, std::string>> pairs;
        for (size_t k = 3; k < words.size(); ++k) {
            // A following word is the value unless it begins with "--". From "# kesh survey
            // --unique --seed 3", word 3 gives ("--unique", "") and words 4 and 5 give ("--seed",
            // "3").
            const bool valued = k + 1 < words.size() && words[k + 1].rfind("--", 0) != 0;
            pairs.emplace_back(words[k], valued ? words[k + 1] : "");
            if (valued) ++k;
        }
        return pairs;
    };
    auto said = [](const std::string& option, const std::string& value) { return value.empty() ? option : option + " " + value; };
    auto find = [](const auto& pairs, const std::string& option) {
        return std::find_if(pairs.begin(), pairs.end(), [&](const auto& p) { return p.first == option; });
    };
    const auto there = options(was[0]), here = options(is[0]);
    // Options are matched by name, so their order does not count here. The second loop finds those
    // that only the kept table has.
    for (const auto& [option, value] : here) {
        const auto match = find(there, option);
        if (match == there.end()) return "no " + option + " there, " + said(option, value) + " here";
        if (match->second != value) return said(option, match->second) + " there, " + said(option, value) + " here";
    }
    for (const auto& [option, value] : there)
        if (find(here, option) == here.end()) return said(option, value) + " there, no " + option + " here";
    for (size_t k = 1; k < is.size(); ++k) {
        if (k >= was.size()) return "its header cut short";
        if (was[k] != is[k])
            return is[k].rfind("# the rules:", 0) == 0 ? "other rules in the file (" + was[k].substr(2) + " there)"
                                                        : "other columns or header (line " + std::to_string(k + 1) + ")";
    }
    // Reached when no option and no later line differs, for instance when the first line holds the
    // same options in another order.
    return "other settings";
}

std::string otherSettings(const std::string& path, const std::string& kept, const std::string& header) {
    return "--resume: " + path + " was made with other settings: " + settingsDifference(kept, header) +
           " (--force writes it anew)";
}

std::size_t csvFieldCount(std::string_view row) {
    std::size_t fields = 1;
    bool quoted = false;
    for (const char c : row) {
        // A doubled quote flips the state twice and so changes nothing: 1,"a ""b"", c",2 has three
        // fields.
        if (c == '"') quoted = !quoted;
        else if (c == ',' && !quoted) ++fields;
    }
    return fields;
}

uint64_t keptRows(const std::string& path, const std::string& header, bool withHeader, std::size_t fieldCount, uint64_t firstPlace) {
    std::ifstream in(path, std::ios::binary);
    if (!in) throw SurveyTableRefused("--resume: cannot read " + path + ": " + std::strerror(errno));
    auto cutTo = [&path](std::size_t size) {
        if (truncate(path.c_str(), static_cast<off_t>(size)) != 0)
            throw SurveyTableRefused("--resume: cannot cut the unfinished row of " + path + ": " + std::strerror(errno));
    };
    std::size_t offset = 0;
    int line = 0;
    if (withHeader) {
        std::string head(header.size(), '\0');
        in.read(head.data(), static_cast<std::streamsize>(head.size()));
        head.resize(static_cast<std::size_t>(in.gcount()));
        // A file that is a true beginning of the header, an empty one included, holds no rows yet;
        // it is emptied and counts as 0 rows.
        if (head.size() < header.size() && header.compare(0, head.size(), head) == 0) {
            cutTo(0);
            return 0;
        }
        if (head != header) throw SurveyTableRefused(otherSettings(path, keptHeader(path, header), header));
        offset = header.size();
        line = static_cast<int>(std::count(header.begin(), header.end(), '\n'));
    }
    uint64_t rows = 0;
    std::string row;
    while (std::getline(in, row)) {
        ++line;
        // getline sets eof only when the text ends before a line end is found, so a complete last
        // row does not come here. offset still points at the start of this row, which makes it the
        // length to keep.
        if (in.eof()) {  // no line end: cut short
            cutTo(offset);
            break;
        }
        // The expected place follows from the rows already passed: with firstPlace 5, the third
        // row must begin with 7.
        if (const std::string fault = rowFault(row, fieldCount, firstPlace + rows); !fault.empty())
            throw SurveyTableRefused("--resume: " + path + ":" + std::to_string(line) + ": " + fault + "; the table is left as it is");
        offset += row.size() + 1;
        ++rows;
    }
    // The loop also ends when a read fails, and the count would then be too small to carry on
    // from.
    if (in.bad()) throw SurveyTableRefused("--resume: cannot read " + path + ": " + std::strerror(errno));
    return rows;
}

}  // namespace kesh
