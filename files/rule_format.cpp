/*
 * Turns the texts that can stand for a rule into one table of 512 digits and back, and reads and
 * writes the file that keeps a rule with an optional mask. The readers all go through
 * ruleFromText(), which tries each form in turn; only when it refuses is whyNoRule() asked for the
 * message. Whatever the form, the digits are filled in and completeShortForms() then adds the
 * short forms they also have. The writers start from the digits alone, so a rule is named by what
 * it does and not by how it was entered. No state is kept between calls.
 */
#include "files/rule_format.h"

#include <cctype>
#include <charconv>
#include <cstdio>
#include <vector>

#include "files/text_file.h"

namespace kesh {

namespace {

// A free place in a mask in memory; in text it is '.', and maskToText() and maskFromText()
// translate between the two.
constexpr char FREE = ' ';

// False for an empty text, which spares the callers a check of their own.
bool allOf(std::string_view text, std::string_view alphabet) {
    return !text.empty() && text.find_first_not_of(alphabet) == std::string_view::npos;
}

// A whole decimal number in [0, max], or nullopt.
std::optional<int> decimal(std::string_view text, int max) {
    // Six digits reach 999999 at most, so the conversion cannot overflow and its result needs no
    // check. Leading zeros count: "0000255" is refused.
    if (!allOf(text, "0123456789") || text.size() > 6) return std::nullopt;
    int value = 0;
    std::from_chars(text.data(), text.data() + text.size(), value);
    if (value > max) return std::nullopt;
    return value;
}

// The character must be a hex digit already, as nothing is checked here: 'F' gives 'f' - 'a' + 10
// = 15.
int hexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    return std::tolower(static_cast<unsigned char>(c)) - 'a' + 10;
}

std::string upper(std::string_view text) {
    std::string result(text);
    for (char& c : result) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return result;
}

// The short forms that the digits have, read off them.
void completeShortForms(RuleSpec& spec) {
    // A form already set is the one the digits were made from and is left alone; emplace() makes
    // the empty rows that the call then fills.
    if (!spec.bornLive && isBornLiveForm(spec.ruleText)) bornLiveFromRule(spec.ruleText, spec.bornLive.emplace());
    if (!spec.totalRule && isTotalisticForm(spec.ruleText)) totalisticFromRule(spec.ruleText, spec.totalRule.emplace());
}

// "3" -> row with column 3 set, for B.../S... lists; each count 0 ... 8 at most once.
std::optional<std::array<char, 9>> countList(std::string_view counts) {
    // Column k stands for count k: "23" gives "001100000", and an empty list nine zeros, so
    // "B/S23" is a rule.
    std::array<char, 9> row;
    row.fill('0');
    for (char c : counts) {
        if (c < '0' || c > '8' || row[c - '0'] == '1') return std::nullopt;
        row[c - '0'] = '1';
    }
    return row;
}

std::optional<BornLiveRows> bornLiveText(const std::string& text) {
    // B3/S23 (also B3S23); S-104,150 with the born and live numbers as the menu shows them.
    if (text.rfind("S-", 0) == 0) {
        // Expects upper case, which ruleFromText() provides. Either number may have blanks around
        // it.
        const std::size_t comma = text.find(',');
        if (comma == std::string::npos) return std::nullopt;
        const auto born = decimal(trimmed(std::string_view(text).substr(2, comma - 2)), 511);
        const auto live = decimal(trimmed(std::string_view(text).substr(comma + 1)), 511);
        if (!born || !live) return std::nullopt;
        BornLiveRows rows;
        for (int k = 0; k < 9; ++k) {
            // Bit k of the number is column k: 104 = 8 + 32 + 64 sets counts 3, 5 and 6. In this
            // form B3/S23 is S-8,12.
            rows[0][k] = static_cast<char>('0' + ((*born >> k) & 1));
            rows[1][k] = static_cast<char>('0' + ((*live >> k) & 1));
        }
        return rows;
    }
    if (text.empty() || text[0] != 'B') return std::nullopt;
    std::size_t s = text.find('S');
    if (s == std::string::npos) return std::nullopt;
    std::string_view born = std::string_view(text).substr(1, s - 1);
    // Takes off one slash only; in "B3//S23" the other is left and countList() refuses it.
    if (!born.empty() && born.back() == '/') born.remove_suffix(1);
    const auto bornRow = countList(born);
    const auto liveRow = countList(std::string_view(text).substr(s + 1));
    if (!bornRow || !liveRow) return std::nullopt;
    return BornLiveRows{*bornRow, *liveRow};
}

// The forms, tried in turn; nullopt when the text is none of them.
std::optional<RuleSpec> ruleFromText(std::string_view raw) {
    std::string_view text = trimmed(raw);
    // One pair of parentheses around the rule is allowed, with blanks inside it.
    if (text.size() >= 2 && text.front() == '(' && text.back() == ')') text = trimmed(text.substr(1, text.size() - 2));
    RuleSpec spec;
    // The two complete forms are told by length and alphabet together, before any form that begins
    // with a letter.
    if (text.size() == 512 && allOf(text, "01")) {
        for (int i = 0; i < 512; ++i) spec.ruleText[i] = text[i];
        completeShortForms(spec);
        return spec;
    }
    if (text.size() == 128 && allOf(text, "0123456789abcdefABCDEF")) {
        for (int d = 0; d < 128; ++d) {
            const int value = hexValue(text[d]);
            // The hex text has its highest index first: digit 0 holds indices 511 to 508 and digit
            // 127 holds 3 to 0, the low bit of a digit being the lowest index. ruleToHex() must
            // keep the same order.
            for (int b = 0; b < 4; ++b) spec.ruleText[4 * (127 - d) + b] = static_cast<char>('0' + ((value >> b) & 1));
        }
        completeShortForms(spec);
        return spec;
    }
    // From here on case does not matter: "b3/s23" and "t-992" are read too.
    const std::string form = upper(text);
    if (form.size() >= 2 && form[0] == '#') {
        const auto k = decimal(std::string_view(form).substr(1), STORED_RULE_COUNT);
        if (!k || *k == 0) return std::nullopt;
        spec.storedRule = *k;
        // Stored rules count from 1 in text and from 0 in the call, which is why 0 is refused
        // above.
        bornLiveFromStored(*k - 1, spec.bornLive.emplace());
        ruleFromBornLive(*spec.bornLive, spec.ruleText);
        completeShortForms(spec);
        return spec;
    }
    if (form.size() >= 2 && form[0] == 'T') {
        // The dash is optional, "T992" or "T-992"; a bare "T-" leaves an empty number, which
        // decimal() refuses.
        std::string_view number = std::string_view(form).substr(form[1] == '-' ? 2 : 1);
        const auto n = decimal(number, 1023);
        if (!n) return std::nullopt;
        totalisticFromNumber(*n, spec.totalRule.emplace());
        ruleFromTotalistic(*spec.totalRule, spec.ruleText);
        completeShortForms(spec);
        return spec;
    }
    if (form.size() >= 2 && form[0] == 'E') {
        const auto n = decimal(std::string_view(form).substr(form[1] == '-' ? 2 : 1), 255);
        if (!n) return std::nullopt;
        // Cells x-1, x, x+1 are bits 5, 4, 3 of the index.
        for (int i = 0; i < 512; ++i) spec.ruleText[i] = static_cast<char>('0' + ((*n >> ((i >> 3) & 7)) & 1));
        completeShortForms(spec);
        return spec;
    }
    if (const auto rows = bornLiveText(form)) {
        spec.bornLive = *rows;
        ruleFromBornLive(*spec.bornLive, spec.ruleText);
        completeShortForms(spec);
        return spec;
    }
    return std::nullopt;
}

// What is wrong with a text that is no rule, as precisely as its look allows.
std::string whyNoRule(std::string_view raw) {
    // Expects a text that ruleFromText() has refused; several messages below rest on that. The
    // order of the tests matters, as some looks include others.
    const std::string_view text = trimmed(raw);
    if (text.empty()) return "no rule given";
    // A number could mean any of the numbered forms: offer those it is a rule in. Leading
    // zeros look like cut-off digits of a complete rule rather than a number.
    if (allOf(text, "0123456789") && text.size() <= 5 && (text.size() == 1 || text[0] != '0')) {
        // Each form is tried with the real parser, so an offer is one that would be accepted: 110
        // brings E110 and T-110, but 992 no E992.
        std::vector<std::string> forms;
        for (const char* head : {"E", "T-", "#"})
            if (ruleFromText(head + std::string(text))) forms.push_back(head + std::string(text));
        std::string offer;
        for (std::size_t k = 0; k < forms.size(); ++k)
            offer += (k == 0 ? "" : k + 1 == forms.size() ? " or " : ", ") + forms[k];
        return "a bare number " + quotedText(text) + " is no rule; " +
               (offer.empty() ? "numbered rules are E0 ... E255, T-0 ... T-1023 and #1 ... #4" : "give " + offer);
    }
    // A text of 512 such digits would have been taken as a rule, so here the length is what is
    // wrong.
    if (allOf(text, "01")) return "a rule of " + std::to_string(text.size()) + " digits; a complete rule has 512 '0'/'1' digits";
    // E and digits is an elementary number, however long.
    const bool elementaryLook = text.size() >= 2 && (text[0] == 'E' || text[0] == 'e') &&
                                allOf(text.substr(text[1] == '-' ? 2 : 1), "0123456789");
    // Goes before the hex test, because E and decimal digits are all hex digits: "E123456789"
    // would otherwise be called a hex rule of 10 digits.
    if (elementaryLook) return "bad elementary rule " + quotedText(text) + "; give E0 ... E255";
    // Shorter texts fall through to the tests by first letter, so that a slip such as "B9" is
    // answered as a born/live rule.
    if (allOf(text, "0123456789abcdefABCDEF") && text.size() > 8) {
        if (text.size() != 512) return "a rule of " + std::to_string(text.size()) + " hex digits; a complete rule has 128";
        // At 512 characters digits were surely meant, so the first one that is neither is named,
        // counted from 1.
        return "character " + std::to_string(text.find_first_not_of("01") + 1) + " of the rule is not '0' or '1'";
    }
    const char head = static_cast<char>(std::toupper(static_cast<unsigned char>(text[0])));
    if (head == '#') return "no stored rule " + quotedText(text) + "; the stored rules are #1 ... #4";
    if (head == 'T') return "bad totalistic rule " + quotedText(text) + "; give T-0 ... T-1023";
    if (head == 'E') return "bad elementary rule " + quotedText(text) + "; give E0 ... E255";
    if (head == 'B' || head == 'S')
        return "bad born/live rule " + quotedText(text) + "; give B<counts>/S<counts> with counts 0-8, or S-born,live (0 ... 511)";
    return "not a rule: " + quotedText(text) +
           " (give 512 '0'/'1' digits, 128 hex digits, B3/S23, T-992, #1 ... #4 or E110)";
}

}  // namespace

