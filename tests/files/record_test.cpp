// The record of a scripted run holds every number its text dumps show, with the same digits.
#include <gtest/gtest.h>

#include <cctype>
#include <set>

#include <nlohmann/json.hpp>

#include "files/record_format.h"
#include "tests/support/run_kesh.h"

namespace kesh::test {
namespace {

// The cast is needed because std::isalnum is undefined for negative values, which a plain char can
// hold. The minus is left out here, so that shownNumbers can decide by itself whether one is a
// sign.
bool isRunChar(char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '.' || c == '\''; }

// The numbers a person reads on a dumped screen: runs of digits (with a point and a sign) that
// stand apart from words ("4left", "1's" and "2-block" hold none).
std::vector<std::string> shownNumbers(const std::string& line) {
    std::vector<std::string> found;
    for (std::size_t k = 0; k < line.size();) {
        if (!isRunChar(line[k])) {
            ++k;
            continue;
        }
        std::size_t end = k;
        while (end < line.size() && isRunChar(line[end])) ++end;
        const std::string run = line.substr(k, end - k);
        // The run needs a digit as well, or a lone point at the end of a sentence would count as a
        // number.
        const bool number = run.find_first_not_of("0123456789.") == std::string::npos && run.find_first_of("0123456789") != std::string::npos;
        // A minus is a sign only at the start of the line or after a character that belongs to no
        // run. So " -0.500" gives -0.500, but T-992 gives 992. The test for k == 1 comes first
        // because there is no line[k - 2] then.
        const bool sign = k > 0 && line[k - 1] == '-' && (k == 1 || !isRunChar(line[k - 2]));
        if (number) found.push_back(sign ? "-" + run : run);
        k = end;
    }
    return found;
}

// The values of a record line exactly as written: name and text, in order.
std::vector<std::pair<std::string, std::string>> writtenValues(const std::string& line) {
    // The line is scanned by hand because a JSON parser would give numbers and lose their written
    // digits. The scan relies on the compact form, with no blanks around colons and commas.
    std::vector<std::pair<std::string, std::string>> values;
    std::size_t k = line.find("\"values\":{");
    if (k == std::string::npos) return values;
    // Ten is the length of the text searched for, so k now stands on the opening quote of the
    // first name.
    k += 10;
    // Takes the place of an opening quote and gives that of the closing one. A backslash is
    // skipped together with the character after it, so an escaped quote does not end the string.
    auto stringEnd = [&](std::size_t open) {
        std::size_t close = open + 1;
        while (close < line.size() && line[close] != '"') close += line[close] == '\\' ? 2 : 1;
        return close;
    };
    while (k < line.size() && line[k] == '"') {
        const std::size_t nameEnd = stringEnd(k);
        // The quotes are passed along, which makes the piece a complete JSON string whose escapes
        // the parser resolves.
        const std::string name = nlohmann::json::parse(line.substr(k, nameEnd - k + 1)).get<std::string>();
        // Two steps pass the closing quote and the colon.
        std::size_t valueStart = nameEnd + 2, valueEnd;
        std::string text;
        if (line[valueStart] == '[') {
            // A table's rows, objects keyed by its heads: every key and every value in order.
            valueEnd = line.find(']', valueStart) + 1;
            // Keys are collected too, since the heads of a table may hold numbers. The piece
            // {"L":12,"rings":37} gives L, 12, rings and 37, all under the name of the table.
            for (std::size_t at = valueStart; at < valueEnd;) {
                if (line[at] == '"') {
                    const std::size_t close = stringEnd(at);
                    values.emplace_back(name, line.substr(at + 1, close - at - 1));
                    at = close + 1;
                } else if (line[at] == ':' && line[at + 1] != '"') {
                    const std::size_t close = line.find_first_of(",}", at);
                    values.emplace_back(name, line.substr(at + 1, close - at - 1));
                    at = close;
                } else {
                    ++at;
                }
            }
            k = valueEnd + 1;
            continue;
        }
        if (line[valueStart] == '"') {
            valueEnd = stringEnd(valueStart) + 1;
            // Both quotes are cut off. With the opening quote at 10, "nan" closes at 14, valueEnd
            // is 15 and the length is 15 - 10 - 2 = 3.
            text = line.substr(valueStart + 1, valueEnd - valueStart - 2);
        } else {
            valueEnd = line.find_first_of(",}", valueStart);
            text = line.substr(valueStart, valueEnd - valueStart);
        }
        values.emplace_back(name, text);
        // Steps over the comma to the next name, or over the brace that closes the values. After
        // the brace no quote follows and the loop ends.
        k = valueEnd + 1;
    }
    return values;
}

// Plays a script that dumps the screen after each workbench key and at later stages, while the
// same run writes its record. First everything in the record is gathered into one set of texts,
// then each number in the dumps is looked up there.
TEST(Record, HoldsEveryNumberTheDumpsShow) {
    Folder folder("kesh_record");
    const std::vector<std::string> workbench = {"a", "m", "n", "%", "2", "/", "*", "x", "y", "1", "/", "L", "K",
                                                "B300{Enter}", "M", "/", "c5{Enter}", "t", "3", "e"};
    std::string script = "xt";
    // Each key gets a dump of its own, w0.txt to w19.txt, so that a missing number can be traced
    // to the key that showed it.
    for (std::size_t k = 0; k < workbench.size(); ++k) script += workbench[k] + "{text:w" + std::to_string(k) + ".txt}";
    script += "{Enter}d{text:d0.txt}c{text:d1.txt}p2{Enter}{text:d2.txt}l{text:d3.txt}{Enter}q";
    const KeshRun run = runKesh(folder, {"--headless", "--clock", "2026-12-22 14:00:00", "--record", "run.jsonl", "--keys", script});
    ASSERT_EQ(run.status, 0) << run.errors;

    // Every value as its text in the file, and the parts of every name (the labels "0:", "01:").
    std::set<std::string> recorded;
    const std::string record = readAll(folder / "run.jsonl");
    int lines = 0;
    std::size_t start = 0;
    while (start < record.size()) {
        const std::size_t end = record.find('\n', start);
        // This has to stop the test: npos + 1 is 0, so the loop would begin again at the first
        // record and not end.
        ASSERT_NE(end, std::string::npos) << "each record ends its line";
        const std::string line = record.substr(start, end - start);
        start = end + 1;
        ++lines;
        const auto json = nlohmann::json::parse(line);
        EXPECT_EQ(json["time"], "2026-12-22 14:00:00");
        // The rule has 512 entries of one bit, and a hex digit holds four of them.
        EXPECT_EQ(json["rule"].get<std::string>().size(), 128u);
        // The top row: the key's echo and the rule's short form.
        recorded.insert(json["command"].get<std::string>());
        for (const char* form : {"bornLive", "totalRule"})
            if (json.contains(form)) {
                const std::string rows = json[form];
                // Two rows stand in one string with a comma between them and are recorded one by
                // one. Without a comma, find gives npos and substr takes the whole string.
                recorded.insert(rows.substr(0, rows.find(',')));
                if (rows.find(',') != std::string::npos) recorded.insert(rows.substr(rows.find(',') + 1));
            }
        for (const auto& [written, shown] : writtenValues(line)) {
            recorded.insert(shown);
            std::string name = written;
            // Cuts the name at its underscores, so block_0 gives block and 0. The dumps show such
            // labels as numbers of their own, and they must be found as well.
            for (std::size_t cut; (cut = name.find('_')) != std::string::npos; name = name.substr(cut + 1)) recorded.insert(name.substr(0, cut));
            recorded.insert(name);
        }
    }
    // Guards against a run that stopped early and left little to compare.
    EXPECT_GE(lines, 10);

    int checked = 0;
    for (const auto& entry : std::filesystem::directory_iterator(folder.path)) {
        const std::string file = entry.path().filename().string();
        if (entry.path().extension() != ".txt") continue;
        const std::string dump = readAll(entry.path());
        std::size_t from = 0;
        for (int row = 0; from < dump.size(); ++row) {
            // A last line without a break ends at the end of the dump. Then from becomes size + 1,
            // which ends the loop.
            const std::size_t to = std::min(dump.find('\n', from), dump.size());
            const std::string line = dump.substr(from, to - from);
            from = to + 1;
            // The date line is the record's time.
            if (isDateLine(line)) continue;
            for (const std::string& number : shownNumbers(line)) {
                // The comparison is by text, so 0.37 in the record does not answer for 0.370 on
                // the screen.
                EXPECT_TRUE(recorded.count(number)) << file << " row " << row << ": " << number << " in \"" << line << "\"";
                ++checked;
            }
        }
    }
    // Without this the test would pass if no dump was found or shownNumbers gave nothing.
    EXPECT_GT(checked, 200);
}

}  // namespace
}  // namespace kesh::test
