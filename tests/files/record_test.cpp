// The record of a scripted run holds every number its text dumps show, with the same digits.
#include <gtest/gtest.h>

#include <regex>
#include <set>

#include <nlohmann/json.hpp>

#include "tests/files/run_kesh.h"

namespace kesh::test {
namespace {

// The numbers a person reads on a dumped screen: runs of digits (with a point and a sign) that
// stand apart from words ("4left", "1's" and "2-block" hold none).
std::vector<std::string> shownNumbers(const std::string& line) {
    static const std::regex number(R"((^|[^A-Za-z0-9_.'])(-?\d+(\.\d+)?)(?![A-Za-z0-9_'.]))");
    std::vector<std::string> found;
    for (std::sregex_iterator m(line.begin(), line.end(), number), end; m != end; ++m) found.push_back((*m)[2]);
    return found;
}

TEST(Record, HoldsEveryNumberTheDumpsShow) {
    Folder folder("kesh_record");
    const std::vector<std::string> workbench = {"a", "m", "n", "%", "2", "/", "*", "x", "y", "1", "/", "L", "K",
                                                "B300{Enter}", "M", "/", "c5{Enter}", "t", "3", "e"};
    std::string script = "xt";
    for (std::size_t k = 0; k < workbench.size(); ++k) script += workbench[k] + "{text:w" + std::to_string(k) + ".txt}";
    script += "{Enter}d{text:d0.txt}c{text:d1.txt}p2{Enter}{text:d2.txt}l{text:d3.txt}{Enter}q";
    const KeshRun run = runKesh(folder, {"--headless", "--clock", "2026-12-22 14:00:00", "--record", "run.jsonl", "--keys", script});
    ASSERT_EQ(run.status, 0) << run.errors;

    // Every value as its text in the file, and the parts of every name (the labels "0:", "01:").
    std::set<std::string> recorded;
    const std::string record = readAll(folder / "run.jsonl");
    static const std::regex value(R"re("((?:[^"\\]|\\.)*)":(-?[0-9][0-9.]*|"[^"]*")(?=[,}]))re");
    int lines = 0;
    std::size_t start = 0;
    while (start < record.size()) {
        const std::size_t end = record.find('\n', start);
        ASSERT_NE(end, std::string::npos) << "each record ends its line";
        const std::string line = record.substr(start, end - start);
        start = end + 1;
        ++lines;
        const auto json = nlohmann::json::parse(line);
        EXPECT_EQ(json["time"], "2026-12-22 14:00:00");
        EXPECT_EQ(json["rule"].get<std::string>().size(), 128u);
        const std::string values = line.substr(line.find("\"values\":{"));
        for (std::sregex_iterator m(values.begin(), values.end(), value), stop; m != stop; ++m) {
            std::string shown = (*m)[2];
            if (shown.front() == '"') shown = shown.substr(1, shown.size() - 2);
            recorded.insert(shown);
            std::string name = (*m)[1];
            for (std::size_t cut; (cut = name.find('_')) != std::string::npos; name = name.substr(cut + 1)) recorded.insert(name.substr(0, cut));
            recorded.insert(name);
        }
    }
    EXPECT_GE(lines, 10);

    static const std::regex date(R"(^ ?[A-Z][a-z]{2} [A-Z][a-z]{2} \d\d \d\d:\d\d:\d\d \d{4}$)");
    int checked = 0;
    for (const auto& entry : std::filesystem::directory_iterator(folder.path)) {
        const std::string file = entry.path().filename().string();
        if (entry.path().extension() != ".txt") continue;
        const std::string dump = readAll(entry.path());
        std::size_t from = 0;
        for (int row = 0; from < dump.size(); ++row) {
            const std::size_t to = std::min(dump.find('\n', from), dump.size());
            const std::string line = dump.substr(from, to - from);
            from = to + 1;
            // The workbench's row 0 is the rule's own digits and the key echo; the date line is the
            // record's time.
            if ((file[0] == 'w' && row == 0) || std::regex_match(line, date)) continue;
            for (const std::string& number : shownNumbers(line)) {
                EXPECT_TRUE(recorded.count(number)) << file << " row " << row << ": " << number << " in \"" << line << "\"";
                ++checked;
            }
        }
    }
    EXPECT_GT(checked, 200);
}

}  // namespace
}  // namespace kesh::test
