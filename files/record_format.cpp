#include "files/record_format.h"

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
    auto add = [&](std::string name, const std::string& shown) {
        const int count = ++seen[name];
        if (count > 1) name.append("_").append(std::to_string(count));
        values.push_back({name, shown});
    };
    // The words of the last line that held only words: the column heads of a table whose rows
    // hold only numbers ("L rings cycles" over "1 1 1").
    std::vector<std::string> heads;
    for (const std::string& segment : segments) {
        std::size_t start = 0;
        while (start <= segment.size()) {
            const std::size_t end = std::min(segment.find('\n', start), segment.size());
            const auto t = tokens(segment.substr(start, end - start));
            std::vector<std::string> words, numbers;
            for (const Token& token : t) {
                if (token.kind == Kind::Word) words.push_back(token.text);
                if (token.kind == Kind::Number) numbers.push_back(token.text);
            }
            if (!words.empty() && numbers.empty()) heads = words;
            if (!words.empty() && !numbers.empty()) heads.clear();
            if (words.empty() && !numbers.empty() && !heads.empty() && heads.size() % numbers.size() == 0) {
                bool repeating = true;
                for (std::size_t k = 0; k < heads.size(); ++k) repeating = repeating && heads[k] == heads[k % numbers.size()];
                if (repeating) {
                    for (std::size_t k = 0; k < numbers.size(); ++k) add(heads[k], numbers[k]);
                    start = end + 1;
                    continue;
                }
            }
            std::string pendingLabel;
            std::size_t labelAt = 0;
            for (std::size_t k = 0; k < t.size(); ++k) {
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
        text += isJsonNumber(values[k].shown) ? values[k].shown : nlohmann::json(values[k].shown).dump();
    }
    return text + "}}";
}

}  // namespace kesh
