/*
 * Turns the text that names a set of rules into a RuleSet, which then hands out its rules by
 * place. Ranges and random sets keep just a few numbers and build a rule when it is asked for,
 * while a file set loads its rules during parsing. A place first goes through placeIn, which in a
 * set made unique leads back to a place of the whole set; for a range the start is then added to
 * get the rule's number. Callers keep a place below size().
 */
#include "research/rule_set.h"

#include <cctype>
#include <charconv>
#include <optional>
#include <set>

#include <nettle/sha2.h>

#include "files/closest_name.h"
#include "files/density.h"
#include "files/format_error.h"
#include "files/rule_format.h"
#include "files/text_file.h"
#include "research/seeds.h"
#include "rules/rule_conversions.h"
#include "rules/rule_tables.h"
#include "state/random.h"

namespace kesh::research {

namespace {

// The rules enter the hash one after another with no separator, which stays unambiguous because
// each RuleText has the same length. Order counts: the same rules in another order give another
// digest.
std::string rulesDigest(const std::vector<RuleText>& rules) {
    sha256_ctx context;
    sha256_init(&context);
    for (const RuleText& rule : rules) sha256_update(&context, rule.size(), reinterpret_cast<const uint8_t*>(rule.data()));
    uint8_t digest[SHA256_DIGEST_SIZE];
    sha256_digest(&context, SHA256_DIGEST_SIZE, digest);
    std::string text;
    for (const uint8_t byte : digest) text += {HEX_DIGITS[byte >> 4], HEX_DIGITS[byte & 15]};
    return text;
}

// True only when the whole text is one decimal number that fits 64 bits. from_chars takes no sign
// or leading blank for an unsigned value, so "+5" and " 5" fail, and the check of the end refuses
// "12x".
bool number(const std::string& text, uint64_t& value) {
    if (text.empty()) return false;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    return error == std::errc() && end == text.data() + text.size();
}

// Both ends are included: 30-33 gives first 30 and size 4. The split is at the first dash, so
// "3-5-7" fails on its second part "5-7" and "-5" on its empty first part. The results are written
// only after the checks have passed.
void range(const std::string& kind, const std::string& body, uint64_t limit, uint64_t& first, uint64_t& size) {
    const size_t dash = body.find('-');
    uint64_t a = 0, b = 0;
    if (dash == std::string::npos || !number(body.substr(0, dash), a) || !number(body.substr(dash + 1), b))
        throw RuleSetError("bad rule set " + kind + ":" + body + ": give " + kind + ":A-B");
    if (a > b) throw RuleSetError("bad rule set " + kind + ":" + body + ": A is greater than B");
    if (b > limit) throw RuleSetError("bad rule set " + kind + ":" + body + ": B is above " + std::to_string(limit));
    first = a;
    size = b - a + 1;
}

// A line of a rule list without its comment: '#' not followed by a digit (#1 ... #4 are the
// stored rules) begins one, at the start of the line or after a blank.
std::string_view withoutComment(std::string_view line) {
    for (size_t k = 0; k < line.size(); ++k) {
        // A '#' that ends the line counts as a mark too. The cast keeps bytes above 127 from
        // reaching isdigit as negative values, for which it is undefined.
        const bool commentMark = line[k] == '#' && (k + 1 == line.size() || !std::isdigit(static_cast<unsigned char>(line[k + 1])));
        if (commentMark && (k == 0 || line[k - 1] == ' ' || line[k - 1] == '\t')) {
            line = line.substr(0, k);
            break;
        }
    }
    return trimmed(line);
}

}  // namespace

std::vector<RuleText> parseRuleList(std::string_view content, const std::string& source) {
    // A rule file as kesh writes it is a list of its one rule.
    if (content.substr(0, 10) == "kesh rule ") return {parseRuleFile(content, source).ruleText};
    std::vector<RuleText> rules;
    int line = 0;
    for (const std::string_view fileLine : splitLines(content)) {
        // Blank and comment lines are counted as well, so a message gives the line's number in the
        // file, from 1.
        ++line;
        const std::string_view ruleLine = withoutComment(fileLine);
        if (!ruleLine.empty()) rules.push_back(parseRuleText(ruleLine, source + ":" + std::to_string(line)).ruleText);
    }
    return rules;
}

RuleSet RuleSet::parse(const std::string& text) {
    RuleSet set;
    set.text_ = text;
    const size_t colon = text.find(':');
    // The split is at the first colon, so the path of a file set may hold colons of its own.
    const std::string kind = text.substr(0, colon);
    const std::string body = colon == std::string::npos ? "" : text.substr(colon + 1);
    if (colon == std::string::npos || body.empty())
        throw RuleSetError("bad rule set '" + text +
                           "': give random:COUNT[:DENSITY], totalistic:A-B, bornlive:A-B, elementary:A-B or file:PATH");
    if (kind == "random") {
        set.kind_ = Kind::Random;
        const size_t second = body.find(':');
        uint64_t count = 0;
        // Without a second colon the density is 500 thousandths; one that cannot be read leaves
        // the optional empty and is refused below together with a bad count.
        const std::optional<int> density = second == std::string::npos ? 500 : parseDensity(body.substr(second + 1));
        if (!number(body.substr(0, second), count) || count == 0 || !density)
            throw RuleSetError("bad rule set '" + text + "': give random:COUNT[:DENSITY], COUNT >= 1, DENSITY " + densityForms());
        set.size_ = count;
        set.density_ = *density;
    } else if (kind == "totalistic") {
        set.kind_ = Kind::Totalistic;
        range(kind, body, 1023, set.first_, set.size_);
    } else if (kind == "bornlive") {
        set.kind_ = Kind::BornLive;
        // Nine bits for born and nine for live, so the numbers end at 262143.
        range(kind, body, (1u << 18) - 1, set.first_, set.size_);
    } else if (kind == "elementary") {
        set.kind_ = Kind::Elementary;
        range(kind, body, 255, set.first_, set.size_);
    } else if (kind == "file") {
        set.kind_ = Kind::File;
        // A FormatError becomes a RuleSetError with the same message, so a bad rule in the list
        // reaches the caller as the error parse promises.
        try {
            set.fileRules_ = parseRuleList(readTextFile(body), body);
        } catch (const FormatError& e) {
            throw RuleSetError(e.what());
        }
        if (set.fileRules_.empty()) throw RuleSetError("rule file " + body + " holds no rule");
        set.size_ = set.fileRules_.size();
        set.digest_ = rulesDigest(set.fileRules_);
    } else {
        const std::vector<std::string> kinds = {"random", "totalistic", "bornlive", "elementary", "file"};
        throw RuleSetError("unknown rule set '" + kind + "'" + didYouMean(kind, kinds) +
                           " (give random:COUNT[:DENSITY], totalistic:A-B, bornlive:A-B, elementary:A-B or file:PATH)");
    }
    return set;
}

RuleSet RuleSet::unique() const {
    if (kind_ == Kind::Random) throw RuleSetError("--unique takes a range or a file of rules, not random rules");
    // The copy keeps the range's start, the file's rules and the digest of the whole set. Clearing
    // kept_ touches the copy alone; the loop still reads this set's own places.
    RuleSet set = *this;
    set.unique_ = true;
    set.kept_.clear();
    std::set<RuleText> met;  // the classes met, by their least rule
    // insert reports true only for the first rule met of a class, so the set's order stays. The
    // seed 0 has no effect, as random sets were refused above. Storing placeIn(place) keeps the
    // places those of the whole set even when this set is already unique.
    for (uint64_t place = 0; place < size(); ++place)
        if (met.insert(canonicalRule(ruleAt(place, 0))).second) set.kept_.push_back(placeIn(place));
    set.size_ = set.kept_.size();
    return set;
}

RuleFamily RuleSet::family() const {
    switch (kind_) {
    case Kind::Elementary:
        return RuleFamily::Elementary;
    case Kind::Totalistic:
        return RuleFamily::Totalistic;
    case Kind::BornLive:
        return RuleFamily::BornLive;
    case Kind::Random:
    case Kind::File:
        break;
    }
    return RuleFamily::None;
}

// In elementary:100-110 place 3 is number 103; in its unique form, if kept_[3] were 5, it would be
// 105.
uint64_t RuleSet::numberAt(uint64_t place) const {
    const uint64_t whole = placeIn(place);
    return kind_ == Kind::Random || kind_ == Kind::File ? whole : first_ + whole;
}

RuleText RuleSet::ruleAt(uint64_t place, uint64_t seed) const {
    RuleText rule{};
    const uint64_t n = numberAt(place);
    switch (kind_) {
    case Kind::Random: {
        // Each place seeds a generator of its own, so a rule can be made alone and in any order.
        Random random(itemSeed(seed, place, SeedStream::Rule));
        randomDigits(random, rule.data(), density_, RULE_SIZE);
        break;
    }
    case Kind::Totalistic: {
        TotalDigits total{};
        totalisticFromNumber(static_cast<int>(n), total);
        ruleFromTotalistic(total, rule);
        break;
    }
    case Kind::BornLive: {
        BornLiveRows rows{};
        // The low nine bits fill row 0 and the next nine row 1, each digit k from bit k. For 6152
        // = 8 + 512 × 12, row 0 has a 1 at 3 and row 1 has 1s at 2 and 3.
        for (int k = 0; k < 9; ++k) {
            rows[0][k] = static_cast<char>('0' + ((n >> k) & 1));
            rows[1][k] = static_cast<char>('0' + ((n >> (9 + k)) & 1));
        }
        ruleFromBornLive(rows, rule);
        break;
    }
    // The other six bits of the index do not matter. For rule 110, indices 24 to 31 have 3 in
    // those bits, and bit 3 of 110 is 1, so these digits are '1'.
    case Kind::Elementary:
        // Cells x-1, x, x+1 are bits 5, 4, 3 of the neighbourhood index.
        for (int i = 0; i < RULE_SIZE; ++i) rule[i] = static_cast<char>('0' + ((n >> ((i >> 3) & 7)) & 1));
        break;
    case Kind::File:
        rule = fileRules_[placeIn(place)];
        break;
    }
    return rule;
}

}  // namespace kesh::research
