#include "files/record_format.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <map>
#include <string_view>

#include <nlohmann/json.hpp>

namespace kesh {

namespace {

enum class Kind { Word, Number, Separator };

struct Token {
    Kind kind;
    std::string text;
};

bool isRunChar(char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '.'; }

bool isDigit(char c) { return c >= '0' && c <= '9'; }

// -?(digits(.digits*)?|.digits) or -?nan or -?inf: the numbers printf writes.
bool isNumberText(std::string_view text) {
    if (!text.empty() && text.front() == '-') text.remove_prefix(1);
    if (text == "nan" || text == "inf") return true;
    const std::size_t point = text.find('.');
    const std::string_view whole = text.substr(0, point);
    const std::string_view fraction = point == std::string_view::npos ? std::string_view() : text.substr(point + 1);
    auto allDigits = [](std::string_view part) {
        for (char c : part)
            if (!isDigit(c)) return false;
        return true;
    };
    if (!allDigits(whole) || !allDigits(fraction)) return false;
    return point == std::string_view::npos ? !whole.empty() : !(whole.empty() && fraction.empty());
}

// -?(0|[1-9][0-9]*)(.[0-9]+)?: the numbers JSON allows.
bool isJsonNumber(std::string_view text) {
    if (!text.empty() && text.front() == '-') text.remove_prefix(1);
    const std::size_t point = text.find('.');
    const std::string_view whole = text.substr(0, point);
    if (whole.empty() || (whole.size() > 1 && whole.front() == '0')) return false;
    for (char c : whole)
        if (!isDigit(c)) return false;
    if (point == std::string_view::npos) return true;
    const std::string_view fraction = text.substr(point + 1);
    if (fraction.empty()) return false;
    for (char c : fraction)
        if (!isDigit(c)) return false;
    return true;
}

// Eight or more 0s and 1s: a state or a block of cells, not a count.
bool isBitPattern(std::string_view text) {
    return text.size() >= 8 && text.find_first_not_of("01") == std::string_view::npos;
}

// Words, numbers and single separator characters (blanks dropped, but remembered as a
// separator " " so that "0:0.5" and "0 : 0.5" can be told apart where it matters).
std::vector<Token> tokens(const std::string& line) {
    std::vector<Token> result;
    std::size_t k = 0;
    while (k < line.size()) {
        const char c = line[k];
        const bool signedNumber = c == '-' && k + 1 < line.size() &&
                                  (std::isdigit(static_cast<unsigned char>(line[k + 1])) || line[k + 1] == 'n' || line[k + 1] == 'i') &&
                                  (k == 0 || !isRunChar(line[k - 1]));
        if (isRunChar(c) || signedNumber) {
            std::size_t end = k + 1;
            // An apostrophe inside a word keeps it one word: "1's" is no number.
            while (end < line.size() &&
                   (isRunChar(line[end]) || (line[end] == '\'' && end + 1 < line.size() && std::isalpha(static_cast<unsigned char>(line[end + 1])))))
                ++end;
            // A cell named by its offset ("x-1", "x+4") is one word.
            if (c == 'x' && end == k + 1)
                while (end + 1 < line.size() && (line[end] == '-' || line[end] == '+') && isDigit(line[end + 1])) {
                    ++end;
                    while (end < line.size() && isDigit(line[end])) ++end;
                }
            std::string run = line.substr(k, end - k);
            // A trailing full stop ends a sentence; it is no part of a number.
            while (run.size() > 1 && run.back() == '.' && !isNumberText(run)) run.pop_back();
            const std::size_t used = run.size();
            result.push_back({isNumberText(run) ? Kind::Number : Kind::Word, run});
            k += used;
        } else if (c == ' ' || c == '\t') {
            if (result.empty() || result.back().text != " ") result.push_back({Kind::Separator, " "});
            ++k;
        } else {
            result.push_back({Kind::Separator, std::string(1, c)});
            ++k;
        }
    }
    return result;
}

// Index of the next token that is not a blank, from k on; size() when none.
std::size_t nextNonBlank(const std::vector<Token>& t, std::size_t k) {
    while (k < t.size() && t[k].text == " ") ++k;
    return k;
}

// "0:0.500" (label, colon, value) or "0    - 0.50" (label, blank, dash, blank, value).
bool isLabel(const std::vector<Token>& t, std::size_t k) {
    if (t[k].kind != Kind::Number || k + 1 >= t.size()) return false;
    if (t[k].text.find('.') != std::string::npos) return false;
    if (t[k + 1].text == ":") {
        const std::size_t v = nextNonBlank(t, k + 2);
        return v < t.size() && t[v].kind == Kind::Number;
    }
    if (t[k + 1].text == " " && k + 2 < t.size() && t[k + 2].text == "-") {
        const std::size_t v = nextNonBlank(t, k + 3);
        return v < t.size() && t[v].kind == Kind::Number && v > k + 3;
    }
    return false;
}

std::string precedingWord(const std::vector<Token>& t, std::size_t k) {
    for (std::size_t j = k; j-- > 0;)
        if (t[j].kind == Kind::Word) return t[j].text;
    return "";
}

std::string followingWord(const std::vector<Token>& t, std::size_t k) {
    for (std::size_t j = k + 1; j < t.size(); ++j)
        if (t[j].kind == Kind::Word) return t[j].text;
    return "";
}

// A value as the record writes it: a JSON number digit for digit, yes and no as booleans,
// anything else (nan, 05, a bit pattern) as a string.
std::string jsonValue(const std::string& shown) {
    if (shown == "yes" || shown == "no") return shown == "yes" ? "true" : "false";
    return isJsonNumber(shown) && !isBitPattern(shown) ? shown : nlohmann::json(shown).dump();
}

// The heads of a line of column heads: parts apart by two blanks or more, without what they
// say in parentheses ("attractor state (cell 0 first)" heads "attractor state").
std::vector<std::string> columnHeads(const std::string& line) {
    std::vector<std::string> heads;
    std::size_t k = 0;
    while (k < line.size()) {
        while (k < line.size() && line[k] == ' ') ++k;
        std::size_t end = k;
        while (end < line.size() && !(line[end] == ' ' && (end + 1 >= line.size() || line[end + 1] == ' '))) ++end;
        std::string head = line.substr(k, end - k);
        if (const std::size_t open = head.find('('); open != std::string::npos && head.back() == ')') head.erase(open);
        while (!head.empty() && head.back() == ' ') head.pop_back();
        if (!head.empty()) heads.push_back(head);
        k = end;
    }
    return heads;
}

// The number of heads of one table when the heads repeat side by side, 0 when a head is met
// twice otherwise (the rows could not be objects).
std::size_t headPeriod(const std::vector<std::string>& heads) {
    for (std::size_t period = 1; period <= heads.size(); ++period) {
        if (heads.size() % period != 0) continue;
        bool repeats = true;
        for (std::size_t k = period; k < heads.size(); ++k) repeats = repeats && heads[k] == heads[k % period];
        if (!repeats) continue;
        for (std::size_t a = 0; a < period; ++a)
            for (std::size_t b = a + 1; b < period; ++b)
                if (heads[a] == heads[b]) return 0;
        return period;
    }
    return 0;
}

}  // namespace

bool isDateLine(std::string_view segment) {
    // "Tue Dec 22 14:00:00 2026", as the workbench's date line prints it.
    std::string_view text = segment;
    while (!text.empty() && (text.front() == ' ' || text.front() == '\n')) text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\n')) text.remove_suffix(1);
    static constexpr std::string_view shape = "Aaa Aaa 00 00:00:00 0000";
    if (text.size() != shape.size()) return false;
    for (std::size_t k = 0; k < shape.size(); ++k) {
        const char c = text[k], want = shape[k];
        const bool ok = want == 'A'   ? (c >= 'A' && c <= 'Z')
                        : want == 'a' ? (c >= 'a' && c <= 'z')
                        : want == '0' ? isDigit(c)
                                      : c == want;
        if (!ok) return false;
    }
    return true;
}

std::vector<NamedValue> namedValues(const std::vector<std::string>& segments) {
    std::vector<NamedValue> values;
    std::map<std::string, int> seen;
    auto add = [&](std::string name, const std::string& shown, bool json = false) {
        const int count = ++seen[name];
        if (count > 1) name.append("_").append(std::to_string(count));
        values.push_back({name, shown, json});
    };
    // The column heads of the last line that held only words (numbers in parentheses aside):
    // a table's heads, whose rows below hold only numbers ("L rings cycles" over "1 1 1").
    // Heads that repeat across the line head tables side by side.
    std::vector<std::string> heads;
    std::string rows;  // the table's rows so far, as JSON objects
    auto endTable = [&] {
        if (rows.empty()) return;
        add("rows", "[" + rows + "]", true);
        rows.clear();
    };
    for (const std::string& segment : segments) {
        std::size_t start = 0;
        while (start <= segment.size()) {
            const std::size_t end = std::min(segment.find('\n', start), segment.size());
            const std::string line = segment.substr(start, end - start);
            const auto t = tokens(line);
            std::vector<std::string> words, numbers;
            int depth = 0;
            bool bareNumber = false;
            for (const Token& token : t) {
                depth += token.text == "(" ? 1 : token.text == ")" ? -1 : 0;
                if (token.kind == Kind::Word) words.push_back(token.text);
                if (token.kind == Kind::Number) numbers.push_back(token.text);
                bareNumber = bareNumber || (token.kind == Kind::Number && depth == 0);
            }
            if (!words.empty() && !bareNumber) {
                endTable();
                heads = columnHeads(line);
                if (heads.size() < 2) heads = words;
            } else if (!words.empty()) {
                heads.clear();
            }
            // Heads one blank apart read as one ("gardens transient"): split from the right
            // until the row's numbers have a head each.
            while (!heads.empty() && heads.size() < numbers.size() && words.empty()) {
                const auto joined = std::find_if(heads.rbegin(), heads.rend(), [](const std::string& h) { return h.find(' ') != std::string::npos; });
                if (joined == heads.rend()) break;
                const std::size_t at = static_cast<std::size_t>(heads.rend() - joined - 1), blank = heads[at].rfind(' ');
                const std::string right = heads[at].substr(blank + 1);
                heads[at].erase(blank);
                heads.insert(heads.begin() + static_cast<std::ptrdiff_t>(at) + 1, right);
            }
            const std::size_t period = headPeriod(heads);
            if (words.empty() && !numbers.empty() && period > 0 && numbers.size() % period == 0 &&
                numbers.size() <= heads.size()) {
                for (std::size_t k = 0; k < numbers.size(); k += period) {
                    nlohmann::ordered_json row = nlohmann::ordered_json::object();
                    for (std::size_t j = 0; j < period; ++j) row[heads[j]] = nlohmann::ordered_json::parse(jsonValue(numbers[k + j]));
                    rows += (rows.empty() ? "" : ",") + row.dump();
                }
                start = end + 1;
                continue;
            }
            if (words.empty() || bareNumber) endTable();
            std::string pendingLabel;
            std::size_t labelAt = 0;
            for (std::size_t k = 0; k < t.size(); ++k) {
                // "name: yes", "name: no": a verdict.
                if (t[k].kind == Kind::Word && (t[k].text == "yes" || t[k].text == "no")) {
                    std::size_t colon = k;
                    while (colon > 0 && t[colon - 1].text == " ") --colon;
                    if (colon > 0 && t[colon - 1].text == ":") add(precedingWord(t, colon - 1), t[k].text);
                    continue;
                }
                if (t[k].kind != Kind::Number) continue;
                if (isLabel(t, k)) {
                    pendingLabel = t[k].text;
                    labelAt = k;
                    continue;
                }
                std::string name;
                if (!pendingLabel.empty()) {
                    const std::string prefix = precedingWord(t, labelAt);
                    name = prefix;
                    if (!name.empty()) name += '_';
                    name += pendingLabel;
                    pendingLabel.clear();
                } else {
                    name = precedingWord(t, k);
                    if (name.empty()) name = followingWord(t, k);
                    if (name.empty()) name = "value";
                }
                add(name, t[k].text);
            }
            start = end + 1;
        }
    }
    endTable();
    return values;
}

std::string recordLine(const RecordHeader& header, const std::vector<NamedValue>& values) {
    nlohmann::ordered_json line;
    line["command"] = header.command;
    line["loop"] = header.loop;
    line["time"] = header.time;
    line["rule"] = header.ruleHex;
    nlohmann::ordered_json parameters = nlohmann::ordered_json::object();
    for (const auto& [name, value] : header.parameters) {
        // The whole-number parameters as whole numbers.
        if (value > -1e15 && value < 1e15 && value == std::trunc(value))
            parameters[name] = static_cast<long long>(value);
        else
            parameters[name] = value;
    }
    line["parameters"] = parameters;
    if (!header.shortForm.first.empty()) line[header.shortForm.first] = header.shortForm.second;
    std::string text = line.dump();
    text.pop_back();  // the closing brace: the values follow as they were shown
    text += ",\"values\":{";
    for (std::size_t k = 0; k < values.size(); ++k) {
        if (k) text += ',';
        text += nlohmann::json(values[k].name).dump() + ':';
        text += values[k].json ? values[k].shown : jsonValue(values[k].shown);
    }
    return text + "}}";
}

}  // namespace kesh