std::optional<RuleSpec> tryRuleText(std::string_view text) { return ruleFromText(text); }

RuleSpec parseRuleText(std::string_view text, const std::string& source) {
    if (auto spec = ruleFromText(text)) return *spec;
    throw FormatError(source, 0, whyNoRule(text));
}

RuleSpec parseRuleFile(std::string_view content, const std::string& source) {
    // A file may hold just a rule text in any form; otherwise it must begin with the version line.
    if (const auto one = oneText(content)) {
        if (auto spec = ruleFromText(one->text)) return *spec;
        throw FormatError(source, one->line, whyNoRule(one->text));
    }
    const auto lines = splitLines(content);
    expectVersionLine(lines, "rule", source, ", or the file holds one rule text alone");
    std::optional<RuleSpec> spec;
    std::optional<RuleDigits> mask;
    // The version line is lines[0], so reading starts at 1, and the number reported is one more
    // than the index.
    for (std::size_t n = 1; n < lines.size(); ++n) {
        const int lineNumber = static_cast<int>(n + 1);
        const std::string_view line = trimmed(lines[n]);
        // This also skips the short form and hex that formatRuleFile() adds as # lines: they are
        // for people, and editing them changes nothing.
        if (line.empty() || line.front() == '#') continue;
        const std::size_t space = line.find_first_of(" \t");
        const std::string_view key = line.substr(0, space);
        // A key with nothing after it gets an empty value, so a lone "rule" is answered with "no
        // rule given".
        const std::string_view value = space == std::string_view::npos ? std::string_view() : trimmed(line.substr(space));
        if (key == "rule") {
            // A repeated line is an error and does not silently replace the first.
            if (spec) throw FormatError(source, lineNumber, "a second rule line");
            spec = ruleFromText(value);
            if (!spec) throw FormatError(source, lineNumber, whyNoRule(value));
        } else if (key == "mask") {
            if (mask) throw FormatError(source, lineNumber, "a second mask line");
            mask = maskFromText(value, source, lineNumber);
        } else {
            throw FormatError(source, lineNumber, "unknown line " + quotedText(key) + "; a rule file has \"rule ...\" and \"mask ...\" lines");
        }
    }
    if (!spec) throw FormatError(source, 0, "has no \"rule ...\" line");
    // The mask is kept apart until now because its line may come before the rule line, which makes
    // a fresh spec.
    spec->ruleMask = mask;
    return *spec;
}

