#pragma once
// The sets of rules a survey runs over: random:COUNT[:DENSITY], totalistic:A-B,
// bornlive:A-B (born number + 512 × live number), elementary:A-B (the elementary rule in the
// three middle cells), file:PATH (one rule text a line). Place k of a set is its k-th rule
// (0 first). Pure: no screen, no keyboard.
#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "research/symmetry.h"
#include "state/program_state.h"

namespace kesh::research {

// A set text that names no set, or a file that cannot be read or holds a bad rule; the
// message names the problem.
struct RuleSetError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// The rules of a rule list (docs/rule-file.md): a rule text a line, blank lines and comments
// skipped, or a rule file's one rule; `source` names the list in messages. Throws FormatError.
std::vector<RuleText> parseRuleList(std::string_view content, const std::string& source);

class RuleSet {
public:
    // Throws RuleSetError.
    static RuleSet parse(const std::string& text);

    // The set with one rule of each symmetry class in it, the first of the class in the set's
    // order (the class's least rule where the set holds it): elementary:0-255 gives the 88
    // classes. Random sets are refused (RuleSetError): their rules are drawn with the seed.
    RuleSet unique() const;

    const std::string& text() const { return text_; }
    // The numbering of the set's rules, for naming a rule's symmetry class in it.
    RuleFamily family() const;
    uint64_t size() const { return size_; }
    // The rule at a place, and the number that names it in its set (A + place for a range,
    // the place itself for random and file sets; in a set made unique, the number the rule had
    // in the whole set). The random rules come from `seed`.
    RuleText ruleAt(uint64_t place, uint64_t seed) const;
    uint64_t numberAt(uint64_t place) const;
    // What the rules of a file set were when it was read: the SHA-256 of their 512 digits each,
    // in order, as hex; "" for the other kinds, whose text says their rules.
    const std::string& digest() const { return digest_; }

private:
    enum class Kind { Random, Totalistic, BornLive, Elementary, File };
    Kind kind_ = Kind::Random;
    std::string text_;
    uint64_t first_ = 0;
    uint64_t size_ = 0;
    int density_ = 500;
    std::vector<RuleText> fileRules_;
    std::vector<uint64_t> kept_;  // of a unique set: the places of the whole set it keeps
    bool unique_ = false;
    uint64_t placeIn(uint64_t place) const { return unique_ ? kept_[place] : place; }
    std::string digest_;
};

}  // namespace kesh::research