RuleSpec readRuleFile(const std::string& path) { return parseRuleFile(readTextFile(path), path); }

RuleSpec loadRuleArgument(const std::string& argument, const std::string& option) {
    // Rule texts win over file names: a file called E110 is reached by writing ./E110, which is no
    // rule.
    if (auto spec = ruleFromText(argument)) return *spec;
    if (namesAFile(argument)) return readRuleFile(argument);
    throw FormatError(option, 0, whyNoRule(argument) + ", nor a file of that name");
}

std::string ruleToHex(const RuleDigits& ruleText) {
    std::string hex(128, '0');
    for (int d = 0; d < 128; ++d) {
        int value = 0;
        // With only index 5 set, d = 126 covers indices 4 to 7 and b = 1 matches, so the text ends
        // in "20".
        for (int b = 0; b < 4; ++b)
            if (ruleText[4 * (127 - d) + b] == '1') value |= 1 << b;
        hex[d] = HEX_DIGITS[value];
    }
    return hex;
}

std::string ruleToDigits(const RuleDigits& ruleText) { return std::string(ruleText.begin(), ruleText.end()); }

std::string ruleShortText(const RuleDigits& ruleText) {
    // A rule that has both forms gets the totalistic one. With neither form the result is empty,
    // which the callers take as no short name.
    if (isTotalisticForm(ruleText)) {
        TotalDigits total;
        totalisticFromRule(ruleText, total);
        return "T-" + std::to_string(digitRowNumber(total));
    }
    if (isBornLiveForm(ruleText)) {
        BornLiveRows rows;
        bornLiveFromRule(ruleText, rows);
        std::string text = "B";
        // Counts are written in rising order, each once, which is just what countList() accepts
        // when the text is read again.
        for (int k = 0; k < 9; ++k)
            if (rows[0][k] == '1') text += static_cast<char>('0' + k);
        text += "/S";
        for (int k = 0; k < 9; ++k)
            if (rows[1][k] == '1') text += static_cast<char>('0' + k);
        return text;
    }
    return "";
}

namespace {

// Cells x-1, x, x+1 are bits 5, 4, 3 of the index; an elementary rule reads nothing else.
std::optional<int> elementaryNumber(const RuleDigits& ruleText) {
    int n = 0;
    for (int i = 0; i < 512; ++i) {
        const int k = (i >> 3) & 7;
        // Index k << 3 has the other six cells at 0 and stands for all 64 indices with the same
        // three cells. One that differs from it means that another cell matters, and the rule is
        // not elementary.
        if (ruleText[i] != ruleText[k << 3]) return std::nullopt;
        // Sets bit k once, at the index that stands for the group, so the digits made from E110
        // give 110 again.
        if (i == k << 3 && ruleText[i] == '1') n |= 1 << k;
    }
    return n;
}

}  // namespace

std::string ruleName(const RuleDigits& ruleText) {
    // (Printed: GCC 12 warns of a bogus overlap in "E" + std::to_string(n).)
    char name[16];
    // Tried ahead of the short forms, so a rule of all zeros is called E0 although T-0 describes
    // it too.
    if (const auto n = elementaryNumber(ruleText)) {
        std::snprintf(name, sizeof name, "E%d", *n);
        return name;
    }
    return ruleShortText(ruleText);
}

std::string maskToText(const RuleDigits& ruleMask) {
    std::string text(512, '.');
    for (int i = 0; i < 512; ++i)
        if (ruleMask[i] != FREE) text[i] = ruleMask[i];
    return text;
}

RuleDigits maskFromText(std::string_view text, const std::string& source, int line) {
    // The length is checked first, as the loop reads 512 marks without looking for the end.
    if (text.size() != 512)
        throw FormatError(source, line, "a mask of " + std::to_string(text.size()) + " marks; it needs 512 ('.' free, '+' fixed)");
    RuleDigits mask;
    for (int i = 0; i < 512; ++i) {
        const char c = text[i];
        if (c != '.' && c != '+' && c != '0' && c != '1')
            throw FormatError(source, line, "mark " + std::to_string(i + 1) + " of the mask is " + quotedText(text.substr(i, 1)) +
                                                "; marks are '.' free, '+' fixed");
        // Only '.' is translated; '+', '0' and '1' are kept as they are, and maskToText() writes
        // them back unchanged.
        mask[i] = c == '.' ? FREE : c;
    }
    return mask;
}

std::string formatRuleFile(const RuleDigits& ruleText, const RuleDigits* ruleMask) {
    std::string text = versionLine("rule") + "\n";
    const std::string shortText = ruleShortText(ruleText);
    // The # lines help a reader of the file; the rule line below holds the digits that
    // parseRuleFile() reads.
    if (!shortText.empty()) text += "# " + shortText + "\n";
    text += "# hex " + ruleToHex(ruleText) + "\n";
    text += "rule " + ruleToDigits(ruleText) + "\n";
    // A null mask writes no line, and reading the file back then leaves ruleMask empty.
    if (ruleMask) text += "mask " + maskToText(*ruleMask) + "\n";
    return text;
}

void writeRuleFile(const std::string& path, const RuleDigits& ruleText, const RuleDigits* ruleMask) {
    writeTextFileAtomically(path, formatRuleFile(ruleText, ruleMask));
}

}  // namespace kesh
